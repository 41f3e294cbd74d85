// Where a dragged board object goes when it is let go: the target under it at that moment,
// whatever the physics step last saw, and a drag whose release the hidden window never saw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/event_pump.h"
#include "game/container.h"
#include "merge/create_object.h"
#include "merge/file_handler.h"
#include "merge/merge_ui.h"
#include "merge/object.h"
#include "support/game_fixture.h"

using namespace farm;

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

class DropTarget : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("pasturine-drop-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine.data_folder = folder;
        start({{"Day", 3}, {"Gold", 10}, {"Chicken_res", 1000}});
        panel().object().set_active(true);
        frames(1);
    }
    void TearDown() override {
        FileHandler::Bind({});
        fs::remove_all(folder);
    }

    MergeUI& panel() { return *controller().container->merge_ui; }
    CreateObject& board() { return *controller().container->create_object; }
    std::string name_in(int cell) {
        Object* o = board().object_in(cell);
        return o ? o->name() : "";
    }
    Vec2 centre(const std::string& name) {
        engine::SceneObject* o = scene().find(name);
        EXPECT_TRUE(o) << name;
        return o ? o->get<engine::ui::UiRect>()->screen_rect().center() : Vec2(0.f);
    }
    /// Two eggs, in cells 0 and 1, and nothing else on the board.
    void fresh_board() {
        for (int i = 0; i < static_cast<int>(board().cells.size()); ++i)
            if (Object* o = board().object_in(i)) scene().destroy(o->object());
        frames(1);
        panel().ClickButton(8);
        panel().ClickButton(8);
        ASSERT_EQ(name_in(0), "Egg");
        ASSERT_EQ(name_in(1), "Egg");
    }
    void mouse(std::function<void(engine::InputState&)> e) { runner.queue(std::move(e)); }

    fs::path folder;
};

// The pointer rests over one place long enough for every contact to have caught up, then jumps
// to another and lets go there 0, 1 or 2 frames later; the frame the jump falls in goes through
// every phase of the physics step (six frames of 1/60 s hold five steps of 1/50 s). The drop
// follows the pointer as it lets go, never the place it left.
TEST_F(DropTarget, TheDropGoesWhereThePointerLetsGoInEveryFramePhase) {
    enum class Ends { Back, InCell5, Sold, Merged };
    struct Case {
        const char* from;
        const char* to;
        Ends ends;
    };
    const Case cases[] = {
        {"SellButton", "MergeTitle", Ends::Back},  // off SELL onto the panel's empty margin
        {"MergeTitle", "SellButton", Ends::Sold},
        {"MergeCell5", "MergeTitle", Ends::Back},  // off a free cell onto empty space
        {"MergeTitle", "MergeCell5", Ends::InCell5},
        {"SellButton", "MergeCell5", Ends::InCell5},
        {"MergeCell5", "SellButton", Ends::Sold},
        {"MergeCell1", "MergeTitle", Ends::Back},  // off the other egg
        {"MergeTitle", "MergeCell1", Ends::Merged},
    };
    for (const Case& k : cases)
        for (int phase = 0; phase < 6; ++phase)
            for (int delay = 0; delay <= 2; ++delay) {
                SCOPED_TRACE(std::string(k.from) + " to " + k.to + ", phase " + std::to_string(phase) +
                             ", let go " + std::to_string(delay) + " frames after");
                fresh_board();
                while (runner.frames() % 6 != phase) frames(1);
                const int gold = Game_controller::gold;
                const Vec2 start = centre("MergeCell0"), from = centre(k.from), to = centre(k.to);
                mouse([start](engine::InputState& in) {
                    in.mouse_move(start);
                    in.mouse_press(engine::MouseButton::Primary);
                });
                frames(1);
                for (int i = 1; i <= 6; ++i) {
                    Vec2 p = start + (from - start) * (static_cast<float>(i) / 6.f);
                    mouse([p](engine::InputState& in) { in.mouse_move(p); });
                    frames(1);
                }
                frames(6);
                ASSERT_TRUE(board().cells[0]->child_count() == 0) << "the egg is not being dragged";
                mouse([to](engine::InputState& in) { in.mouse_move(to); });
                for (int i = 0; i < delay; ++i) frames(1);
                if (delay > 0) {  // what the control offers is what letting go now does
                    EXPECT_EQ(scene().find("SellOffer")->active_self(), k.ends == Ends::Sold);
                }
                mouse([](engine::InputState& in) { in.mouse_release(engine::MouseButton::Primary); });
                frames(2);
                EXPECT_EQ(Game_controller::gold, gold + (k.ends == Ends::Sold ? 20 : 0));
                EXPECT_FALSE(scene().find("SellOffer")->active_self());
                switch (k.ends) {
                    case Ends::Back:
                        EXPECT_EQ(name_in(0), "Egg");
                        EXPECT_EQ(name_in(1), "Egg");
                        EXPECT_EQ(name_in(5), "");
                        break;
                    case Ends::InCell5:
                        EXPECT_EQ(name_in(0), "");
                        EXPECT_EQ(name_in(5), "Egg");
                        break;
                    case Ends::Sold:
                        EXPECT_EQ(name_in(0), "");
                        EXPECT_EQ(name_in(1), "Egg");
                        break;
                    case Ends::Merged:
                        EXPECT_EQ(name_in(0), "");
                        EXPECT_EQ(name_in(1), "Egg Pair");
                        break;
                }
                if (HasFailure()) return;
            }
}

// Over two free cells at once, the one entered last takes the drop, even when the pointer entered
// it in the very frame it let go.
TEST_F(DropTarget, OfTwoTargetsUnderTheObjectTheLastEnteredWins) {
    fresh_board();
    const Vec2 start = centre("MergeCell0"), c5 = centre("MergeCell5"), c6 = centre("MergeCell6");
    const Vec2 between = (c5 + c6) * 0.5f;  // the object's box reaches into both cells here
    for (bool via5 : {true, false}) {
        SCOPED_TRACE(via5 ? "from cell 5" : "from cell 6");
        fresh_board();
        const Vec2 first = via5 ? c5 : c6;
        mouse([start](engine::InputState& in) {
            in.mouse_move(start);
            in.mouse_press(engine::MouseButton::Primary);
        });
        frames(1);
        for (int i = 1; i <= 6; ++i) {
            Vec2 p = start + (first - start) * (static_cast<float>(i) / 6.f);
            mouse([p](engine::InputState& in) { in.mouse_move(p); });
            frames(1);
        }
        frames(4);
        mouse([between](engine::InputState& in) {
            in.mouse_move(between);
            in.mouse_release(engine::MouseButton::Primary);
        });
        frames(2);
        EXPECT_EQ(name_in(via5 ? 6 : 5), "Egg");
        EXPECT_EQ(name_in(via5 ? 5 : 6), "");
        EXPECT_EQ(name_in(0), "");
    }
}

// The window's events, through the same pump as a window's, by mouse or by touch.
class HiddenWindow : public DropTarget, public ::testing::WithParamInterface<bool> {
  protected:
    using T = engine::InputEvent::Type;
    bool touch() const { return GetParam(); }
    void send(std::vector<engine::InputEvent> events, int frames_after = 1) {
        pump.take(events);
        for (int i = 0; i < frames_after; ++i) {
            pump.feed(runner);
            frames(1);
        }
    }
    engine::InputEvent event(T mouse_type, T touch_type, Vec2 at = Vec2(0.f), long finger = 41) const {
        engine::InputEvent e;
        e.type = touch() ? touch_type : mouse_type;
        e.position = at;
        e.finger = finger;
        return e;
    }
    static engine::InputEvent window(T type) {
        engine::InputEvent e;
        e.type = type;
        return e;
    }
    void hide_and_show() {
        send({window(T::Hidden)}, 3);
        send({window(T::Shown)}, 2);
    }
    /// Presses, moves and lets go on the close control in one go, as a quick click does.
    void click_close() {
        const Vec2 close = centre("CloseMergeButton");
        send({event(T::MouseMove, T::TouchMove, close, 42), event(T::MouseDown, T::TouchDown, close, 42),
              event(T::MouseUp, T::TouchUp, close, 42)},
             3);
    }

    app::EventPump pump;
};

// The window is hidden in the middle of a drag over SELL and the button (or finger) is let go
// while it is away, so the release never arrives. When it is shown again the drag is over: the
// egg is back in its cell, unsold, and the very next click (or tap) on the close control closes
// the panel.
TEST_P(HiddenWindow, ADragItNeverSawEndIsOverWhenItIsShown) {
    fresh_board();
    const int gold = Game_controller::gold;
    const Vec2 start = centre("MergeCell0"), sell = centre("SellButton");
    send({event(T::MouseDown, T::TouchDown, start)});
    for (int i = 1; i <= 6; ++i)
        send({event(T::MouseMove, T::TouchMove, start + (sell - start) * (static_cast<float>(i) / 6.f))});
    send({}, 4);
    ASSERT_TRUE(scene().find("SellOffer")->active_self());
    hide_and_show();
    EXPECT_EQ(name_in(0), "Egg");
    for (const engine::Ref<engine::Transform>& cell : board().cells) {
        if (const Object* o = cell->child_count() ? cell->child(0)->object().get<Object>() : nullptr) {
            EXPECT_FALSE(o->dragging());
        }
    }
    EXPECT_EQ(Game_controller::gold, gold);
    EXPECT_FALSE(scene().find("SellOffer")->active_self());

    click_close();
    EXPECT_FALSE(panel().object().active_self()) << "the first click on the close control was lost";
    EXPECT_EQ(FileHandler::ReadListFromJSON<Item>("SavedObjects").size(), 2u);
}

// A press held on a control while the window goes away was never let go on it: showing the
// window again clicks nothing, and the next click works.
TEST_P(HiddenWindow, APressHeldThroughItClicksNothing) {
    send({event(T::MouseDown, T::TouchDown, centre("CloseMergeButton"))}, 2);
    hide_and_show();
    EXPECT_TRUE(panel().object().active_self());
    click_close();
    EXPECT_FALSE(panel().object().active_self());
}

INSTANTIATE_TEST_SUITE_P(ByMouseAndByTouch, HiddenWindow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Touch" : "Mouse");
                         });

}  // namespace
