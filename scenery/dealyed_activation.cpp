#include "scenery/dealyed_activation.h"

#include <climits>
#include <cmath>

namespace farm {

void DealyedActivation::on_start() {
    childs.clear();
    for (engine::Transform* child : transform().children()) {
        childs.emplace_back(*child);
        child->object().set_active(false);
    }
    start_sequence(Enable());
}

engine::Task DealyedActivation::Enable() {
    // How many children may be shown in one go: many more than there are, with ordinary values,
    // so all of them appear in the same frame. A frame of no time shows them all at once as well.
    const float dt = clock().frame_time();
    const double frames = dt > 0.f ? static_cast<double>(delay) / dt : INFINITY;
    const double rounded = std::nearbyint(frames);  // halves to the even neighbour
    long long n = rounded * 200.0 >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<long long>(rounded) * 200;
    if (n <= 0) n = 1;
    random_.seed(seed);
    while (!childs.empty()) {
        co_await engine::wait(delay);
        for (long long i = 0; i < n && !childs.empty(); ++i) {
            auto pick = static_cast<std::size_t>(random_.range(0, static_cast<int>(childs.size())));
            if (engine::Transform* child = childs[pick].get()) child->object().set_active(true);
            childs.erase(childs.begin() + static_cast<std::ptrdiff_t>(pick));
            random_.seed(++seed);
        }
    }
}

}  // namespace farm
