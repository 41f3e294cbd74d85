// The one seedable random generator of the game. Seeding it (`--seed`) makes a whole run
// reproducible: every draw of the game goes through here, in a fixed order.
#pragma once

#include <cstdint>
#include <random>

#include "platform/math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}

    void seed(std::uint64_t seed) { gen_.seed(seed); }

    /// Uniform integer in [min, max_exclusive); returns `min` when the range is empty.
    int range(int min, int max_exclusive);

    /// Uniform float in [min, max] (both bounds included).
    float range(float min, float max);

    /// Uniform point inside the ball of radius 1.
    Vec3 inside_unit_sphere();

    /// Uniform point inside the disc of radius 1.
    Vec2 inside_unit_circle();

    /// Uniform float in [0, 1].
    float value() { return range(0.f, 1.f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
