// Reduced motion: the switch on the settings page is kept in the store and read again at the next
// start; with it on, the day-start flight lands in the same frame as with it off but cuts from
// its first shot to its last, and a purchase's bounce and coins keep still and only fade.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/texts.h"
#include "core/kinds.h"
#include "input/input_detect.h"
#include "platform/motion.h"
#include "platform/screen_size_floor.h"
#include "platform/text_table.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/ui.h"
#include "save/saved_keys.h"
#include "support/drawn_game.h"
#include "ui/action_feedback.h"

namespace {

using engine::Vec3;

/// The game on a phone's screen, with the switch put back to full motion when it closes.
struct Farm : testing_support::DrawnGame {
    ~Farm() { engine::set_reduced_motion(false); }

    std::string label(const std::string& button) {
        engine::SceneObject* o = runner.scene()->find(button);
        if (!o) return "";
        auto* t = o->get_in_children<engine::ui::Text>(true);
        return t ? t->text : "";
    }
    Vec3 rig() { return runner.scene()->find("CameraRig")->transform().position(); }
    bool in_day() { return runner.scene()->find("TapMarker")->get<farm::InputDetect>()->InGame; }

    /// The rig's place at each frame of the day-start flight, from the press to the landing
    /// (which the flight leaves it on: the last place).
    std::vector<Vec3> day_start_flight(bool reduced) {
        open(390, 844,
             {{"TutorialEnded", 1}, {"Day", 3}, {"Chicken_paddock", 1}, {"Chicken_count", 2},
              {"ReducedMotion", reduced ? 1 : 0}});
        play("wait 3.5");
        std::vector<Vec3> out{rig()};
        play("press StartDayButton");
        for (int frame = 0; frame < 600 && !in_day(); ++frame) {
            out.push_back(rig());
            runner.frame();
        }
        // From the landing on, the day's following steers the camera: the flight is over.
        return out;
    }
};

class ReducedMotion : public Farm, public testing::Test {};

TEST_F(ReducedMotion, TheSwitchIsKeptAndTheNextStartMovesLess) {
    open(390, 844);
    ASSERT_FALSE(engine::reduced_motion()) << "the desktop's default is full motion";
    play("wait 3.5\npress StartGameOK\npress PauseButton\nwait 0.3\npress SettingsButton\nwait 0.2");
    EXPECT_EQ(label("MotionSwitch"), "OFF");
    play("press MotionSwitch\nwait 0.2");
    EXPECT_TRUE(engine::reduced_motion()) << "the switch takes effect at once, with no new build";
    EXPECT_EQ(label("MotionSwitch"), "ON");
    EXPECT_EQ(prefs.get_int("ReducedMotion", -1), 1);

    // A restart reads the choice from the store.
    engine::set_reduced_motion(false);
    scenes.load(content::kGameScene);
    play("wait 1");
    EXPECT_TRUE(engine::reduced_motion());
    play("wait 3\npress PauseButton\nwait 0.3\npress SettingsButton\nwait 0.2");
    EXPECT_EQ(label("MotionSwitch"), "ON");
    play("press MotionSwitch\nwait 0.2");
    EXPECT_FALSE(engine::reduced_motion());
    EXPECT_EQ(prefs.get_int("ReducedMotion", -1), 0) << "off is a choice kept too, over the device's wish";
}

TEST(ReducedMotionFlight, ItLandsInTheSameFrameButNeverStandsBetweenItsShots) {
    std::vector<Vec3> moving = Farm().day_start_flight(false);
    std::vector<Vec3> cut = Farm().day_start_flight(true);
    ASSERT_GT(moving.size(), 10u) << "the flight takes its time";
    EXPECT_EQ(cut.size(), moving.size()) << "the day starts at the flight's end either way";
    const Vec3 from = moving.front(), to = moving.back();
    EXPECT_LT(glm::length(cut.front() - from), 1e-3f);
    EXPECT_LT(glm::length(cut.back() - to), 1e-3f) << "it lands on the same shot";
    auto between = [&](Vec3 p) { return glm::length(p - from) > 1e-3f && glm::length(p - to) > 1e-3f; };
    int moving_between = 0;
    for (Vec3 p : moving) moving_between += between(p) ? 1 : 0;
    EXPECT_GT(moving_between, 5) << "the full flight glides (else this test shows nothing)";
    for (std::size_t i = 0; i < cut.size(); ++i)
        EXPECT_FALSE(between(cut[i])) << "frame " << i << " stands between the shots";
}

TEST_F(ReducedMotion, APurchaseNeitherBouncesNorThrowsItsCoinsButTheyFade) {
    open(390, 844, {{"TutorialEnded", 1}, {"Day", 3}, {"Chicken_paddock", 1}, {"Gold", 5000}, {"ReducedMotion", 1}});
    play("wait 3.5");
    auto* feedback = runner.scene()->find_all<farm::ActionFeedback>(false).front();
    engine::SceneObject* sign = feedback->signs[farm::kind_index(farm::AnimalKind::Chicken)].get();
    ASSERT_NE(sign, nullptr);
    engine::ui::ParticleEffect* coins = feedback->coins.get();
    ASSERT_NE(coins, nullptr);
    const Vec3 sign_scale = sign->transform().local_scale;
    play("tap-object ChickenBuyAnimalTap");
    ASSERT_FALSE(coins->particles().empty()) << "the coins still show the purchase";
    const std::vector<engine::ui::ParticleEffect::Particle> thrown = coins->particles();
    float alpha = coins->colour_of(thrown.front()).w;
    for (int frame = 0; frame < 20; ++frame) {
        runner.frame();
        EXPECT_EQ(sign->transform().local_scale, sign_scale) << "frame " << frame;
        if (auto* floor = sign->get<engine::ScreenSizeFloor>()) {
            EXPECT_EQ(floor->effect_scale, 1.f);
        }
        if (coins->particles().empty()) break;
        const auto& now = coins->particles().front();
        EXPECT_EQ(now.offset, thrown.front().offset) << "a coin flew, frame " << frame;
        EXPECT_LT(coins->colour_of(now).w, alpha) << "frame " << frame;
        alpha = coins->colour_of(now).w;
    }
}

}  // namespace
