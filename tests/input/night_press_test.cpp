// At night a press that the interface takes stays on the interface: the shop signs standing
// behind an open panel are never bought through it. Pictures that take no pointer (a hint's
// finger, the note of a refusal) shield nothing: the sign under them is bought as before.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "game/container.h"
#include "game/game_controller.h"
#include "core/kinds.h"
#include "herd/animal_paddock.h"
#include "input/ignore_raycast_ui.h"
#include "input/input_detect.h"
#include "platform/camera.h"
#include "platform/ui/hint_motion.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"

using namespace farm;

using engine::Vec2;
using testing_support::GameFixture;

namespace {

/// What a purchase at a sign changes.
struct Holdings {
    int gold = 0;
    int animals = 0;
    int paddocks = 0;
    bool operator==(const Holdings&) const = default;
};

std::string describe(const Holdings& h) {
    return "gold " + std::to_string(h.gold) + ", " + std::to_string(h.animals) + " animals, " +
           std::to_string(h.paddocks) + " paddocks";
}

std::string at(Vec2 p) { return "(" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ")"; }

struct Screen {
    int width, height;
};
constexpr Screen kScreens[] = {{390, 844}, {720, 1280}, {1280, 720}};

class NightPresses : public GameFixture {
  protected:
    /// Starts the farm at the night's overview on a screen of `size`, driven by touch or mouse.
    void start_night(Screen size, bool touch, std::initializer_list<std::pair<const char*, int>> stored) {
        engine.screen_width = size.width;
        engine.screen_height = size.height;
        engine.touch_input = touch;
        start(stored);
        seconds(4.0);  // the opening flight ends at the night's overview
        ASSERT_EQ(controller().state, Game_controller::State::InMenu);
        ASSERT_FALSE(input().InGame);
        ASSERT_EQ(input().isMobileInput, touch);
    }

    InputDetect& input() { return *controller().container->inputMouse; }

    Holdings holdings() {
        Game_controller& gc = controller();
        Holdings h;
        h.gold = Game_controller::gold;
        for (AnimalKind k : kAllKinds) {
            h.animals += gc.count(k);
            if (AnimalPaddock* p = gc.container->paddock_field(k).get(); p && p->isActive) ++h.paddocks;
        }
        return h;
    }

    /// Clicks a control the way its press would, after checking the player could press it.
    void click(const char* name) {
        engine::SceneObject* o = scene().find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* button = o->get<engine::ui::Button>();
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->usable()) << name;
        button->click();
        frames(2);
    }

    /// Whether the interface takes a press at `p`: something under it takes the pointer, and is
    /// not marked as letting taps through.
    bool interface_takes(Vec2 p) {
        for (engine::ui::Graphic* g : engine::ui::hit_test(scene(), p))
            if (!g->object().get<IgnoreRaycastUI>()) return true;
        return false;
    }

    /// A press that lifts where it came down: a mouse click, or a finger's tap.
    void tap(Vec2 p, bool touch) {
        if (touch) {
            runner.queue([p](engine::InputState& in) { in.touch_down(0, p); });
            frames(1);
            runner.queue([](engine::InputState& in) { in.touch_up(0); });
            frames(2);
        } else {
            runner.queue([p](engine::InputState& in) {
                in.mouse_move(p);
                in.mouse_press(engine::MouseButton::Primary);
            });
            frames(1);
            runner.queue([](engine::InputState& in) { in.mouse_release(engine::MouseButton::Primary); });
            frames(1);
        }
    }

    /// Where a sign's tap area is seen on the screen.
    Vec2 screen_of(const std::string& object) {
        engine::SceneObject* o = scene().find(object);
        EXPECT_NE(o, nullptr) << object;
        if (!o) return Vec2(0.f);
        auto p = input().camera->world_to_screen(o->transform().position());
        EXPECT_TRUE(p.has_value()) << object << " is off the screen";
        return p ? *p : Vec2(0.f);
    }
};

// ---- every panel that can be open at night ---------------------------------------------------

struct Panel {
    const char* name;
    std::vector<std::pair<const char*, int>> stored;
    std::vector<const char*> opened_by;  ///< the controls pressed, in order, to open it
    const char* object;                  ///< the panel's object, open throughout
    /// The panel shows for a moment on its own (a grant's): shown again while the grid runs.
    bool shown_for_a_moment = false;
};

void PrintTo(const Panel& p, std::ostream* os) { *os << p.name; }

constexpr int kPlentyOfGold = 100000;

const Panel kPanels[] = {
    {"welcome", {{"Day", 0}}, {}, "StartGamePanel"},
    {"merge_introduction",
     {{"Day", 1}, {"Chicken_paddock", 1}, {"Chicken_count", 2}, {"Chicken_res", 2}},
     {"MergeButton"},
     "MergeIntroPanel"},
    {"merge_walkthrough",
     {{"Day", 1}, {"Chicken_paddock", 1}, {"Chicken_count", 2}, {"Chicken_res", 2}},
     {"MergeButton", "MergeIntroOK", "ProductButton_Chicken"},
     "MergePanel"},
    {"merge_board_with_products",
     {{"Day", 3}, {"Chicken_paddock", 1}, {"Chicken_count", 2}, {"Chicken_res", 6}, {"Goose_res", 2}},
     {"MergeButton", "ProductButton_Chicken", "ProductButton_Chicken", "ProductButton_Chicken"},
     "MergePanel"},
    {"booster_shop", {{"Day", 3}, {"Chicken_paddock", 1}, {"Chicken_count", 2}}, {"ShopButton"}, "BoosterShop"},
    {"reward", {{"Day", 3}, {"Chicken_paddock", 1}, {"Chicken_count", 2}}, {"RewardButton"}, "RewardPanel", true},
    {"pause", {{"Day", 3}, {"Chicken_paddock", 1}, {"Chicken_count", 2}}, {"PauseButton"}, "PausePanel"},
    {"tutorial_pages",
     {{"Day", 3}, {"Chicken_paddock", 1}, {"Chicken_count", 2}},
     {"PauseButton", "TutorialButton"},
     "TutorialPanel"},
};

class EveryNightPanel : public NightPresses, public ::testing::WithParamInterface<Panel> {};

// A coarse grid of presses over the screen, each one that the open panel takes made as a tap;
// with gold enough for any sign, every purchase that leaked through would show.
TEST_P(EveryNightPanel, APressThePanelTakesBuysNothingBehindIt) {
    const Panel& panel = GetParam();
    constexpr float kStep = 40.f;
    for (const Screen& size : kScreens)
        for (bool touch : {false, true}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                         (touch ? " touch" : " mouse"));
            prefs.delete_all();
            prefs.set_int("Gold", kPlentyOfGold);
            for (auto& [key, value] : panel.stored) prefs.set_int(key, value);
            start_night(size, touch, {});
            if (HasFatalFailure()) return;
            for (const char* control : panel.opened_by) {
                click(control);
                if (HasFatalFailure()) return;
            }
            engine::SceneObject* open = scene().find(panel.object);
            ASSERT_NE(open, nullptr);
            ASSERT_TRUE(open->active_in_hierarchy()) << panel.object << " did not open";
            // The grid asks only where the field input sends a press: the panel's own controls
            // do nothing here (its buy buttons would spend the gold, its close would close it).
            for (engine::ui::Button* b : scene().find_all<engine::ui::Button>(true)) b->on_click.clear();

            const Holdings before = holdings();
            ASSERT_GE(before.gold, kPlentyOfGold);
            int taken = 0;
            std::vector<std::string> leaks;
            for (float y = kStep * 0.5f; y < static_cast<float>(size.height); y += kStep)
                for (float x = kStep * 0.5f; x < static_cast<float>(size.width); x += kStep) {
                    Vec2 p{x, y};
                    if (panel.shown_for_a_moment) open->set_active(true);
                    if (!interface_takes(p)) continue;
                    ++taken;
                    Holdings was = holdings();
                    tap(p, touch);
                    if (Holdings now = holdings(); now != was) leaks.push_back(at(p) + " " + describe(now));
                }
            EXPECT_GT(taken, 0) << "the panel took no press of the grid";
            if (!panel.shown_for_a_moment) {
                EXPECT_TRUE(open->active_in_hierarchy()) << panel.object << " closed during the grid";
            }
            EXPECT_TRUE(leaks.empty()) << leaks.size() << " of " << taken << " presses on the panel bought, first "
                                       << leaks.front();
            EXPECT_EQ(holdings(), before) << describe(holdings());
        }
}

INSTANTIATE_TEST_SUITE_P(AtNight, EveryNightPanel, ::testing::ValuesIn(kPanels),
                         [](const ::testing::TestParamInfo<Panel>& info) { return std::string(info.param.name); });

// ---- a control that closes its panel as it is lifted off -------------------------------------

// A finger's tap is seen as it lifts, after the control under it has closed its panel (or its
// page, which holds the field still until then): the sign the panel stood in front of is not
// bought by that tap.
TEST_F(NightPresses, LiftingOffAControlThatClosesItsPanelBuysNothingBehindIt) {
    struct Case {
        const char* what;
        bool holds_the_field;  ///< a page: the field input waits until it closes
    } cases[] = {{"a panel's close control", false}, {"a page's close control", true}};
    for (const Case& c : cases)
        for (bool touch : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (touch ? ", touch" : ", mouse"));
            prefs.delete_all();
            start_night({1280, 720}, touch, {{"Day", 3}, {"Gold", kPlentyOfGold}});
            if (HasFatalFailure()) return;
            Vec2 sign = screen_of("GooseBuyPaddockTap");
            // A close control of the game's interface over the goose paddock's sign.
            engine::SceneObject* canvas = scene().find("Canvas");
            ASSERT_NE(canvas, nullptr);
            auto& control = scene().create("CloseOverSign", &canvas->transform());
            auto& rect = control.add<engine::ui::UiRect>();
            rect.size_delta = Vec2(120.f);
            control.add<engine::ui::Image>();
            auto& button = control.add<engine::ui::Button>();
            InputDetect& field = input();
            if (c.holds_the_field) field.TutorialIsActive = true;
            button.on_click.push_back([&control, &field, c] {
                control.set_active(false);
                if (c.holds_the_field) field.TutorialIsActive = false;
            });
            rect.set_position(sign / rect.canvas()->scale_factor());
            frames(1);
            ASSERT_TRUE(interface_takes(sign));

            const Holdings before = holdings();
            tap(sign, touch);
            EXPECT_FALSE(control.active_self()) << "the control was pressed";
            EXPECT_EQ(holdings(), before) << describe(holdings());
            // The next tap on the sign, with nothing over it, buys.
            tap(sign, touch);
            EXPECT_EQ(holdings().paddocks, before.paddocks + 1);
        }
}

// ---- what takes no pointer shields nothing ---------------------------------------------------

TEST_F(NightPresses, ASignUnderAPictureThatTakesNoPointerIsStillBought) {
    struct Case {
        const char* picture;  ///< null: nothing over the sign
    } cases[] = {{nullptr}, {"FingerHint"}, {"NotEnoughGoldNote"}};
    for (const Case& c : cases)
        for (bool touch : {false, true}) {
            SCOPED_TRACE(std::string(c.picture ? c.picture : "nothing") + (touch ? ", touch" : ", mouse"));
            prefs.delete_all();
            start_night({390, 844}, touch, {{"Day", 0}, {"Gold", kPlentyOfGold}});
            if (HasFatalFailure()) return;
            click("StartGameOK");  // the welcome closes; the finger points at the chicken paddock's sign
            if (HasFatalFailure()) return;
            Vec2 sign = screen_of("ChickenBuyPaddockTap");
            if (c.picture) {
                engine::SceneObject* picture = scene().find(c.picture);
                ASSERT_NE(picture, nullptr);
                // Held over the sign: the finger no longer follows its own point, the note no
                // longer fades.
                if (auto* motion = picture->get<engine::ui::HintMotion>()) motion->set_enabled(false);
                picture->set_active(true);
                auto* rect = picture->get<engine::ui::UiRect>();
                rect->set_position(sign / rect->canvas()->scale_factor());
                ASSERT_TRUE(rect->screen_rect().contains(sign));
            }
            ASSERT_FALSE(interface_takes(sign)) << "something that takes the pointer stands over the sign";
            const Holdings before = holdings();
            tap(sign, touch);
            EXPECT_EQ(holdings().paddocks, before.paddocks + 1) << describe(holdings());
        }
}

}  // namespace
