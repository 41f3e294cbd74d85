// The sun and the yard lamps: daylight for the day, dusk and lamps for its end.
#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/scene.h"

class Sun : public engine::Component {
public:
    /// The yard lamps (any component whose enabled flag switches a light).
    std::vector<engine::Ref<engine::Component>> lamps;
    static inline Sun* _instance = nullptr;
    engine::Ref<engine::Animator> _animator;

    void on_create() override { _instance = this; }
    void on_destroy() override {
        if (_instance == this) _instance = nullptr;
    }

    void SunStart();
    void EarlyDayEnd();
    engine::Task LampsCondition(bool isOn);
};
