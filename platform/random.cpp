/*
 * Turns raw 64-bit generator outputs into bounded integers, floats and points. Both `range`
 * overloads draw through `below`, and the point methods through `symmetric`. They share one
 * generator, so an added, dropped or reordered draw shifts the results that follow it.
 */
#include "platform/random.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

/// The high and low halves of the 128-bit product a * b, from 32-bit pieces (no compiler's
/// 128-bit type needed).
void multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) {
    constexpr std::uint64_t kHalf = 0xffffffffu;
    const std::uint64_t a_lo = a & kHalf, a_hi = a >> 32, b_lo = b & kHalf, b_hi = b >> 32;
    const std::uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
    // Three terms below 2^32 cannot overflow the sum; its bits above the low 32 carry into `high`.
    const std::uint64_t middle = (ll >> 32) + (lh & kHalf) + (hl & kHalf);
    low = (middle << 32) | (ll & kHalf);
    high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

}  // namespace

std::uint64_t Random::below(std::uint64_t n) {
    std::uint64_t high = 0, low = 0;
    multiply(next(), n, high, low);
    // The threshold is below n, so low >= n accepts without the division, as does n = 0, giving 0.
    // For n = 6 the threshold is 4: low halves 0 to 3 are redrawn.
    if (low < n) {
        const std::uint64_t threshold = (0 - n) % n;  // 2^64 mod n
        while (low < threshold) multiply(next(), n, high, low);
    }
    return high;
}

int Random::range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    // Widened first, because INT_MAX - INT_MIN overflows int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(below(span)));
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    constexpr std::uint64_t kSteps = std::uint64_t{1} << 24;
    // Float holds every integer up to 2^24 exactly, so neither conversion rounds.
    const float t = static_cast<float>(below(kSteps + 1)) / static_cast<float>(kSteps);
    const float scaled = (max - min) * t;
    return min + scaled;
}

float Random::symmetric() {
    float t = static_cast<float>(next()) * 0x1p-64f;
    if (t >= 1.f) t = std::nextafter(1.f, 0.f);
    const float doubled = t * 2.f;
    return doubled - 1.f;
}

Vec3 Random::inside_unit_sphere() {
    // Each rejected point costs three draws, so the number per call varies.
    for (;;) {
        const float z = symmetric();
        const float y = symmetric();
        const float x = symmetric();
        float r = x * x;
        const float yy = y * y;
        const float zz = z * z;
        r += yy;
        r += zz;
        if (r <= 1.f) return {x, y, z};
    }
}

Vec2 Random::inside_unit_circle() {
    for (;;) {
        const float y = symmetric();
        const float x = symmetric();
        float r = x * x;
        const float yy = y * y;
        r += yy;
        if (r <= 1.f) return {x, y};
    }
}

}  // namespace engine
