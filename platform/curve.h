// A value curve: keys of (time, value) blended in straight lines between them, held flat before
// the first key and after the last. Tuning values that change over a range (a speed that falls
// off as a goal comes near) are authored this way.
#pragma once

#include <utility>
#include <vector>

namespace engine {

struct ValueCurve {
    /// (time, value) pairs in time order.
    std::vector<std::pair<float, float>> keys;

    /// The curve's value at `time`; 0 for a curve without keys.
    float evaluate(float time) const;
};

}  // namespace engine
