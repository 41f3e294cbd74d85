#include "herd/door.h"

void Door::set_leaves(bool open) {
    for (auto& a : anim)
        if (a) a->set_bool("isOpen", open);
}

void Door::Open_door() {
    set_leaves(true);
    isOpen = true;
}

void Door::Close_door() {
    set_leaves(false);
    isOpen = false;
}

void Door::CloseOpenDoore() {
    bool was_closed = !isOpen;
    isOpen = !isOpen;
    set_leaves(was_closed);
}

bool Door::open_CloseDoor() {
    isOpen = !isOpen;
    return isOpen;
}

void Door::EnableColision(bool on) {
    // Each leaf carries its navigation obstacle on the same object as its controller.
    obstacles_on = on;
}
