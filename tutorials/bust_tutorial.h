// The booster tutorial of the second day: a sequence of hint objects, advanced step by step.
#pragma once

#include <vector>

#include "platform/scene.h"

class Bust_tutorial : public engine::Component {
public:
    static inline Bust_tutorial* _instance = nullptr;
    /// The tutorial's steps, shown one after the other.
    std::vector<engine::Ref<engine::SceneObject>> tutorials;
    /// Index of the step now shown (-1 before the tutorial starts).
    int step = -1;

    void on_create() override { _instance = this; }
    void on_destroy() override {
        if (_instance == this) _instance = nullptr;
    }

    /// Starts the tutorial at its first step.
    void StarTutorBUST();
    /// Advances to the next step.
    void SwitchTutorial();
    /// Advances the in-day walkthrough one step.
    void NextStepBustTutor() { SwitchTutorial(); }
    /// Starts the in-day walkthrough of the second day.
    void StartBustAnimation() { SwitchTutorial(); }
};
