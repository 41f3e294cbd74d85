// The game's clocks. The frame loop advances them once per frame; game code only reads them.
#pragma once

namespace engine {

struct Clock {
    /// Seconds of the fixed step (physics, trigger reports).
    float fixed_delta = 0.02f;
    /// Multiplier from real to game time (the pause screen slows it to 0.0001).
    float time_scale = 1.f;
    /// Longest frame the scaled clock will take in one go; keeps a stalled frame from
    /// replaying seconds of simulation at once.
    float max_delta = 1.f / 3.f;

    /// Scaled seconds of the current frame.
    float delta = 0.f;
    /// Real seconds of the current frame.
    float unscaled_delta = 0.f;
    /// Scaled seconds since the scene started (the clock of timed sequences).
    double time = 0.0;
    /// Real seconds since the scene started.
    double unscaled_time = 0.0;
    /// Real seconds since the program started.
    double since_startup = 0.0;
    /// Frames since the program started.
    long frame = 0;
    /// True while the fixed-step callbacks run; `delta` then reads as `fixed_delta`.
    bool in_fixed_step = false;

    /// The frame time a component should use: the fixed step inside fixed callbacks.
    float frame_time() const { return in_fixed_step ? fixed_delta : delta; }
};

}  // namespace engine
