#include "platform/random.h"

namespace engine {

int Random::range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, max_exclusive - 1);
    return d(gen_);
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Draw on [0, 1] with both ends reachable, then scale.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    float t = static_cast<float>(d(gen_)) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

Vec3 Random::inside_unit_sphere() {
    std::uniform_real_distribution<float> d(-1.f, 1.f);
    for (;;) {
        Vec3 p(d(gen_), d(gen_), d(gen_));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec2 Random::inside_unit_circle() {
    std::uniform_real_distribution<float> d(-1.f, 1.f);
    for (;;) {
        Vec2 p(d(gen_), d(gen_));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace engine
