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

namespace engine {

/// A fast 64-bit hash of a byte range, eight bytes at a time in four lanes.
std::uint64_t hash_bytes(const void* data, std::size_t size, std::uint64_t seed = 0);

/// Appends plain values to a byte string (little-endian).
class ByteWriter {
  public:
    void u8(std::uint8_t v) { bytes_.push_back(char(v)); }
    void u32(std::uint32_t v) { put(v); }
    void u64(std::uint64_t v) { put(v); }
    void f32(float v) { put(v); }
    void boolean(bool v) { u8(v ? 1 : 0); }
    /// A length (u32) and the bytes.
    void str(std::string_view s);
    /// Raw bytes, no length.
    void raw(const void* data, std::size_t size) { bytes_.append(static_cast<const char*>(data), size); }
    /// A count (u32) and the elements' bytes as they lie in memory: only for trivially
    /// copyable element types without padding, which the caller asserts for its type.
    template <class T>
    void array(const std::vector<T>& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        u32(std::uint32_t(v.size()));
        raw(v.data(), v.size() * sizeof(T));
    }

    const std::string& bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }

  private:
    template <class T>
    void put(T v) {
        static_assert(std::endian::native == std::endian::little, "the pack is little-endian");
        raw(&v, sizeof v);
    }
    std::string bytes_;
};

/// Reads what a `ByteWriter` wrote. A read past the end sets `failed()`, returns zeros, and every
/// later read fails too, so a reader may check once at the end.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t u8() { return get<std::uint8_t>(); }
    std::uint32_t u32() { return get<std::uint32_t>(); }
    std::uint64_t u64() { return get<std::uint64_t>(); }
    float f32() { return get<float>(); }
    bool boolean() { return u8() != 0; }
    std::string str();
    /// What `ByteWriter::str` wrote, as a view into the reader's bytes (no copy).
    std::string_view str_view();
    /// Copies `size` bytes; false (and failed) when fewer are left.
    bool raw(void* out, std::size_t size);
    /// What `ByteWriter::array` wrote. A count the rest of the bytes cannot hold fails before
    /// anything is allocated.
    template <class T>
    std::vector<T> array() {
        static_assert(std::is_trivially_copyable_v<T>);
        std::uint32_t n = u32();
        std::vector<T> out;
        if (failed_ || std::size_t(n) > remaining() / sizeof(T)) {
            failed_ = true;
            return out;
        }
        out.resize(n);
        raw(out.data(), std::size_t(n) * sizeof(T));
        return out;
    }
    /// A count that the rest of the bytes could hold at `min_bytes_each`; fails otherwise.
    std::uint32_t count(std::size_t min_bytes_each);

    std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }
    bool failed() const { return failed_; }
    /// Whether everything was read and nothing failed.
    bool done() const { return !failed_ && pos_ == bytes_.size(); }
    void fail() { failed_ = true; }

  private:
    template <class T>
    T get() {
        T v{};
        raw(&v, sizeof v);
        return v;
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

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
