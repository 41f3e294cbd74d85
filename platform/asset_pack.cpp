#include "platform/asset_pack.h"

#include <algorithm>

#include "platform/files.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'P', 'A', 'S', 'T', 'P', 'A', 'C', 'K'};
// Bounds that a damaged header cannot talk the reader past.
constexpr std::uint32_t kMaxHeader = 1u << 20;
constexpr std::uint64_t kHeaderSeed = 0x9E3779B97F4A7C15ull;

constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ull, P2 = 0xC2B2AE3D27D4EB4Full, P3 = 0x165667B19E3779F9ull,
                        P4 = 0x85EBCA77C2B2AE63ull, P5 = 0x27D4EB2F165667C5ull;

std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
std::uint64_t round(std::uint64_t acc, std::uint64_t w) { return rotl(acc + w * P2, 31) * P1; }
std::uint64_t word(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

}  // namespace

std::uint64_t hash_bytes(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char* end = p + size;
    std::uint64_t h;
    if (size >= 32) {
        // Four independent lanes keep the multiplier busy: the pack's megabytes hash in a few ms.
        std::uint64_t a = seed + P1 + P2, b = seed + P2, c = seed, d = seed - P1;
        for (; end - p >= 32; p += 32) {
            a = round(a, word(p));
            b = round(b, word(p + 8));
            c = round(c, word(p + 16));
            d = round(d, word(p + 24));
        }
        h = rotl(a, 1) + rotl(b, 7) + rotl(c, 12) + rotl(d, 18);
        for (std::uint64_t lane : {a, b, c, d}) h = (h ^ round(0, lane)) * P1 + P4;
    } else {
        h = seed + P5;
    }
    h += std::uint64_t(size);
    for (; end - p >= 8; p += 8) h = rotl(h ^ round(0, word(p)), 27) * P1 + P4;
    for (; p < end; ++p) h = rotl(h ^ (std::uint64_t(*p) * P5), 11) * P1;
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    h ^= h >> 32;
    return h;
}

void ByteWriter::str(std::string_view s) {
    u32(std::uint32_t(s.size()));
    raw(s.data(), s.size());
}

bool ByteReader::raw(void* out, std::size_t size) {
    if (failed_ || size > bytes_.size() - pos_) {
        failed_ = true;
        if (size) std::memset(out, 0, size);
        return false;
    }
    if (size) std::memcpy(out, bytes_.data() + pos_, size);
    pos_ += size;
    return true;
}

std::string ByteReader::str() { return std::string(str_view()); }

std::string_view ByteReader::str_view() {
    std::uint32_t n = u32();
    if (failed_ || n > remaining()) {
        failed_ = true;
        return {};
    }
    std::string_view s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
}

std::uint32_t ByteReader::count(std::size_t min_bytes_each) {
    std::uint32_t n = u32();
    if (failed_ || (min_bytes_each && std::size_t(n) > remaining() / min_bytes_each)) {
        failed_ = true;
        return 0;
    }
    return n;
}

// --- writing -----------------------------------------------------------------------------------

void AssetPackWriter::add(const std::string& name, std::string bytes) {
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
    std::uint64_t offset = header;
    for (const auto& [name, b] : chunks_) {
        w.str(name);
        w.u64(offset);
        w.u64(b.size());
        w.u64(hash_bytes(b.data(), b.size()));
        offset += b.size();
    }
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
    if (size < sizeof start || !pack->in_.read(start, sizeof start)) return refuse("too short to be an asset pack");
    if (std::memcmp(start, kMagic, sizeof kMagic) != 0) return refuse("not an asset pack");
    ByteReader head(std::string_view(start + sizeof kMagic, 8));
    std::uint32_t format = head.u32(), header_size = head.u32();
    if (format != kFormat)
        return refuse("an asset pack of format " + std::to_string(format) + ", this game reads format " +
                      std::to_string(kFormat));
    if (header_size < sizeof start + 8 || header_size > kMaxHeader || header_size > size)
        return refuse("truncated or damaged (its header does not fit)");

    std::string header(header_size, '\0');
    pack->in_.seekg(0);
    if (!pack->in_.read(header.data(), std::streamsize(header_size))) return refuse("cannot be read");
    std::uint64_t stored_hash;
    std::memcpy(&stored_hash, header.data() + header_size - 8, 8);
    if (hash_bytes(header.data(), header_size - 8, kHeaderSeed) != stored_hash) return refuse("its header is damaged");

    ByteReader r(std::string_view(header).substr(sizeof start, header_size - sizeof start - 8));
    std::uint64_t total = r.u64();
    std::string key = r.str();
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
    if (key != expected_key)
        return refuse("made by another build (its key is \"" + key + "\", this build's is \"" +
                      std::string(expected_key) + "\")");
    if (total != size)
        return refuse("truncated or grown (" + std::to_string(size) + " bytes where " + std::to_string(total) +
                      " were written)");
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
    std::string bytes(it->size, '\0');
    in_.clear();
    in_.seekg(std::streamoff(it->offset));
    if (!in_.read(bytes.data(), std::streamsize(it->size))) return refuse("cannot be read");
    if (hash_bytes(bytes.data(), bytes.size()) != it->hash)
        return refuse("its chunk \"" + std::string(name) + "\" is damaged");
    return bytes;
}

}  // namespace engine
