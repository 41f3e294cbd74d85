// The start-of-day banner plays from the farm's start-day press alone, with no controller behind it.
#include <gtest/gtest.h>

#include "core/events.h"
#include "core/farm_state.h"
#include "input/start_day_anim_panel.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "save/farm_commands.h"
#include "save/farm_core.h"

using namespace farm;

namespace {

TEST(StartDayBanner, PlaysAtEachStartDayPressAndAtNoOtherTurn) {
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs};
    engine::Scene scene{engine};
    FarmState state;
    FarmEvents events;
    FarmCommands commands{state, events};
    FarmCore core{state, events, commands};

    auto& banner = scene.create("StartDayBanner");
    auto& panel = banner.add<StartDayAnimPanel>();
    auto& anim = banner.add<engine::Animator>();
    panel.animation = &anim;
    panel.core = &core;
    panel.listen();

    events.publish(ModeChanged{FarmMode::Ingame});
    events.publish(DayStarted{1});
    EXPECT_FALSE(anim.trigger_pending("StartAnimation"));
    events.publish(StartDayPressed{});
    EXPECT_TRUE(anim.trigger_pending("StartAnimation"));
}

}  // namespace
