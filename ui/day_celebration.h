// The finish screen's cheer for a day whose whole herd was brought home before its time ran out:
// a short burst of stars over the screen's heading and the sound controller's cheer.
//
// What it holds: the bursts it throws, the sound controller that cheers, and the farm it asks.
// Who owns it: it sits on the finish screen's object (the scene's author adds it and hands it
// `core`, the bursts and the sounds), so it hears the screen show through its own `on_enable`,
// in the very frame the screen appears, whether the farm's finish opens it or the first day's
// end panel does.
// How to use it: nothing to call. Whether a day deserves it is the farm's answer
// (`FarmState::all_home_in_time`, set as the day's run ends), never what the screen shows: a day
// the timer ended with animals out does not cheer, nor does the first day's ending, which counts
// every animal home by its rule. Each finished day cheers at most once.
#pragma once

#include <vector>

#include "core/farm_state.h"
#include "platform/scene.h"

namespace engine::ui {
class ParticleEffect;
}

namespace farm {

class SoundController;
struct FarmCore;

class DayCelebration : public engine::Component {
  public:
    FarmCore* core = nullptr;
    std::vector<engine::Ref<engine::ui::ParticleEffect>> bursts;
    engine::Ref<SoundController> sounds;

    /// Whether the day just finished on `farm` is cheered: it is on its finish and its herd came
    /// home before the timer ran out.
    static bool deserved(const FarmState& farm);
    /// How many days this screen has cheered.
    int cheers() const { return cheers_; }

    void on_enable() override;

  private:
    int cheered_day_ = -1;
    int cheers_ = 0;
};

}  // namespace farm
