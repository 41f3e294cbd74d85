// The one seedable random generator of the game. Seeding it (`--seed`) makes a whole run
// reproducible: every draw of the game goes through here, in a fixed order.
//
// A seed plays the same game on every toolchain, so nothing here is left to the standard
// library's choice. The engine is the 64-bit Mersenne Twister (std::mt19937_64), whose every
// output the C++ standard fixes, seeded with the seed as its single value. Its raw 64-bit
// outputs are turned into integers, floats and points by the methods written out below; the
// standard distributions (std::uniform_int_distribution and the like) are never used, since
// each standard library maps the raw outputs in its own way.
//
// Floats are computed in IEEE single precision, rounding to nearest, one operation a statement
// (so that no compiler fuses a multiply and an add).
#pragma once

#include <cstdint>
#include <random>

#include "platform/math.h"

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}

    void seed(std::uint64_t seed) { gen_.seed(seed); }

    /// The engine's next raw output, every 64-bit value equally likely.
    std::uint64_t next() { return gen_(); }

    /// Uniform integer in [0, n) for n >= 1, by Lemire's multiply-and-reject method: the raw
    /// output x times n is a 128-bit product whose high half is the result. When its low half
    /// falls below 2^64 mod n, x is one of the few values that would favour some results; it is
    /// drawn again.
    std::uint64_t below(std::uint64_t n);

    /// Uniform integer in [min, max_exclusive): min + below(max_exclusive - min). Returns `min`
    /// (and draws nothing) when the range is empty.
    int range(int min, int max_exclusive);

    /// Uniform float in [min, max], both bounds included (the bounds are swapped when given the
    /// wrong way round): t = below(2^24 + 1) / 2^24, then min + (max - min) * t.
    float range(float min, float max);

    /// Uniform point inside the ball of radius 1 (surface included), by rejection: coordinates
    /// from `symmetric()`, drawn z first, then y, then x (the order the game's seeded runs have
    /// always drawn them in), until x² + y² + z² <= 1.
    Vec3 inside_unit_sphere();

    /// Uniform point inside the disc of radius 1, as the ball: y first, then x.
    Vec2 inside_unit_circle();

    /// Uniform float in [0, 1], as range(0, 1).
    float value() { return range(0.f, 1.f); }

    /// Uniform float in [-1, 1): t = x / 2^64 from the raw output x converted to float (kept
    /// below 1 when the conversion rounds up to 1), then 2t - 1.
    float symmetric();

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
