#include "herd/animal_marker.h"

#include <algorithm>

#include "herd/player.h"
#include "platform/engine.h"

namespace farm {

namespace {

// Pixels across on a screen 844 high, and never fewer than the least on any screen: a little
// above the least a player can find, so that the filtered edge never takes it below.
constexpr float kMarkPixelsAt844 = 30.f;
constexpr float kLeastMarkPixels = 22.f;

}  // namespace

float animal_mark_pixels(int screen_height) {
    return std::max(kLeastMarkPixels, kMarkPixelsAt844 * float(screen_height) / 844.f);
}

void AnimalMarker::on_update() {
    if (!badge) return;
    // An animal at home needs no finding: its counter says it is there.
    badge->set_enabled(animal && !animal->inSide);
    if (floor) floor->min_pixels = animal_mark_pixels(engine().screen_height);
}

}  // namespace farm
