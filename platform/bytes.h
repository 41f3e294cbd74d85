// Bytes in and out: a fast 64-bit hash of a byte range, a writer of plain little-endian values and
// a reader whose reads past the end fail (and keep failing) instead of reading out of bounds. The
// asset pack and the kept navigation meshes are written and read with them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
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
    void i32(std::int32_t v) { put(v); }
    void i64(std::int64_t v) { put(v); }
    /// The float's exact bits: -0 and 0 differ, every NaN pattern is its own.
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
    std::int32_t i32() { return get<std::int32_t>(); }
    float f32() { return get<float>(); }
    bool boolean() { return u8() != 0; }
    std::string str();
    /// What `ByteWriter::str` wrote, as a view into the reader's bytes (no copy).
    std::string_view str_view();
    /// `size` bytes where they lie in the reader's bytes (no copy), or null (and failed) when
    /// fewer are left.
    const unsigned char* take(std::size_t size);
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

}  // namespace engine
