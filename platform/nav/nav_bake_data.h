// The bytes of a baked navigation mesh: a digest that is the same on every compiler and machine,
// and a writer and a strict reader of little-endian fields. Used by `NavWorld::save`/`load` and
// by `nav_bake_key`; nothing else needs it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace engine::nav_data {

/// A 64-bit digest of a stream of bytes. The bytes are taken in 8-byte little-endian words (the
/// last one padded with zeros), each mixed in with a multiply and shifts, and the byte count is
/// mixed in at the end, so the value depends only on the bytes fed and their order.
class Digest {
  public:
    void bytes(const void* data, std::size_t size);
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
    /// The float's exact bits: -0 and 0 differ, every NaN pattern is its own.
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    std::uint64_t value() const;

  private:
    void word(std::uint64_t w);
    std::uint64_t h_ = 0x243f6a8885a308d3ull;
    std::uint64_t count_ = 0;
    unsigned char tail_[8] = {};
    std::size_t tail_size_ = 0;
};

std::uint64_t digest(std::span<const std::uint8_t> data);

class Writer {
  public:
    std::vector<std::uint8_t> out;

    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    }
};

/// Reads fields in order; any read past the end sets `failed` and gives zeros from then on.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    bool failed = false;

    std::uint32_t u32() {
        std::uint32_t v = 0;
        if (const std::uint8_t* p = take(4))
            for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
        return v;
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        if (const std::uint8_t* p = take(8))
            for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() { return std::bit_cast<float>(u32()); }
    /// `size` bytes in place, or null (and `failed`) when fewer are left.
    const std::uint8_t* take(std::size_t size) {
        if (failed || size > data_.size() - at_) {
            failed = true;
            return nullptr;
        }
        const std::uint8_t* p = data_.data() + at_;
        at_ += size;
        return p;
    }
    std::size_t left() const { return data_.size() - at_; }

  private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

}  // namespace engine::nav_data
