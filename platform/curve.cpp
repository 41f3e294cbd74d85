/*
 * Finds the first key at or after the time and blends from its predecessor.
 */
#include "platform/curve.h"

namespace engine {

float ValueCurve::evaluate(float time) const {
    if (keys.empty()) return 0.f;
    if (time <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        // With two keys at one time, the earlier value applies exactly there.
        if (time > t1) continue;
        const auto& [t0, v0] = keys[i - 1];
        float span = t1 - t0;
        return span > 0.f ? v0 + (v1 - v0) * (time - t0) / span : v1;
    }
    return keys.back().second;
}

}  // namespace engine
