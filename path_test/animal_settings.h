// The tuning of the stand-alone animal (`Animal`): a configuration asset set when the scene is
// authored (the values live in content/).
#pragma once

namespace farm {

struct AnimalSettings {
    /// World units per second of a walk; the walk keeps a stroll of its own, so nothing reads it.
    float walking_speed = 1.3f;
    /// World units per second of a scare run.
    float run_speed = 3.f;
    /// The pause between two wander legs is drawn from `min_Time_ToStay` to `max_Time_To_Stay` + 1
    /// seconds.
    float min_Time_ToStay = 1.f;
    float max_Time_To_Stay = 3.f;
};

}  // namespace farm
