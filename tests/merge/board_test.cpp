// The merge board in the real game scene: its file, placing, merging, dragging, selling, and what
// the board file and the preference store hold after a failure or a kill at any step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "content/merge_panel.h"
#include "game/container.h"
#include "merge/board_transaction.h"
#include "merge/create_object.h"
#include "merge/file_handler.h"
#include "merge/merge_mechanic.h"
#include "merge/merge_ui.h"
#include "merge/move_object.h"
#include "merge/object.h"
#include "merge/parent_grid.h"
#include "platform/files.h"
#include "platform/log.h"
#include "save/save.h"
#include "support/game_fixture.h"
#include "ui/switch_button.h"

using namespace farm;

namespace {

namespace fs = std::filesystem;

class Board : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("pasturine-board-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine.data_folder = folder;
    }
    void TearDown() override {
        FileHandler::Bind({});
        fs::remove_all(folder);
    }

    Container& c() { return *controller().container; }
    MergeUI& panel() { return *c().merge_ui; }
    CreateObject& board() { return *c().create_object; }
    void open() {
        panel().object().set_active(true);
        frames(1);
    }
    std::string board_file() const { return (folder / "SavedObjects").string(); }
    void write_board(const std::string& text) { engine::write_file_atomic(board_file(), text); }
    std::string name_in(int cell) {
        Object* o = board().object_in(cell);
        return o ? o->name() : "";
    }
    /// Presses at the middle of one interface element, moves over the others and lets go.
    void drag_through(std::initializer_list<engine::Transform*> path) {
        auto centre = [](engine::Transform* t) {
            return t->object().get<engine::ui::UiRect>()->screen_rect().center();
        };
        engine::Vec2 from = centre(*path.begin());
        runner.queue([from](engine::InputState& in) {
            in.mouse_move(from);
            in.mouse_press(engine::MouseButton::Primary);
        });
        frames(1);
        engine::Vec2 at = from;
        for (engine::Transform* t : path) {
            engine::Vec2 to = centre(t);
            for (int i = 1; i <= 6; ++i) {
                engine::Vec2 p = at + (to - at) * (static_cast<float>(i) / 6.f);
                runner.queue([p](engine::InputState& in) { in.mouse_move(p); });
                frames(1);
            }
            at = to;
            frames(3);
        }
        runner.queue([](engine::InputState& in) { in.mouse_release(engine::MouseButton::Primary); });
        frames(2);
    }
    engine::Transform& cell(int i) { return *board().cells[static_cast<std::size_t>(i)]; }

    fs::path folder;
};

constexpr const char* kTwoObjects = R"({
    "Items": [
        {
            "name": "Egg Pair",
            "price": 50,
            "parrentIndex": 0
        },
        {
            "name": "Golden Milk",
            "price": 1568,
            "parrentIndex": 3
        }
    ]
})";

// ---- the board file --------------------------------------------------------------------------

TEST_F(Board, TheFileIsWrittenAsTheBoardStandsAndReadBackTheSame) {
    write_board(kTwoObjects);
    start({{"Day", 3}});
    open();
    EXPECT_EQ(name_in(0), "Egg Pair");
    EXPECT_EQ(board().object_in(0)->price(), 50);
    EXPECT_FALSE(board().object_in(0)->glowing());
    EXPECT_EQ(name_in(3), "Golden Milk");
    EXPECT_EQ(board().object_in(3)->price(), 1568);
    EXPECT_TRUE(board().object_in(3)->glowing());
    // Opening and closing with no change writes the same board again, byte for byte.
    panel().ClosePanel();
    EXPECT_FALSE(panel().object().active_self());
    EXPECT_EQ(engine::read_file(board_file()), kTwoObjects);
    EXPECT_TRUE(engine::Log::instance().contains(board_file()));
}

TEST_F(Board, EveryEmptyFormOfTheFileIsAnEmptyBoard) {
    for (const char* text : std::initializer_list<const char*>{"{}", "", "{\"Items\": []}", nullptr}) {
        fs::remove(board_file());
        if (text) write_board(text);
        start({{"Day", 3}});
        open();
        for (int i = 0; i < static_cast<int>(board().cells.size()); ++i) EXPECT_EQ(name_in(i), "") << text;
        EXPECT_FALSE(board().needsSave) << (text ? text : "missing");
        panel().ClosePanel();
        EXPECT_EQ(engine::read_file(board_file()), "{\n    \"Items\": []\n}") << (text ? text : "missing");
    }
}

// A file the game cannot take as it stands loads what it can, keeps the file aside, and writes the
// mended board at once; what finds no cell stays in the copy aside and never becomes products.
TEST_F(Board, ABadFileLoadsWhatItCanAndIsKeptAside) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<int, std::string>> cells;  // where the objects end up
        int chickens_back;
    };
    std::string full = "{\"Items\": [";
    for (int i = 0; i < content::kBoardColumns * content::kBoardRows; ++i)
        full += "{\"name\": \"Milk\", \"price\": 112, \"parrentIndex\": " + std::to_string(i) + "},";
    full += "{\"name\": \"Egg Basket\", \"price\": 120, \"parrentIndex\": 2}]}";
    const Case cases[] = {
        {"not JSON", "{\"Items\": [{\"name\": \"Egg\",", {}, 0},
        {"not a board", "[1, 2, 3]", {}, 0},
        {"a cell outside the board",
         R"({"Items": [{"name": "Egg", "price": 20, "parrentIndex": 99}, {"name": "Ham", "price": 72, "parrentIndex": 0}]})",
         {{0, "Ham"}, {1, "Egg"}},
         0},
        {"two entries for one cell",
         R"({"Items": [{"name": "Egg", "price": 20, "parrentIndex": 1}, {"name": "Wool", "price": 48, "parrentIndex": 1}]})",
         {{0, "Wool"}, {1, "Egg"}},
         0},
        {"a full board and one more", full, {{2, "Milk"}, {15, "Milk"}}, 0},
    };
    for (const Case& k : cases) {
        for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
        write_board(k.text);
        prefs.set_int("Chicken_res", 0);
        start({{"Day", 3}});
        open();
        for (const auto& [i, name] : k.cells) EXPECT_EQ(name_in(i), name) << k.what;
        EXPECT_EQ(panel().Chicken_res_count, k.chickens_back) << k.what;
        EXPECT_EQ(prefs.get_int("Chicken_res"), k.chickens_back) << k.what;
        int kept = 0;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("SavedObjects.damaged-", 0) == 0) {
                ++kept;
                EXPECT_EQ(engine::read_file(e.path()), k.text) << k.what;
            }
        EXPECT_EQ(kept, 1) << k.what;
        // The mended board is on the disk already: the next start loads it as it is.
        EXPECT_FALSE(board().needsSave) << k.what;
        start({{"Day", 3}});
        open();
        EXPECT_FALSE(board().needsSave) << k.what;
        for (const auto& [i, name] : k.cells) EXPECT_EQ(name_in(i), name) << k.what;
    }
}

// ---- placing and merging ---------------------------------------------------------------------

TEST_F(Board, ProductsFillTheCellsInOrderUntilTheBoardIsFull) {
    start({{"Day", 3}, {"Chicken_res", 20}, {"Goose_res", 1}, {"Cow_res", 1}});
    open();
    const int cells = static_cast<int>(board().cells.size());
    ASSERT_GE(cells, 12);
    panel().ClickButton(8);  // chicken
    panel().ClickButton(1);  // goose
    EXPECT_EQ(name_in(0), "Egg");
    EXPECT_EQ(name_in(1), "Feather");
    EXPECT_EQ(panel().Goose_res_count, 0);
    EXPECT_EQ(panel().Goose_res_text->text, "0");
    for (int i = 2; i < cells; ++i) panel().ClickButton(8);
    EXPECT_EQ(panel().Chicken_res_count, 20 - (cells - 1));
    // Full: the product stays among the counts; only the goose button says so in the log.
    EXPECT_FALSE(board().CreateObjectInPanel(5));
    EXPECT_FALSE(engine::Log::instance().contains("Not Enough free cells"));
    EXPECT_FALSE(board().CreateObjectInPanel(1));
    EXPECT_TRUE(engine::Log::instance().contains("Not Enough free cells"));
    panel().ClickButton(8);
    EXPECT_EQ(panel().Chicken_res_count, 20 - (cells - 1));
    // A freed cell is filled before any later one.
    scene().destroy(board().object_in(1)->object());
    frames(1);
    panel().ClickButton(5);
    EXPECT_EQ(name_in(1), "Milk");
}

TEST_F(Board, EqualProductsMergeIntoTheNextLevelUpToTheTop) {
    struct Case {
        const char* dragged;
        const char* target;
        const char* result;  // in the target's cell; empty: no merge
        bool glow;
    };
    const Case cases[] = {
        {"Feather", "Feather", "Feather Pair", false},
        {"Ham Platter", "Ham Platter", "Golden Ham", true},
        {"Golden Horseshoe", "Golden Horseshoe", "", true},
        {"Milk Pair", "Milk", "", false},
    };
    for (const Case& k : cases) {
        write_board(std::string("{\"Items\": [{\"name\": \"") + k.dragged +
                    "\", \"price\": 5, \"parrentIndex\": 0}, " + "{\"name\": \"" + k.target +
                    "\", \"price\": 7, \"parrentIndex\": 5}]}");
        start({{"Day", 3}});
        open();
        Object& a = *board().object_in(0);
        Object& b = *board().object_in(5);
        bool merged = MergeMechanic::MergeObjects(a, b);
        frames(1);
        EXPECT_EQ(merged, *k.result != '\0') << k.dragged;
        if (merged) {
            EXPECT_EQ(name_in(5), k.result);
            EXPECT_EQ(name_in(0), "");
            EXPECT_EQ(board().object_in(5)->price(),
                      content::merge_catalogue().price(content::merge_catalogue().find(k.result)->kind,
                                                       content::merge_catalogue().find(k.result)->level));
            EXPECT_EQ(board().object_in(5)->glowing(), k.glow) << k.dragged;
        } else {
            EXPECT_EQ(name_in(0), k.dragged);
            EXPECT_EQ(name_in(5), k.target);
            EXPECT_EQ(board().object_in(5)->glowing(), k.glow) << k.target;
        }
    }
}

TEST_F(Board, ADragThatLeavesACellAndComesBackLandsWhereItBegan) {
    start({{"Day", 3}, {"Chicken_res", 1}});
    open();
    panel().ClickButton(8);
    ASSERT_EQ(name_in(0), "Egg");
    // Over a free cell, on over the panel's empty margin, and let go there: back to the start.
    engine::Transform* margin =
        scene().find("MergeTitle") ? &scene().find("MergeTitle")->transform() : nullptr;
    ASSERT_TRUE(margin);
    drag_through({&cell(0), &cell(5), margin});
    EXPECT_EQ(name_in(0), "Egg");
    EXPECT_EQ(name_in(5), "");
    // Over a free cell, out of it and back in: it lands there.
    drag_through({&cell(0), &cell(5), &cell(6), &cell(5)});
    EXPECT_EQ(name_in(0), "");
    EXPECT_EQ(name_in(5), "Egg");
    EXPECT_FALSE(board().object_in(5)->dragging());
}

TEST_F(Board, ASecondFingerNeitherDragsNorOpensTheTakenCells) {
    start({{"Day", 3}, {"Chicken_res", 1}, {"Goose_res", 1}});
    open();
    panel().ClickButton(8);
    panel().ClickButton(1);
    auto centre = [&](int i) { return cell(i).object().get<engine::ui::UiRect>()->screen_rect().center(); };
    engine::Vec2 a = centre(0), b = centre(1);
    auto finger = [&](std::function<void(engine::InputState&)> e) {
        runner.queue(std::move(e));
        frames(1);
    };
    finger([a](engine::InputState& in) { in.touch_down(0, a); });
    for (int i = 1; i <= 4; ++i) {
        engine::Vec2 p = a + (b - a) * (0.1f * static_cast<float>(i));
        finger([p](engine::InputState& in) { in.touch_move(0, p); });
    }
    // A second finger presses the goose and lifts again while the first still drags.
    finger([b](engine::InputState& in) { in.touch_down(1, b); });
    finger([b](engine::InputState& in) { in.touch_move(1, b + engine::Vec2(30.f, 0.f)); });
    finger([](engine::InputState& in) { in.touch_up(1); });
    EXPECT_FALSE(board().object_in(1)->dragging());
    for (int i = 5; i <= 10; ++i) {
        engine::Vec2 p = a + (b - a) * (0.1f * static_cast<float>(i));
        finger([p](engine::InputState& in) { in.touch_move(0, p); });
    }
    frames(3);
    finger([](engine::InputState& in) { in.touch_up(0); });
    frames(1);
    // Over the goose's cell the egg finds no place: it goes back to its own.
    EXPECT_EQ(name_in(0), "Egg");
    EXPECT_EQ(name_in(1), "Feather");
    EXPECT_EQ(cell(1).child_count(), 1);
}

// ---- saving the panel's actions --------------------------------------------------------------

TEST_F(Board, ASaleKeepsTheBoardTheCountsAndTheGoldTogether) {
    start({{"Day", 3}, {"Gold", 10}, {"Chicken_res", 3}});
    open();
    panel().ClickButton(8);
    panel().ClickButton(8);
    drag_through({&cell(1), &scene().find("SellButton")->transform()});
    EXPECT_EQ(name_in(1), "");
    EXPECT_EQ(Game_controller::gold, 30);
    // The sale is on the disk with the board as it now stands and the product still waiting.
    EXPECT_EQ(prefs.get_int("Gold"), 30);
    EXPECT_EQ(prefs.get_int("Chicken_res"), 1);
    EXPECT_EQ(prefs.get_int(BoardTransaction::kPendingKey), 0);
    auto saved = FileHandler::ReadListFromJSON<Item>("SavedObjects");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].name, "Egg");
    EXPECT_EQ(saved[0].parrentIndex, 0);
}

// A kill can come between any two steps of a sale's save. Each leaves the disk in one of these
// states; the next start must show the whole sale or none of it.
TEST_F(Board, AfterAKillAtAnyStepOfASaleTheGameHoldsBeforeOrAfter) {
    const std::string before = R"({"Items": [{"name": "Egg Pair", "price": 50, "parrentIndex": 0}]})";
    const std::string after = "{\"Items\": []}";
    struct Case {
        const char* step;
        bool pending_file;  // the next board was written
        bool marked;        // the store's transaction happened
        bool moved;         // the next board replaced the board file
        bool sold;          // what the next start must show
    };
    const Case cases[] = {
        {"killed before anything", false, false, false, false},
        {"killed after writing the next board", true, false, false, false},
        {"killed after the store's transaction", true, true, false, true},
        {"killed after the board file was replaced", false, true, true, true},
    };
    for (const Case& k : cases) {
        for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
        prefs.delete_all();
        write_board(k.moved ? after : before);
        if (k.pending_file) engine::write_file_atomic(folder / BoardTransaction::kPendingFile, after);
        if (k.marked)
            prefs.set_ints({{"Gold", 60}, {BoardTransaction::kPendingKey, 1}});
        else
            prefs.set_int("Gold", 10);
        start({{"Day", 3}});
        open();
        bool on_board = name_in(0) == "Egg Pair";
        EXPECT_EQ(on_board, !k.sold) << k.step;
        EXPECT_EQ(Game_controller::gold, k.sold ? 60 : 10) << k.step;
        EXPECT_FALSE(fs::exists(folder / BoardTransaction::kPendingFile)) << k.step;
        EXPECT_EQ(prefs.get_int(BoardTransaction::kPendingKey), 0) << k.step;
    }
}

TEST_F(Board, AFailedWriteKeepsThePanelOpenAndTheNextCloseTriesAgain) {
    start({{"Day", 3}, {"Chicken_res", 2}});
    open();
    panel().ClickButton(8);
    // Something in the way of the board's next file: the write fails, as on a full disk.
    fs::create_directories(folder / BoardTransaction::kPendingFile / "blocked");
    panel().ClosePanel();
    EXPECT_TRUE(panel().object().active_self());
    EXPECT_TRUE(engine.storage.pending("board"));
    EXPECT_EQ(prefs.get_int("Chicken_res"), 2);  // neither the counts nor the board were written
    EXPECT_FALSE(fs::exists(board_file()));
    EXPECT_EQ(name_in(0), "Egg");
    fs::remove_all(folder / BoardTransaction::kPendingFile);
    panel().ClosePanel();
    EXPECT_FALSE(panel().object().active_self());
    EXPECT_FALSE(engine.storage.pending("board"));
    EXPECT_EQ(prefs.get_int("Chicken_res"), 1);
    EXPECT_EQ(FileHandler::ReadListFromJSON<Item>("SavedObjects").size(), 1u);
}

TEST_F(Board, AStoreThatCannotWriteKeepsThePanelOpenToo) {
    start({{"Day", 3}, {"Chicken_res", 2}});
    open();
    panel().ClickButton(8);
    prefs.set_failing(true);
    panel().ClosePanel();
    EXPECT_TRUE(panel().object().active_self());
    EXPECT_TRUE(engine.storage.pending("board"));
    EXPECT_FALSE(fs::exists(board_file()));
    prefs.set_failing(false);
    panel().ClosePanel();
    EXPECT_FALSE(panel().object().active_self());
    EXPECT_FALSE(prefs.write_pending());
    EXPECT_EQ(prefs.get_int("Chicken_res"), 1);
    EXPECT_EQ(prefs.get_int(BoardTransaction::kPendingKey), 0);
    EXPECT_FALSE(fs::exists(folder / BoardTransaction::kPendingFile));
    EXPECT_EQ(FileHandler::ReadListFromJSON<Item>("SavedObjects").size(), 1u);
}

TEST_F(Board, EveryWayOfOpeningLoadsTheCountsAndKeepsOneHandlerAndTheGlow) {
    write_board(R"({"Items": [{"name": "Golden Egg", "price": 280, "parrentIndex": 0}]})");
    start({{"Day", 3}, {"Chicken_res", 2}});
    open();
    EXPECT_EQ(panel().Chicken_res_count, 2);
    panel().ClosePanel();
    // The merge switch, then the tutorial's way (activation), twice over.
    c().scene().find_first<SwitchButton>()->MergeOnOff();
    EXPECT_TRUE(panel().object().active_self());
    EXPECT_EQ(panel().Chicken_res_count, 2);
    panel().ClickButton(8);
    c().scene().find_first<SwitchButton>()->MergeOnOff();  // closing by the switch saves too
    EXPECT_FALSE(panel().object().active_self());
    EXPECT_EQ(prefs.get_int("Chicken_res"), 1);
    open();
    EXPECT_EQ(panel().Chicken_res_count, 1);
    Object& top = *board().object_in(0);
    EXPECT_TRUE(top.glowing());
    EXPECT_EQ(top.object().get<MoveObject>()->onStartDrag.size(), 1);
    EXPECT_EQ(top.object().get<MoveObject>()->onEndDrag.size(), 1);
}

}  // namespace
