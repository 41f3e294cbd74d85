// The start-of-day banner and the camera flight to the day view that follows it.
#pragma once

#include "platform/animator.h"
#include "platform/scene.h"

class StartDayAnimPanel : public engine::Component {
public:
    /// The banner's animation controller (trigger "Start").
    engine::Ref<engine::Animator> _animator;
    /// How often the banner has been started (for tests and the snapshot).
    int started = 0;

    void StartDayAnimation();
};
