// The sun and the yard lamps: daylight for the day, dusk and lamps for its end. The light itself
// is played by the sun's animation controller on its "DayStart" and "DayEnd" parameters; the sun
// sets them, switches the lamps and tells the music player which music belongs to the moment.
// It rises and sets as the farm's day does: the scene hands it the farm (`core`), whose daylight
// and day's end it listens to, and the music player.
#pragma once

#include <vector>

#include "core/events.h"
#include "platform/animator.h"
#include "platform/render/scene_render.h"
#include "platform/scene.h"

namespace farm {

struct FarmCore;
class Music;

class Sun : public engine::Component {
public:
    /// The lamps of the yard.
    std::vector<engine::Ref<engine::Light>> lamps;
    static inline Sun* _instance = nullptr;
    engine::Ref<engine::Animator> _animator;
    /// The farm whose day the sun follows, and the music player it cues.
    FarmCore* core = nullptr;
    engine::Ref<Music> music;

    void on_create() override { _instance = this; }
    /// Listens to the farm: sunrise with the daylight, sunset with the day's end.
    void on_start() override;
    void on_destroy() override {
        if (_instance == this) _instance = nullptr;
    }

    /// Sunrise: 2.3 s later the lamps go out and the day music starts.
    void SunStart();
    /// Sunset: the end-of-day jingle at once, the lamps 2.3 s later.
    void EarlyDayEnd();
    engine::Task LampsCondition(bool isOn);

private:
    Subscription daylight_;
    Subscription day_run_ended_;
};

}  // namespace farm
