// Herding an animal home the way a player does: each time it stands, a tap just behind it, on
// the side away from a point inside its gate, turns it towards the gate and sends it running.
#pragma once

#include <functional>

#include "herd/player.h"
#include "platform/scene.h"

using namespace farm;

namespace herd_testing {

/// Scares `animal` towards `target` until its paddock counts it inside or `limit` seconds have
/// passed; `frame` advances the game by one frame of `dt` seconds. Returns the seconds taken, or
/// a negative number when it did not get home.
inline float herd_home(Player& animal, engine::Vec3 target, engine::Transform& tap, float limit, float dt,
                       const std::function<void()>& frame) {
    constexpr float kBehind = 1.5f;
    for (float t = 0.f; t < limit; t += dt) {
        if (animal.inSide) return t;
        if (!animal.IsFearing) {
            engine::Vec3 at = animal.transform().position();
            engine::Vec3 away(at.x - target.x, 0.f, at.z - target.z);
            if (glm::length(away) > 1e-3f) {
                tap.set_position(at + glm::normalize(away) * kBehind);
                animal.FearAnimal(tap);
            }
        }
        frame();
    }
    return animal.inSide ? limit : -1.f;
}

}  // namespace herd_testing
