// The sun's animation: the clips its controller plays on "DayStart" and "DayEnd".
#pragma once

#include "platform/animator.h"
#include "content/farm_rooms.h"

namespace farm {
class Daylight;
}  // namespace farm

namespace art {

/// Night holds the moonlight; sunrise brings the sun up out of the horizon and the day in; all
/// day the sun travels slowly across the sky; sunset takes it down from wherever it stands on
/// the other side, and night follows.
void animate_sun(engine::Animator& anim, Daylight& day);

}  // namespace art
