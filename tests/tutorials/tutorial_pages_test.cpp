// The how-to-play pages: turning pages with the arrows and OK for one page and for three, the
// key that remembers a reading, the pause screen's return, and a paused game that stays still
// after the pages close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/camera_move.h"
#include "input/input_detect.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "support/game_fixture.h"
#include "tutorials/tutorial.h"
#include "ui/pause_ui.h"

using namespace farm;

namespace {

// Holds a bare scene with one hand-wired Tutorial, so page turning can be checked without the
// game. The tests call its button methods directly and read back its index, its objects and the
// preference store.
class Pages : public ::testing::Test {
  protected:
    // Builds a Tutorial with the given number of pages and runs one frame. It can be called again
    // in the same scene. Preferences must be set before the call, because `firstTime` reflects
    // what the store held while the Tutorial was being made.
    Tutorial& make(int pages) {
        auto& o = scene.create("Tutorial");
        auto& t = o.add<Tutorial>();
        auto hidden = [&](const std::string& name) {
            auto& x = scene.create(name);
            x.set_active(false);
            return &x;
        };
        // The panel, the arrows and the pages start hidden, so whatever is seen active later was
        // shown by the Tutorial itself.
        t.TutorialPanel = hidden("Panel");
        t.LeftButton = hidden("Left");
        t.RightButton = hidden("Right");
        // Unlike the others, the pause screen starts visible. Each call replaces it, so `pause`
        // belongs to the Tutorial made last.
        pause = &scene.create("Pause");
        t.pausePanel = pause;
        for (int i = 0; i < pages; ++i) t.Pages.push_back(hidden("Page" + std::to_string(i)));
        scene.frame(1.f / 60.f);
        return t;
    }
    /// Which page objects are shown.
    std::vector<int> shown(const Tutorial& t) {
        // Gives all shown indexes in rising order, so comparing with a single-element list also
        // proves that no other page is visible.
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(t.Pages.size()); ++i)
            if (t.Pages[static_cast<std::size_t>(i)]->active_self()) out.push_back(i);
        return out;
    }

    // The order of these members matters: the engine is built on the store and the scene on the
    // engine, and they are destroyed in reverse.
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 1};
    engine::Scene scene{engine};
    engine::SceneObject* pause = nullptr;
};

// One button press and the state expected right after it: `pageIndex`, both arrows, whether the
// pages are open and whether the key is stored.
struct Step {
    char action;  // o open, l left, r right, k OK, x exit
    int page;
    bool left, right, open, key;
};

struct PageCase {
    const char* what;
    int pages;
    std::vector<Step> steps;
};

}  // namespace

TEST_F(Pages, ArrowsAndOkTurnThePagesAndTheKeyIsWrittenOnTheLastOrOnClosing) {
    // OK and the right arrow differ in when they write the key. With three pages, two right
    // presses go 0, 1, 2 and write it on reaching 2, while two OK presses reach 2 without it and
    // the third, which closes, writes it. The arrows are compared after closing too: OK on a
    // single page leaves the index at 0 yet shows the left arrow.
    const PageCase cases[] = {
        {"one page: OK closes at once", 1, {{'o', 0, false, true, true, false}, {'k', 0, true, true, false, true}}},
        {"one page: the right arrow turns nothing, writes the key and hides",
         1,
         {{'o', 0, false, true, true, false}, {'r', 0, true, false, true, true}, {'k', 0, true, false, false, true}}},
        {"three pages: right, right reaches the last page and writes the key; OK closes",
         3,
         {{'o', 0, false, true, true, false},
          {'r', 1, true, true, true, false},
          {'r', 2, true, false, true, true},
          {'k', 2, true, false, false, true}}},
        {"three pages: OK turns the pages and writes the key only when it closes",
         3,
         {{'o', 0, false, true, true, false},
          {'k', 1, true, true, true, false},
          {'k', 2, true, false, true, false},
          {'k', 2, true, false, false, true}}},
        {"three pages: left on the first page turns nothing and hides the arrow; exit closes from anywhere",
         3,
         {{'o', 0, false, true, true, false},
          {'l', 0, false, true, true, false},
          {'r', 1, true, true, true, false},
          {'l', 0, false, true, true, false},
          {'x', 0, false, true, false, true}}},
        {"no pages: OK still closes", 0, {{'o', 0, false, true, true, false}, {'k', 0, true, true, false, true}}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the key written by one case would already be present at the first step of
        // the next.
        prefs.delete_all();
        Tutorial& t = make(c.pages);
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(std::string("step ") + std::to_string(n++) + " '" + s.action + "'");
            switch (s.action) {
                case 'o': t.OpenTutorial(); break;
                case 'l': t.LeftPage(); break;
                case 'r': t.RightPage(); break;
                case 'k': t.OkButton(); break;
                case 'x': t.Exit(); break;
            }
            EXPECT_EQ(t.pageIndex, s.page);
            // Which page is visible matters only while the pages are open, and the case with no
            // pages has none to show.
            if (c.pages > 0 && s.open) {
                EXPECT_EQ(shown(t), std::vector<int>{s.page});
            }
            EXPECT_EQ(t.LeftButton->active_self(), s.left);
            EXPECT_EQ(t.RightButton->active_self(), s.right);
            EXPECT_EQ(t.is_open(), s.open);
            EXPECT_EQ(prefs.has_key("TutorialEnded"), s.key);
        }
        // Only the Tutorial's object goes. The old panel, arrows and pages stay in the scene, but
        // the next case checks its own pointers, not names.
        scene.destroy(t.object());
        scene.frame(1.f / 60.f);
    }
}

TEST_F(Pages, OpenedFromThePauseScreenTheyHideItAndBringItBackUnlessItIsTheFirstReading) {
    // Read before: the pages stand in for the pause screen while open.
    prefs.set_int("TutorialEnded", 1);
    Tutorial& read = make(3);
    EXPECT_FALSE(read.firstTime);
    read.OpenTutorial();
    EXPECT_FALSE(pause->active_self());
    read.Exit();
    EXPECT_TRUE(pause->active_self());
    read.OpenTutorial();
    // Three presses for three pages: 0 to 1, 1 to 2, then closing.
    read.OkButton();
    read.OkButton();
    read.OkButton();
    EXPECT_TRUE(pause->active_self()) << "OK on the last page returns too";

    // The first reading leaves the pause screen alone, and stays a first reading once the key
    // is written.
    prefs.delete_all();
    // From here `pause` is the second Tutorial's own screen, not the one checked above.
    Tutorial& first = make(3);
    EXPECT_TRUE(first.firstTime);
    // Hidden by hand, so that a return to the pause screen on Exit would show up as a change.
    pause->set_active(false);
    first.OpenTutorial();
    first.Exit();
    EXPECT_TRUE(prefs.has_key("TutorialEnded"));
    EXPECT_FALSE(pause->active_self());
    // The key exists by now, so this shows that `firstTime` is not worked out again from the
    // store.
    EXPECT_TRUE(first.firstTime);
}

using PagesInTheGame = testing_support::GameFixture;

TEST_F(PagesInTheGame, ClosingThePagesOverThePausedGameKeepsTheFieldAndTheCameraStill) {
    // With the key stored this is not a first reading, so opening the pages hides the pause screen
    // and closing them brings it back.
    start({{"TutorialEnded", 1}});
    seconds(3.0);
    Pause_Ui& pause = *scene().find_first<Pause_Ui>();
    Tutorial& pages = *scene().find_first<Tutorial>();
    InputDetect& input = *scene().find_first<InputDetect>();
    CameraMove& cam = *scene().find_first<CameraMove>();
    pause.PauseButton();
    pages.OpenTutorial();
    EXPECT_FALSE(pause.Pause->active_self());
    pages.Exit();
    EXPECT_TRUE(pause.Pause->active_self());
    // Closing the pages must not lift the freeze the pause put on. Only the second press of the
    // pause button, below, clears both flags.
    EXPECT_TRUE(input.TutorialIsActive);
    EXPECT_TRUE(cam.IsStoped);
    pause.PauseButton();
    EXPECT_FALSE(input.TutorialIsActive);
    EXPECT_FALSE(cam.IsStoped);
}

TEST_F(PagesInTheGame, WhetherTheyAreAFirstReadingIsFixedAsTheGameStarts) {
    // Read before: not a first reading, though the pages have not shown in this game.
    start({{"TutorialEnded", 1}});
    seconds(1.0);
    EXPECT_FALSE(scene().find_first<Tutorial>()->firstTime);

    // Never read: a first reading from the start, and still one when the key turns up before the
    // pages first show, so closing them leaves the pause screen as the first reading does.
    prefs.delete_all();
    start();
    seconds(1.0);
    Tutorial& pages = *scene().find_first<Tutorial>();
    EXPECT_TRUE(pages.firstTime);
    prefs.set_int("TutorialEnded", 1);
    Pause_Ui& pause = *scene().find_first<Pause_Ui>();
    pause.PauseButton();
    pages.OpenTutorial();
    EXPECT_TRUE(pages.firstTime);
    EXPECT_TRUE(pause.Pause->active_self()) << "a first reading leaves the pause screen as it is";
}
