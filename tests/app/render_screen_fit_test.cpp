// The screens fit the screen: on a phone held upright (390x844, 720x1280) and on a landscape
// window (1280x720), every interface element the renderer is given for the screen shown lies
// inside the screen, the night's view holds every paddock's sign and the day's view every bought
// gate, through the first two days' panels. And the camera's framing at every size the game
// supports, down to 360x360: in the day every bought gate and every animal that is out stays in
// the picture as the herd spreads and comes home, on every night every sign does, over the first
// three days of a new game and on farms of one, two and eight paddocks. Checked on the frames the
// renderer would draw (no GPU).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/game_frame.h"
#include "app/runner.h"
#include "app/scenario.h"
#include "content/farm_layout.h"
#include "content/scenes.h"
#include "game/container.h"
#include "herd/animal_paddock.h"
#include "herd/player.h"
#include "merge/file_handler.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "platform/virtual_camera.h"
#include "support/drawn_game.h"

using namespace farm;

namespace {

using namespace engine;
namespace layout = content::layout;

/// The game scene on a screen of one size, played through its real input path.
class OnScreen : public testing_support::DrawnGame {
  protected:
    /// Every interface element of the frame lies inside the screen. An element wholly off the
    /// screen is parked there (the start-of-day banner between days), not shown.
    void interface_inside(const std::string& what) {
        SCOPED_TRACE(what);
        const int w = width, h = height;
        RenderFrame f = app::game_frame(*runner.scene(), w, h, true);
        int checked = 0;
        for (const UiItem& it : f.ui) {
            if (it.kind == UiItem::Kind::MaskEnd) continue;
            Vec2 lo = it.position, hi = it.position + it.size;
            if (hi.x <= 0.f || hi.y <= 0.f || lo.x >= float(w) || lo.y >= float(h)) continue;
            ++checked;
            const float slack = 0.5f;
            EXPECT_TRUE(lo.x >= -slack && lo.y >= -slack && hi.x <= float(w) + slack && hi.y <= float(h) + slack)
                << (it.text.empty() ? "a picture" : "\"" + it.text + "\"") << " at (" << lo.x << ", " << lo.y
                << ")-(" << hi.x << ", " << hi.y << ") on a " << w << "x" << h << " screen";
        }
        EXPECT_GT(checked, 3);
    }

    /// Where the main camera sees `p`, inside the screen.
    void in_view(Vec3 p, const std::string& what) {
        const int w = width, h = height;
        Camera* cam = Camera::main_camera(*runner.scene());
        ASSERT_TRUE(cam);
        auto s = cam->world_to_screen(p);
        ASSERT_TRUE(s) << what << " is behind the camera";
        EXPECT_TRUE(s->x >= 0.f && s->x <= float(w) && s->y >= 0.f && s->y <= float(h))
            << what << " is seen at (" << s->x << ", " << s->y << ") on a " << w << "x" << h << " screen";
    }

    /// Each paddock's sign, its board's corners at the size it is drawn, inside the view.
    void signs_in_view() {
        for (AnimalKind k : kAllKinds) {
            std::string kind(kind_name(k));
            SceneObject* sign = runner.scene()->find(kind + "Sign");
            ASSERT_TRUE(sign);
            const Transform& t = sign->transform();
            float grown = t.lossy_scale().y;
            for (float x : {-1.f, 1.f})
                for (float y : {layout::kSignBoardHeight - 0.8f, layout::kSignBoardHeight + 0.8f})
                    in_view(t.position() + t.rotation() * Vec3(x * layout::kSignHalfWidth, y, 0.f) * grown,
                            kind + "'s sign");
        }
    }

    /// The paddocks bought, found as the game keeps them.
    std::vector<AnimalPaddock*> bought() {
        std::vector<AnimalPaddock*> out;
        Container* c = runner.scene()->find_first<Container>();
        if (!c) return out;
        for (AnimalPaddock* p : c->paddocks())
            if (p->isActive) out.push_back(p);
        return out;
    }

    /// Each bought paddock's gate, both leaves from hinge to tip at the ground and at the top.
    void gates_in_view() {
        auto paddocks = bought();
        ASSERT_FALSE(paddocks.empty());
        for (AnimalPaddock* p : paddocks) {
            std::string kind(kind_name(p->type));
            for (const char* side : {"GateLeafLeft", "GateLeafRight"}) {
                SceneObject* leaf = runner.scene()->find(kind + side);
                ASSERT_TRUE(leaf);
                const Transform& t = leaf->transform();
                for (float reach : {0.f, layout::kGateWidth * 0.5f})
                    for (float y : {0.f, layout::kGateLeafHeight})
                        in_view(t.position() + t.rotation() * Vec3(reach, y, 0.f), kind + "'s gate");
            }
        }
    }

    /// Every animal that is out, where it stands.
    void animals_out_in_view() {
        for (AnimalPaddock* p : bought())
            for (const engine::Ref<Player>& animal : p->Out_Side_animals)
                if (animal) in_view(animal->transform().position(), std::string(kind_name(p->type)) + " that is out");
    }

    /// What the day's view must hold now: the bought gates and the herd that is out.
    void day_view_holds(const std::string& what) {
        SCOPED_TRACE(what);
        gates_in_view();
        animals_out_in_view();
    }

};

using Size = std::pair<int, int>;

std::string size_name(const Size& s) { return std::to_string(s.first) + "x" + std::to_string(s.second); }

class ScreenFit : public OnScreen, public testing::TestWithParam<Size> {
  protected:
    void SetUp() override { open(GetParam().first, GetParam().second); }
};

TEST_P(ScreenFit, TheFirstTwoDaysFitTheScreen) {
    // The first night: the welcome over all eight paddocks and their signs.
    play("wait 3.5");
    interface_inside("the welcome");
    signs_in_view();
    play("press StartGameOK\ntap-object ChickenBuyPaddockTap\ntap-object ChickenBuyAnimalTap\n"
         "tap-object ChickenBuyAnimalTap\nwait 0.6");
    interface_inside("the first night");
    signs_in_view();

    // The first day: its panel over every gate.
    play("press StartDayButton\nwait 4");
    interface_inside("the first day's panel");
    gates_in_view();
    play("press FirstDayOK\npress FirstDayOK\npress FirstDayOK\nwait 0.5");
    interface_inside("the first day");
    gates_in_view();
    play("herd Chicken 60\nwait 5");
    interface_inside("the first day's end");
    play("press FirstDayEndContinue\nwait 0.5");
    interface_inside("the finish screen");
    play("press FinishContinue\nwait 0.5");
    interface_inside("the result screen");

    // The second night, seen from the day's place: the merge introduction, the signs, the shop.
    play("press ResultContinue\npress MergeButton");
    signs_in_view();
    interface_inside("the merge introduction");
    play("press MergeIntroOK\npress CloseMergeButton\npress RewardButton\npress RewardButton\n"
         "press ShopButton\nwait 0.5");
    interface_inside("the booster shop");
    play("press BuyFeedButton\npress CloseShopButton\npress StartDayButton\nwait 5");
    interface_inside("the second day's panel");
    gates_in_view();
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenFit,
                         testing::Values(std::pair{390, 844}, std::pair{720, 1280}, std::pair{1280, 720}),
                         [](const testing::TestParamInfo<Size>& i) { return size_name(i.param); });

/// Every size the game supports, upright, lying and square.
const auto kEverySize = testing::Values(Size{390, 844}, Size{720, 1280}, Size{844, 390}, Size{1280, 720},
                                        Size{360, 360});

class DayFraming : public OnScreen, public testing::TestWithParam<Size> {
  protected:
    void SetUp() override { open(GetParam().first, GetParam().second); }

    /// A day from the start-day press to the night after it: the view is checked as the flight
    /// lands, as the herd spreads, while it is being brought home, and on the night.
    void play_a_day(const std::string& what, const std::string& after_landing, const std::string& bring_home) {
        SCOPED_TRACE(what);
        play("press StartDayButton\nwait 4");
        day_view_holds("the landing");
        play(after_landing + "wait 6");
        day_view_holds("the herd spread");
        play("wait 8");
        day_view_holds("the herd spread further");
        play(bring_home);
        day_view_holds("the herd brought home");
        play("wait 5");
        signs_in_view();
    }
};

TEST_P(DayFraming, TheFirstThreeDaysOfANewGame) {
    play("wait 3.5\npress StartGameOK\ntap-object ChickenBuyPaddockTap\ntap-object ChickenBuyAnimalTap\n"
         "tap-object ChickenBuyAnimalTap\nwait 0.6");
    play_a_day("the first day", "press FirstDayOK\npress FirstDayOK\npress FirstDayOK\n", "herd Chicken 60\nwait 2");
    play("press FirstDayEndContinue\npress FinishContinue\npress ResultContinue\nwait 1");
    signs_in_view();
    play_a_day("the second day", "press SecondDayClose\n", "herd Chicken 90\nwait 2");
    play("press FinishContinue\npress ResultContinue\nwait 1");
    signs_in_view();
    play_a_day("the third day", "", "herd Chicken 90\nwait 2");
    play("press FinishContinue\npress ResultContinue\nwait 1");
    signs_in_view();
}

INSTANTIATE_TEST_SUITE_P(EverySize, DayFraming, kEverySize,
                         [](const testing::TestParamInfo<Size>& i) { return size_name(i.param); });

/// A farm of some paddocks, on a screen of some size.
struct Farm {
    const char* name;
    std::vector<AnimalKind> kinds;
};
void PrintTo(const Farm& f, std::ostream* os) { *os << f.name; }

class FarmFraming : public OnScreen, public testing::TestWithParam<std::tuple<Size, Farm>> {
  protected:
    void SetUp() override {
        auto [size, farm] = GetParam();
        std::map<std::string, int> saved{{"Day", 4}};
        for (AnimalKind k : farm.kinds) {
            saved[std::string(kind_name(k)) + "_paddock"] = 1;
            saved[std::string(kind_name(k)) + "_count"] = 3;
        }
        open(size.first, size.second, saved);
    }
};

TEST_P(FarmFraming, TheDayHoldsTheHerdAndTheNightEverySign) {
    auto farm = std::get<1>(GetParam());
    play("wait 3.5");
    signs_in_view();
    play("press StartDayButton\nwait 4");
    day_view_holds("the landing");
    play("wait 6");
    day_view_holds("the herd spread");
    play("wait 10");
    day_view_holds("the herd spread further");
    std::string home;
    for (AnimalKind k : farm.kinds) home += "herd " + std::string(kind_name(k)) + " 90\n";
    play(home + "wait 2");
    day_view_holds("the herd brought home");
    play("wait 5");
    signs_in_view();
    play("press FinishContinue\npress ResultContinue\nwait 1");
    signs_in_view();
}

/// Every paddock bought on the screen the day view was authored for, with a herd that stays in
/// that view: the authored view stands all day, as it is.
TEST(AuthoredDayView, StandsWithEveryPaddockBoughtOnTheScreenItWasMadeFor) {
    struct Game : OnScreen {
        using OnScreen::open;
        using OnScreen::play;
        using OnScreen::runner;
    } game;
    std::map<std::string, int> saved{{"Day", 4}, {"Chicken_count", 1}};
    for (AnimalKind k : kAllKinds) saved[std::string(kind_name(k)) + "_paddock"] = 1;
    game.open(1280, 720, saved);
    game.play("wait 3.5\npress StartDayButton\nwait 4");
    SceneObject* rig = game.runner.scene()->find("CameraRig");
    ASSERT_TRUE(rig);
    VirtualCamera* lens = rig->get<VirtualCamera>();
    ASSERT_TRUE(lens);
    ASSERT_EQ(lens->framing.views.size(), 2u);
    const FramedView& day = lens->framing.views[1];
    FramedShot authored = frame_view(lens->framing, day, 1280.f / 720.f);
    for (const char* wait : {"wait 0.1", "wait 6", "wait 10"}) {
        SCOPED_TRACE(wait);
        game.play(wait);
        Camera* cam = Camera::main_camera(*game.runner.scene());
        ASSERT_TRUE(cam);
        Vec3 at = cam->transform().position(), want = day.rig_position + day.rig_rotation * authored.offset;
        EXPECT_LT(glm::length(at - want), 0.05f) << at.x << ", " << at.y << ", " << at.z;
        Vec3 looking = cam->transform().rotation() * kForward;
        EXPECT_GT(glm::dot(looking, day.rig_rotation * authored.tilt * kForward), 0.99999f);
        EXPECT_NEAR(cam->field_of_view, glm::degrees(2.f * std::atan(authored.tan_half_fov)), 0.05f);
    }
    FileHandler::Bind({});
}

INSTANTIATE_TEST_SUITE_P(
    Farms, FarmFraming,
    testing::Combine(kEverySize, testing::Values(Farm{"OnePaddock", {AnimalKind::Chicken}},
                                                 Farm{"TwoPaddocks", {AnimalKind::Chicken, AnimalKind::Goose}},
                                                 Farm{"EveryPaddock", {kAllKinds.begin(), kAllKinds.end()}})),
    [](const testing::TestParamInfo<std::tuple<Size, Farm>>& i) {
        return size_name(std::get<0>(i.param)) + "_" + std::get<1>(i.param).name;
    });

}  // namespace
