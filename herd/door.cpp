/*
 * Passes one open flag to the controllers of the leaves and, independently of that flag, switches
 * the navigation obstacles on the same objects.
 */
#include "herd/door.h"

#include "platform/nav/nav_obstacle.h"

namespace farm {

void Door::SetLeaves(bool open) {
    for (auto& a : anim)
        if (a) a->set_bool("isOpen", open);
}

void Door::Open_door() {
    SetLeaves(true);
    isOpen = true;
}

void Door::Close_door() {
    SetLeaves(false);
    isOpen = false;
}

void Door::CloseOpenDoore() {
    bool was_closed = !isOpen;
    isOpen = !isOpen;
    SetLeaves(was_closed);
}

// Flips only the flag; the controllers keep their old "isOpen" until one of the methods above
// runs.
bool Door::open_CloseDoor() {
    isOpen = !isOpen;
    return isOpen;
}

void Door::EnableColision(bool on) {
    for (auto& a : anim)
        if (a)
            if (auto* obstacle = a->object().get<engine::NavObstacle>()) obstacle->set_enabled(on);
    obstacles_on = on;
}

}  // namespace farm
