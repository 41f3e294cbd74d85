/*
 * Hashes byte ranges and holds the longer parts of the writer and reader. A string is stored as a
 * u32 length and its bytes. Reads check the bytes left before moving `pos_`, and a failed check
 * sets `failed_`, which makes every later read fail too.
 */
#include "platform/bytes.h"

namespace engine {

namespace {

constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ull, P2 = 0xC2B2AE3D27D4EB4Full, P3 = 0x165667B19E3779F9ull,
                        P4 = 0x85EBCA77C2B2AE63ull, P5 = 0x27D4EB2F165667C5ull;

std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
std::uint64_t round(std::uint64_t acc, std::uint64_t w) { return rotl(acc + w * P2, 31) * P1; }
std::uint64_t word(const unsigned char* p) {
    std::uint64_t w;
    // `memcpy` reads eight bytes at any alignment, which a cast pointer may not.
    std::memcpy(&w, p, 8);
    return w;
}

}  // namespace

// The input is used up in shrinking steps: 45 bytes take one 32-byte round over the four lanes,
// one 8-byte word and five single bytes.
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

const unsigned char* ByteReader::take(std::size_t size) {
    // Subtracting keeps a huge `size` from overflowing, as `pos_ + size` could; `pos_` never
    // passes the end.
    if (failed_ || size > bytes_.size() - pos_) {
        failed_ = true;
        return nullptr;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + pos_;
    pos_ += size;
    return p;
}

bool ByteReader::raw(void* out, std::size_t size) {
    if (failed_ || size > bytes_.size() - pos_) {
        failed_ = true;
        // Zeroes the target so a caller that checks only at the end never works with unset values.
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
    // Dividing avoids overflow: with 100 bytes left at 8 each, 12 passes and 13 fails. A minimum
    // of 0 skips the check.
    if (failed_ || (min_bytes_each && std::size_t(n) > remaining() / min_bytes_each)) {
        failed_ = true;
        return 0;
    }
    return n;
}

}  // namespace engine
