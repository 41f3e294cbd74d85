/*
 * Builds and reads a single file made of a hashed header, a chunk table and the chunk bytes laid
 * end to end. The writer computes the header size first, because the offsets in the table count
 * from the start of the file. On reading, open validates the header and table and keeps the
 * stream, and chunk later seeks to one entry and verifies its bytes. Failures on the reading side
 * come back as an empty result with a reason, not as an exception from these checks.
 */
#include "platform/asset_pack.h"

#include <algorithm>

#include "platform/files.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'P', 'A', 'S', 'T', 'P', 'A', 'C', 'K'};
// Bounds that a damaged header cannot talk the reader past.
constexpr std::uint32_t kMaxHeader = 1u << 20;
// Goes into the header's hash only; writer and reader must pass the same value, or every header
// would be refused as damaged.
constexpr std::uint64_t kHeaderSeed = 0x9E3779B97F4A7C15ull;

}  // namespace

// --- writing -----------------------------------------------------------------------------------

void AssetPackWriter::add(const std::string& name, std::string bytes) {
    // A replaced chunk keeps its original place in the order, so only its contents and the offsets
    // after it change.
    for (auto& [n, b] : chunks_)
        if (n == name) {
            b = std::move(bytes);
            return;
        }
    chunks_.emplace_back(name, std::move(bytes));
}

std::string AssetPackWriter::bytes() const {
    // The header's size depends only on the names and the key, so it is laid out once with the
    // offsets it will have.
    std::size_t header = sizeof kMagic + 4 + 4 + 8 + 4 + key_.size() + 4 + 8;
    // Must match field by field what is written below. A 3-byte key gives 43 bytes before the
    // table, and one chunk with a 4-byte name adds 32, so its data starts at offset 75.
    for (const auto& [name, b] : chunks_) header += 4 + name.size() + 8 + 8 + 8;
    std::uint64_t total = header;
    for (const auto& c : chunks_) total += c.second.size();

    ByteWriter w;
    w.raw(kMagic, sizeof kMagic);
    w.u32(AssetPack::kFormat);
    w.u32(std::uint32_t(header));
    w.u64(total);
    w.str(key_);
    w.u32(std::uint32_t(chunks_.size()));
    // Offsets assume the chunks follow the header without gaps in the order of chunks_, which the
    // last loop of this function keeps.
    std::uint64_t offset = header;
    for (const auto& [name, b] : chunks_) {
        w.str(name);
        w.u64(offset);
        w.u64(b.size());
        w.u64(hash_bytes(b.data(), b.size()));
        offset += b.size();
    }
    // Covers everything written so far, so it has to come after the last table entry; the reader
    // looks for it in the header's final 8 bytes.
    w.u64(hash_bytes(w.bytes().data(), w.bytes().size(), kHeaderSeed));
    std::string out = w.take();
    out.reserve(total);
    for (const auto& c : chunks_) out += c.second;
    return out;
}

void AssetPackWriter::write(const std::filesystem::path& path) const {
    if (path.has_parent_path()) ensure_writable_folder(path.parent_path());
    write_file_atomic(path, bytes());
}

// --- reading -----------------------------------------------------------------------------------

std::unique_ptr<AssetPack> AssetPack::open(const std::filesystem::path& path, std::string_view expected_key,
                                           std::string* why_not) {
    // Used for every failed check; returning null destroys the half-built pack, which also closes
    // its stream.
    auto refuse = [&](const std::string& why) -> std::unique_ptr<AssetPack> {
        if (why_not) *why_not = path.string() + ": " + why;
        return nullptr;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return refuse(std::filesystem::exists(path, ec) ? "not a regular file" : "no such file");
    std::uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) return refuse("cannot read its size (" + ec.message() + ")");

    std::unique_ptr<AssetPack> pack(new AssetPack());
    pack->path_ = path;
    pack->file_size_ = size;
    pack->in_.open(path, std::ios::binary);
    if (!pack->in_) return refuse("cannot be opened");

    char start[sizeof kMagic + 8];
    // These 16 bytes hold the magic, the format and the header size, which must be known before
    // the rest of the header can be read.
    if (size < sizeof start || !pack->in_.read(start, sizeof start)) return refuse("too short to be an asset pack");
    if (std::memcmp(start, kMagic, sizeof kMagic) != 0) return refuse("not an asset pack");
    ByteReader head(std::string_view(start + sizeof kMagic, 8));
    std::uint32_t format = head.u32(), header_size = head.u32();
    if (format != kFormat)
        return refuse("an asset pack of format " + std::to_string(format) + ", this game reads format " +
                      std::to_string(kFormat));
    // The lower bound of 24 keeps the subtractions below from wrapping under zero, and the upper
    // bounds limit the allocation before any hash has been checked.
    if (header_size < sizeof start + 8 || header_size > kMaxHeader || header_size > size)
        return refuse("truncated or damaged (its header does not fit)");

    std::string header(header_size, '\0');
    pack->in_.seekg(0);
    if (!pack->in_.read(header.data(), std::streamsize(header_size))) return refuse("cannot be read");
    std::uint64_t stored_hash;
    std::memcpy(&stored_hash, header.data() + header_size - 8, 8);
    // Verified before the key and table are parsed, so accidental damage is reported here and not
    // as a strange key or entry.
    if (hash_bytes(header.data(), header_size - 8, kHeaderSeed) != stored_hash) return refuse("its header is damaged");

    ByteReader r(std::string_view(header).substr(sizeof start, header_size - sizeof start - 8));
    std::uint64_t total = r.u64();
    std::string key = r.str();
    // An entry takes at least 28 bytes: a 4-byte name length and three 8-byte numbers.
    std::uint32_t n = r.count(4 + 24);
    for (std::uint32_t i = 0; i < n && !r.failed(); ++i) {
        Entry e;
        e.name = r.str();
        e.offset = r.u64();
        e.size = r.u64();
        e.hash = r.u64();
        pack->entries_.push_back(std::move(e));
    }
    if (!r.done()) return refuse("its header is damaged");
    // Compared after the hash, so a mismatch here points to an intact pack with another key.
    if (key != expected_key)
        return refuse("made by another build (its key is \"" + key + "\", this build's is \"" +
                      std::string(expected_key) + "\")");
    if (total != size)
        return refuse("truncated or grown (" + std::to_string(size) + " bytes where " + std::to_string(total) +
                      " were written)");
    // Subtracting avoids the overflow that offset + size could have, and testing the offset first
    // keeps the difference from wrapping. In a 100-byte file, an entry at offset 90 with size 20
    // is refused because 20 > 10.
    for (const Entry& e : pack->entries_)
        if (e.offset < header_size || e.offset > size || e.size > size - e.offset)
            return refuse("its chunk \"" + e.name + "\" lies outside the file");
    return pack;
}

bool AssetPack::has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

std::optional<std::string> AssetPack::chunk(std::string_view name, std::string* why_not) {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (why_not) *why_not = path_.string() + ": " + why;
        return std::nullopt;
    };
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    if (it == entries_.end()) return refuse("has no chunk \"" + std::string(name) + "\"");
    // open has already limited this size to what the file holds, which bounds the allocation.
    std::string bytes(it->size, '\0');
    // All chunk reads share one stream; without clearing, the error state of an earlier failed
    // read would make this seek and read fail too.
    in_.clear();
    in_.seekg(std::streamoff(it->offset));
    if (!in_.read(bytes.data(), std::streamsize(it->size))) return refuse("cannot be read");
    if (hash_bytes(bytes.data(), bytes.size()) != it->hash)
        return refuse("its chunk \"" + std::string(name) + "\" is damaged");
    return bytes;
}

}  // namespace engine
