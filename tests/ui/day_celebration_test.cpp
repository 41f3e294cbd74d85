// The finish screen cheers a day whose whole herd was brought home before the timer ran out, and
// only such a day: not one the timer ended with animals out, nor the first day, whose ending
// counts every animal home by its rule. Played on the real game scene.
#include <gtest/gtest.h>

#include "audio/sound_controller.h"
#include "herd/animal_paddock.h"
#include "herd/player.h"
#include "platform/ui/particle_effect.h"
#include "support/audio.h"
#include "support/game_fixture.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/day_celebration.h"
#include "ui/finish_ui.h"

using namespace farm;

using testing_support::GameFixture;
using GameState = Game_controller::State;

namespace {

class DayCelebrationTest : public GameFixture {
  protected:
    DayCelebration& cheer() { return *scene().find_first<DayCelebration>(); }
    bool finish_shown() { return scene().find_first<Finish_Ui>()->object().active_self(); }
    std::size_t stars_out() {
        std::size_t n = 0;
        for (const auto& burst : cheer().bursts)
            if (burst) n += burst->particles().size();
        return n;
    }
    int cheers_heard() { return testing_support::heard(engine.null_audio(), SoundController::_instance->allHome); }

    /// Starts the day on a farm of one chicken; the timer runs.
    void start_day(int day) {
        start({{"Chicken_count", 1}, {"Chicken_paddock", 1}, {"Day", day}});
        frames(1);
        controller().SwitchState();
        seconds(1.2);
        controller().DayIsActive = true;
    }
    /// The one chicken walks in before the timer runs out; its gate shuts a second later.
    void bring_the_chicken_home() {
        AnimalPaddock& paddock = *controller().container->Chicken_paddock;
        paddock.StartDay();
        Player& chicken = *paddock.In_Side_animals.front();
        chicken.ResetAnimal();
        paddock.AnimalLeft(chicken);
        paddock.AnimalEntered(chicken);
    }
    /// Plays frames until the finish screen shows (at most `limit` seconds).
    void until_finish_shows(double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !finish_shown(); ++i) frames(1);
    }
};

TEST_F(DayCelebrationTest, ADayWhoseHerdCameHomeInTimeIsCheeredAsItsFinishShows) {
    start_day(5);
    bring_the_chicken_home();
    until_finish_shows(5.0);
    ASSERT_TRUE(finish_shown());
    EXPECT_EQ(controller().state, GameState::Finish);
    EXPECT_GT(stars_out(), 0u) << "the stars are out in the frame the screen shows";
    EXPECT_EQ(cheers_heard(), 1);
    seconds(0.6);
    EXPECT_EQ(stars_out(), 0u) << "the burst is over within 0.6 s";
    EXPECT_EQ(cheer().cheers(), 1);
}

TEST_F(DayCelebrationTest, NoCheerForADayTheTimerEndedNorForTheFirstDaysRule) {
    struct Case {
        const char* what;
        int day;
        bool chicken_home_late;  // the chicken walks in after the timer ran out
    } cases[] = {
        {"a later day the timer ended with the chicken out", 5, false},
        {"a later day whose chicken came in after the timer", 5, true},
        {"the first day, every animal counted home by its rule", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.delete_all();
        start_day(c.day);
        Game_controller& gc = controller();
        gc.timer = static_cast<float>(gc.Day_length) - clock_step();
        frames(2);
        ASSERT_FALSE(gc.DayIsActive) << "the timer ended the day";
        if (c.chicken_home_late) bring_the_chicken_home();
        seconds(3.0);
        ASSERT_EQ(gc.state, GameState::Finish);
        if (c.day == 0) {
            // The first day's end panel comes first; its OK shows the finish screen.
            InGameTutorial& t = *gc.container->inGameTutorial;
            t.OkButton(*t.EndFirstDay_Tutorial);
            frames(1);
            EXPECT_EQ(gc.deadCount, 0.f) << "the first day loses nobody";
        }
        ASSERT_TRUE(finish_shown());
        frames(1);
        EXPECT_EQ(stars_out(), 0u);
        EXPECT_EQ(cheers_heard(), 0);
        EXPECT_EQ(cheer().cheers(), 0);
    }
}

}  // namespace
