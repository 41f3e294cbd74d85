// The start-of-day banner plays from the farm's start-day press alone, with no controller behind it.
#include <gtest/gtest.h>

#include "input/start_day_anim_panel.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "support/bare_farm.h"

using namespace farm;

namespace {

// Events are published by hand on a bare farm's bus and the animator's pending trigger is read
// straight back, so no frame has to run.
TEST(StartDayBanner, PlaysAtEachStartDayPressAndAtNoOtherTurn) {
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs};
    engine::Scene scene{engine};
    BareFarm bare;
    FarmEvents& events = bare.events;

    auto& banner = scene.create("StartDayBanner");
    auto& panel = banner.add<StartDayAnimPanel>();
    auto& anim = banner.add<engine::Animator>();
    panel.animation = &anim;
    panel.core = &bare.core;
    panel.listen();

    // Entering the field and day 1 starting are both turns near the press, yet neither may set the
    // trigger.
    events.publish(ModeChanged{FarmMode::Ingame});
    events.publish(DayStarted{1});
    // Checked before the press: a trigger already pending here would make the last check pass
    // whatever the press did.
    EXPECT_FALSE(anim.trigger_pending("StartAnimation"));
    events.publish(StartDayPressed{});
    EXPECT_TRUE(anim.trigger_pending("StartAnimation"));
}

}  // namespace
