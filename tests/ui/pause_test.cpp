// The pause screen: what pausing does to game time and input in both modes, and the quality
// levels with their marks and saved setting.
#include <gtest/gtest.h>

#include "input/camera_move.h"
#include "input/input_detect.h"
#include "support/game_fixture.h"
#include "ui/pause_ui.h"

using namespace farm;

using testing_support::GameFixture;

namespace {

// The helpers look the pause screen up in the current scene at each call, so they stay valid after
// a second start() in the same test, but need one start() before first use. Input and camera are
// reached through the screen's own pointers, so the flags checked belong to the very objects it
// freezes.
class PauseScreen : public GameFixture {
  protected:
    Pause_Ui& pause() { return *scene().find_first<Pause_Ui>(); }
    InputDetect& input() { return *pause().input; }
    CameraMove& cam() { return *pause().cam; }
    float time_scale() { return scene().clock().time_scale; }
    bool panel_open() { return pause().Pause->active_self(); }
    /// Which of the three marks (Low, Medium, High) are shown.
    std::array<bool, 3> marks() {
        // Each mark's own active flag is read, which works while the pause panel is closed; the
        // quality tests never open it.
        return {pause().Low->object().active_self(), pause().Medium->object().active_self(),
                pause().High->object().active_self()};
    }
};

}  // namespace

TEST_F(PauseScreen, PausingADayAllButStopsGameTimeAndResumingClearsBothFlags) {
    start({{"Chicken_paddock", 1}, {"Chicken_count", 1}, {"Day", 3}});
    seconds(3.0);
    Game_controller& gc = controller();
    gc.SwitchState();
    seconds(3.0);
    // Pausing behaves differently by day and by night, so the test stops here unless the day is
    // really running.
    ASSERT_TRUE(input().InGame);
    ASSERT_TRUE(gc.DayIsActive);

    pause().PauseButton();
    EXPECT_TRUE(panel_open());
    EXPECT_FLOAT_EQ(time_scale(), Pause_Ui::kPausedTimeScale) << "not 0: game time creeps on";
    EXPECT_TRUE(input().TutorialIsActive);
    EXPECT_TRUE(cam().IsStoped);
    // Read after the pause began, so the difference below covers only the ten paused seconds.
    float timer = gc.timer;
    seconds(10.0);
    EXPECT_NEAR(gc.timer, timer + 10.f * Pause_Ui::kPausedTimeScale, 1e-4f) << "the day timer all but stands";

    // The same call opens and closes the panel, so the number of presses matters.
    pause().PauseButton();
    EXPECT_FALSE(panel_open());
    EXPECT_FLOAT_EQ(time_scale(), 1.f);
    EXPECT_FALSE(input().TutorialIsActive);
    EXPECT_FALSE(cam().IsStoped);
}

TEST_F(PauseScreen, PausingTheNightFreezesInputButTimeRunsOn) {
    start({});
    seconds(1.0);
    // A tutorial page had frozen input before the pause: resuming clears it all the same.
    input().TutorialIsActive = true;
    // With both flags already set, the checks after resuming show that it clears them outright and
    // does not put back what it found.
    cam().IsStoped = true;
    pause().PauseButton();
    EXPECT_TRUE(panel_open());
    EXPECT_FLOAT_EQ(time_scale(), 1.f) << "the manager mode is not slowed";
    EXPECT_TRUE(input().TutorialIsActive);
    pause().PauseButton();
    EXPECT_FALSE(input().TutorialIsActive);
    EXPECT_FALSE(cam().IsStoped);
}

TEST_F(PauseScreen, EscapePausesAndResumesLikeThePauseButton) {
    start({});
    frames(2);
    // A queued key press is taken by the next frame, so each press needs its own queue call and a
    // frame to act in.
    runner.queue([](engine::InputState& in) { in.key_escape(); });
    frames(1);
    EXPECT_TRUE(panel_open());
    runner.queue([](engine::InputState& in) { in.key_escape(); });
    frames(1);
    EXPECT_FALSE(panel_open());
}

TEST_F(PauseScreen, ChoosingALevelShowsOnlyItsMarkAndSavesIt) {
    start({});
    frames(1);
    EXPECT_EQ(marks(), (std::array<bool, 3>{false, true, false})) << "a first run is on Medium";
    // Starting from Medium (1), the order 2, 0, 1 makes every choice a real change. It ends on
    // Medium, which is the mark the unknown level must leave standing.
    for (int level : {2, 0, 1}) {
        pause().SetQuality(level);
        std::array<bool, 3> expected{level == 0, level == 1, level == 2};
        EXPECT_EQ(marks(), expected) << level;
        // The default of -1 is no level, so a missing key can't pass for level 0.
        EXPECT_EQ(prefs.get_int("Graphic", -1), level);
        EXPECT_EQ(engine.quality, level);
    }
    // Level 7 matches none of the three marks, so the stored number and the marks disagree from
    // here on.
    pause().SetQuality(7);
    EXPECT_EQ(marks(), (std::array<bool, 3>{false, true, false})) << "an unknown level leaves the marks";
    EXPECT_EQ(prefs.get_int("Graphic", -1), 7) << "but is saved all the same";
}

TEST_F(PauseScreen, TheSavedLevelIsInUseFromTheStart) {
    start({{"Graphic", 2}});
    frames(1);
    EXPECT_EQ(pause().graphic, 2);
    EXPECT_EQ(engine.quality, 2);
    EXPECT_EQ(marks(), (std::array<bool, 3>{false, false, true}));

    // A level given on the command line wins over the saved one.
    engine.quality = 0;
    // Both engine fields are set before the second start, since the level is settled while the
    // scene starts. Level 0 differs from the saved 2, so the result tells which of them won.
    engine.quality_from_command_line = true;
    start({{"Graphic", 2}});
    frames(1);
    EXPECT_EQ(engine.quality, 0);
    EXPECT_EQ(marks(), (std::array<bool, 3>{true, false, false}));
}
