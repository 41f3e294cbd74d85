// The asset pack: what the game would otherwise make at every start (its art, its baked
// navigation mesh), made once when the game is built and kept in one binary file of named chunks.
//
// The file is never trusted. It starts with a header (magic, format number, the key of the build
// that wrote it) and a table of chunks (name, offset, size, a hash of the chunk's bytes), and the
// header ends with a hash of itself and the table. `AssetPack::open` checks the magic, the format,
// the key, the header's hash and that every chunk lies inside a file of exactly the written size;
// `AssetPack::chunk` reads one chunk and checks its hash, so a run reads only the chunks it uses
// and still never uses a byte that was not written by the build it belongs to.
//
// Numbers are stored little-endian. Readers of chunk contents use `ByteReader`, whose reads past
// the end fail (and keep failing) instead of reading out of bounds.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/bytes.h"

namespace engine {

/// Collects chunks and writes them as a pack.
class AssetPackWriter {
  public:
    explicit AssetPackWriter(std::string key) : key_(std::move(key)) {}
    /// Adds a chunk (a later chunk of the same name replaces it).
    void add(const std::string& name, std::string bytes);
    /// The whole file's bytes.
    std::string bytes() const;
    /// Writes the pack atomically (the folder is made if missing). Throws `FileError` on failure.
    void write(const std::filesystem::path& path) const;

  private:
    std::string key_;
    std::vector<std::pair<std::string, std::string>> chunks_;
};

class AssetPack {
  public:
    /// The format of the file; a pack of another format is refused.
    static constexpr std::uint32_t kFormat = 1;

    /// Opens a pack and checks its header and table; null with `why_not` filled (one line) when the
    /// file is missing, truncated, damaged, of another format or written for another key.
    static std::unique_ptr<AssetPack> open(const std::filesystem::path& path, std::string_view expected_key,
                                           std::string* why_not);

    bool has(std::string_view name) const;
    /// The bytes of a chunk, read and checked now; none (with `why_not`) when the pack has no such
    /// chunk, it cannot be read or its bytes are not the ones written.
    std::optional<std::string> chunk(std::string_view name, std::string* why_not);

    const std::filesystem::path& path() const { return path_; }
    /// The size of the whole file in bytes.
    std::uint64_t file_size() const { return file_size_; }

  private:
    struct Entry {
        std::string name;
        std::uint64_t offset = 0, size = 0, hash = 0;
    };
    AssetPack() = default;
    std::filesystem::path path_;
    std::ifstream in_;
    std::uint64_t file_size_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace engine
