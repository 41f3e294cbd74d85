#include "platform/motion.h"

namespace engine {

namespace {
bool reduced = false;
}  // namespace

bool reduced_motion() { return reduced; }
void set_reduced_motion(bool on) { reduced = on; }

#ifndef __EMSCRIPTEN__
// A desktop has no setting the game can read for this: the player's switch decides alone.
bool system_prefers_reduced_motion() { return false; }
#endif

}  // namespace engine
