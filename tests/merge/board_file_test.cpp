// The board file as outside input, and the pending mark of the board's actions: whatever a file or
// an interrupted action leaves, the game holds every product unit and every gold piece exactly once
// and loses no good object.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/merge_panel.h"
#include "game/container.h"
#include "merge/board_transaction.h"
#include "merge/create_object.h"
#include "merge/file_handler.h"
#include "merge/merge_ui.h"
#include "merge/move_object.h"
#include "merge/object.h"
#include "platform/files.h"
#include "save/save.h"
#include "support/game_fixture.h"
#include "support/program_run.h"

using namespace farm;

namespace {

namespace fs = std::filesystem;

int worth(const std::string& name) {
    const TypeOfObjects& c = content::merge_catalogue();
    auto e = c.find(name);
    return e ? c.price(e->kind, e->level) : -1;
}

/// How many level-1 products an object stands for.
int units(const std::string& name) {
    auto e = content::merge_catalogue().find(name);
    return e ? 1 << (e->level - 1) : 0;
}

std::string entry(const std::string& name, int price, int cell) {
    return "{\"name\": \"" + name + "\", \"price\": " + std::to_string(price) +
           ", \"parrentIndex\": " + std::to_string(cell) + "}";
}

std::string board_of(const std::vector<std::string>& entries) {
    std::string s = "{\"Items\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) s += (i ? ", " : "") + entries[i];
    return s + "]}";
}

class BoardFile : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp.ok());
        folder = temp.path();
        engine.data_folder = folder;
    }
    void TearDown() override { FileHandler::Bind({}); }

    MergeUI& panel() { return *controller().container->merge_ui; }
    CreateObject& board() { return *controller().container->create_object; }
    void open() {
        panel().object().set_active(true);
        frames(1);
    }
    fs::path board_file() const { return folder / "SavedObjects"; }
    void write_board(const std::string& text) { engine::write_file_atomic(board_file(), text); }
    void clear_folder() {
        for (const auto& e : fs::directory_iterator(folder)) {
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(e.path());
        }
        prefs.delete_all();
    }
    /// The board's objects by cell.
    std::map<int, std::string> objects() {
        std::map<int, std::string> out;
        for (int i = 0; i < static_cast<int>(board().cells.size()); ++i)
            if (Object* o = board().object_in(i)) out[i] = o->name();
        return out;
    }
    /// Every chicken product unit the game holds: waiting and on the board.
    int chicken_units() {
        int n = panel().Chicken_res_count;
        for (const auto& [cell, name] : objects())
            if (auto e = content::merge_catalogue().find(name); e && e->kind == Type::Chicken)
                n += units(name);
        return n;
    }
    std::vector<fs::path> files_starting(const std::string& prefix) {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }

    testing_support::TempFolder temp{"pasturine-board-file"};
    fs::path folder;
};

// ---- the file as outside input --------------------------------------------------------------

// Every kind of bad file loads what is good in it, pays nothing it does not hold, makes no products,
// keeps the file as it was, and the next close writes exactly the good objects.
TEST_F(BoardFile, ABadFileHoldsEveryUnitAndGoldPieceOnceAndLosesNoGoodObject) {
    const std::string egg = entry("Egg", 20, 0), pair = entry("Egg Pair", 50, 1);
    const std::map<int, std::string> good = {{0, "Egg"}, {1, "Egg Pair"}};
    std::vector<std::string> forty;
    for (int i = 0; i < 40; ++i) forty.push_back(entry("Egg", 20, i));
    std::map<int, std::string> full;
    for (int i = 0; i < content::kBoardColumns * content::kBoardRows; ++i) full[i] = "Egg";
    struct Case {
        const char* what;
        std::string text;  // empty: a folder stands in the file's place
        std::map<int, std::string> placed;
        bool kept_aside = true;  // a worth that differs is only logged
    };
    const Case cases[] = {
        {"a folder in the file's place", "", {}},
        {"a price that is a string",
         board_of({egg, R"({"name": "Milk", "price": "112", "parrentIndex": 2})", pair}), good},
        {"a name that is a number", board_of({egg, R"({"name": 7, "price": 112, "parrentIndex": 2})", pair}),
         good},
        {"a cell that is a string",
         board_of({egg, R"({"name": "Milk", "price": 112, "parrentIndex": "2"})", pair}), good},
        {"a price out of range",
         board_of({egg, R"({"name": "Milk", "price": 1e40, "parrentIndex": 2})", pair}), good},
        {"an entry that is not an object", board_of({egg, "[\"Milk\", 112, 2]", pair}), good},
        {"foreign prices", board_of({entry("Egg", 2147483647, 0), entry("Egg Pair", -100000, 1)}), good,
         false},
        {"a name the catalogue does not have", board_of({egg, entry("Diamond", 5000, 2), pair}), good},
        {"a name in another tongue", board_of({egg, entry("Huevo", 20, 2), pair}), good},
        {"more entries than cells", board_of(forty), full},
        {"a name that is not UTF-8", board_of({egg, entry("Eg\xff\xfe", 20, 2), entry("\xc3(", 20, 3), pair}),
         good},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clear_folder();
        if (k.text.empty())
            fs::create_directories(board_file() / "kept");
        else
            write_board(k.text);
        start({{"Day", 3}, {"Gold", 100}, {"Chicken_res", 2}});
        open();
        EXPECT_EQ(objects(), k.placed);
        for (const auto& [cell, name] : objects()) EXPECT_EQ(board().object_in(cell)->price(), worth(name));
        EXPECT_EQ(panel().Chicken_res_count, 2);
        EXPECT_EQ(prefs.get_int("Chicken_res"), 2);
        EXPECT_EQ(prefs.get_int("Gold"), 100);
        EXPECT_TRUE(board().read_only().empty());
        // What the file held is kept, byte for byte.
        if (k.text.empty()) {
            auto aside = files_starting("SavedObjects.unreadable-");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(fs::is_directory(aside[0] / "kept"));
        } else {
            auto aside = files_starting("SavedObjects.damaged-");
            ASSERT_EQ(aside.size(), k.kept_aside ? 1u : 0u);
            if (k.kept_aside) {
                EXPECT_EQ(engine::read_file(aside[0]), k.text);
            }
        }
        // The mended board is what the next start finds, and it holds only the good objects.
        panel().ClosePanel();
        EXPECT_FALSE(panel().object().active_self());
        start({{"Day", 3}});
        open();
        EXPECT_EQ(objects(), k.placed);
        EXPECT_EQ(prefs.get_int("Chicken_res"), 2);
        EXPECT_EQ(prefs.get_int("Gold"), 100);
        EXPECT_FALSE(board().needsSave);
    }
}

TEST_F(BoardFile, ASalePaysTheCatalogueWorthWhateverTheFileSays) {
    write_board(board_of({entry("Golden Milk", 2147483647, 0), entry("Egg", -100000, 1)}));
    start({{"Day", 3}, {"Gold", 100}});
    open();
    ASSERT_EQ(board().object_in(0)->price(), worth("Golden Milk"));
    ASSERT_EQ(board().object_in(1)->price(), worth("Egg"));
    for (int cell : {0, 1}) {
        Object& o = *board().object_in(cell);
        scene().destroy(o.object());
        controller().GoldForSellRessources(o.price(), false);
        ASSERT_TRUE(panel().CommitBoard());
        frames(1);
    }
    EXPECT_EQ(prefs.get_int("Gold"), 100 + worth("Golden Milk") + worth("Egg"));
}

/// Runs `body` as a user that is not root, so that mode bits hold (they do not stop root): in a
/// child process that takes user and group 65534 when this one is root. `owned` is handed to that
/// user first. True when `body` returned true.
bool as_plain_user(const std::vector<fs::path>& owned, const std::function<bool()>& body) {
    if (geteuid() != 0) return body();
    for (const fs::path& p : owned)
        if (chown(p.c_str(), 65534, 65534) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        bool ok = setgid(65534) == 0 && setuid(65534) == 0 && geteuid() == 65534 && body();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that cannot be read is renamed aside, never written over; where it cannot be renamed
// either, nothing is written and the board is read-only.
TEST_F(BoardFile, AFileThatCannotBeReadIsNeverWrittenOver) {
    const std::string text = board_of({entry("Golden Egg", 280, 0), entry("Milk Pair", 280, 1)});
    for (bool folder_writable : {true, false}) {
        SCOPED_TRACE(folder_writable ? "the folder can be written" : "the folder cannot be written");
        clear_folder();
        write_board(text);
        fs::permissions(board_file(), fs::perms::none);
        bool ok = as_plain_user({folder, board_file()}, [&] {
            fs::permissions(folder, folder_writable ? fs::perms::owner_all
                                                    : fs::perms::owner_read | fs::perms::owner_exec);
            start({{"Day", 3}, {"Gold", 100}, {"Chicken_res", 2}});
            open();
            bool loaded = objects().empty() && panel().Chicken_res_count == 2;
            bool read_only = !board().read_only().empty();
            panel().ClickButton(8);
            panel().ClosePanel();
            bool closed = !panel().object().active_self();
            // A board that can be written takes the egg; a read-only one takes nothing and its
            // close writes nothing.
            int waiting = read_only ? 2 : 1;
            bool counts = panel().Chicken_res_count == waiting && prefs.get_int("Chicken_res") == waiting &&
                          prefs.get_int("Gold") == 100;
            bool told = read_only == (engine.storage.board_read_only == CreateObject::kReadOnlyNotice);
            fs::permissions(folder, fs::perms::owner_all);
            return loaded && closed && counts && told && read_only != folder_writable;
        });
        EXPECT_TRUE(ok);
        fs::permissions(folder, fs::perms::owner_all);
        auto aside = files_starting("SavedObjects.unreadable-");
        if (folder_writable) {
            ASSERT_EQ(aside.size(), 1u);
            fs::permissions(aside[0], fs::perms::owner_read, fs::perm_options::add);
            EXPECT_EQ(engine::read_file(aside[0]), text);
        } else {
            EXPECT_TRUE(aside.empty());
            fs::permissions(board_file(), fs::perms::owner_read, fs::perm_options::add);
            EXPECT_EQ(engine::read_file(board_file()), text);
            EXPECT_FALSE(fs::exists(folder / BoardTransaction::kPendingFile));
        }
    }
}

// ---- the pending mark ----------------------------------------------------------------------

// A start after a kill between the writes of a sale (the Egg Pair sold for 50): the pending board
// and its number, beside the mark in the store, say whether the sale happened.
TEST_F(BoardFile, AStartFinishesOnlyThePendingBoardItsMarkNames) {
    const std::string before = board_of({entry("Egg Pair", 50, 0)});
    const std::string after = "{\"Items\": []}";
    struct Case {
        const char* what;
        int mark;                   // in the store
        bool pending;               // a pending board (the sold one) is beside the board file
        std::optional<int> number;  // the number beside the pending board
        bool sold;                  // the store holds the sale's gold
    };
    const Case cases[] = {
        {"an older build's mark 1 with its pending board", 1, true, std::nullopt, true},
        {"mark N with pending board N", 7, true, 7, true},
        {"mark N with pending board M", 7, true, 8, false},
        {"an older build's mark 1 with a later pending board 2", 1, true, 2, false},
        {"no mark with a pending board", 0, true, 2, false},
        {"mark N with no pending board", 7, false, std::nullopt, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clear_folder();
        // A sold pair that is no longer on the board file means its board was moved already.
        write_board(k.sold && !k.pending ? after : before);
        if (k.pending) engine::write_file_atomic(folder / BoardTransaction::kPendingFile, after);
        if (k.number)
            engine::write_file_atomic(folder / BoardTransaction::kNumberFile, std::to_string(*k.number));
        prefs.set_ints(
            {{"Gold", k.sold ? 60 : 10}, {"Chicken_res", 1}, {BoardTransaction::kPendingKey, k.mark}});
        start({{"Day", 3}});
        open();
        bool on_board = objects() == std::map<int, std::string>{{0, "Egg Pair"}};
        EXPECT_EQ(on_board, !k.sold);
        EXPECT_EQ(Game_controller::gold, k.sold ? 60 : 10);
        EXPECT_EQ(chicken_units(), k.sold ? 1 : 3);
        EXPECT_FALSE(fs::exists(folder / BoardTransaction::kPendingFile));
        EXPECT_FALSE(fs::exists(folder / BoardTransaction::kNumberFile));
        EXPECT_EQ(prefs.get_int(BoardTransaction::kPendingKey), 0);
        EXPECT_TRUE(board().read_only().empty());
    }
}

// A start that finds an action to finish but a folder in the board file's place shows the pending
// board read-only, keeps the mark, and the first start without the folder finishes the action.
TEST_F(BoardFile, AStartThatCannotFinishTheActionShowsItsBoardReadOnly) {
    write_board(board_of({entry("Egg Pair", 50, 0)}));
    fs::remove(board_file());
    fs::create_directories(board_file() / "kept");
    engine::write_file_atomic(folder / BoardTransaction::kPendingFile, board_of({entry("Egg", 20, 3)}));
    engine::write_file_atomic(folder / BoardTransaction::kNumberFile, "7");
    prefs.set_ints({{"Gold", 60}, {"Chicken_res", 1}, {BoardTransaction::kPendingKey, 7}});
    start({{"Day", 3}});
    open();
    EXPECT_EQ(objects(), (std::map<int, std::string>{{3, "Egg"}}));
    EXPECT_FALSE(board().read_only().empty());
    panel().ClickButton(8);
    EXPECT_EQ(panel().Chicken_res_count, 1);
    panel().ClosePanel();
    EXPECT_FALSE(panel().object().active_self());
    EXPECT_EQ(prefs.get_int(BoardTransaction::kPendingKey), 7);
    EXPECT_EQ(prefs.get_int("Chicken_res"), 1);
    fs::remove_all(board_file());
    start({{"Day", 3}});
    open();
    EXPECT_EQ(objects(), (std::map<int, std::string>{{3, "Egg"}}));
    EXPECT_TRUE(board().read_only().empty());
    EXPECT_EQ(prefs.get_int(BoardTransaction::kPendingKey), 0);
    EXPECT_FALSE(fs::exists(folder / BoardTransaction::kPendingFile));
    EXPECT_EQ(Game_controller::gold, 60);
}

// A close whose store write failed and was retried later leaves its mark; the next close finishes
// that action and takes a number of its own, so a kill before its store write undoes only it.
TEST_F(BoardFile, AMarkLeftByARetriedWriteCompletesOnlyItsOwnAction) {
    start({{"Day", 3}, {"Gold", 10}, {"Chicken_res", 3}});
    open();
    panel().ClickButton(8);
    prefs.set_failing(true);
    panel().ClosePanel();
    ASSERT_TRUE(panel().object().active_self());
    prefs.set_failing(false);
    ASSERT_TRUE(prefs.flush());  // the retry lands: that close has happened
    const std::map<std::string, int> landed = prefs.all();
    panel().ClickButton(8);
    prefs.set_failing(true);
    panel().ClosePanel();  // its store write fails too, and the game is killed before a retry
    prefs.set_failing(false);
    prefs.delete_all();
    for (const auto& [key, value] : landed) prefs.set_int(key, value);
    start();
    open();
    EXPECT_EQ(objects(), (std::map<int, std::string>{{0, "Egg"}}));
    EXPECT_EQ(panel().Chicken_res_count, 2);
    EXPECT_EQ(chicken_units(), 3);
    EXPECT_EQ(prefs.get_int(BoardTransaction::kPendingKey), 0);
}

// A folder that takes the board file's place during the run: the action that meets it has
// happened (its mark and pending board stay for the next start), and the board takes no other
// action until then, so a kill later cannot pair that mark with another board.
TEST_F(BoardFile, ABoardThatCannotBePutInPlaceStaysReadOnlyForTheRun) {
    start({{"Day", 3}, {"Gold", 10}, {"Chicken_res", 3}});
    open();
    panel().ClickButton(8);
    fs::create_directories(board_file() / "kept");
    panel().ClosePanel();
    EXPECT_FALSE(panel().object().active_self());
    EXPECT_FALSE(board().read_only().empty());
    EXPECT_EQ(engine.storage.board_read_only, CreateObject::kReadOnlyNotice);
    const std::map<std::string, int> landed = prefs.all();
    EXPECT_EQ(landed.at("Chicken_res"), 2);
    open();
    EXPECT_FALSE(board().object_in(0)->object().get<MoveObject>()->enabled());
    panel().ClickButton(8);  // refused: the board stays as the disk holds it
    EXPECT_EQ(objects(), (std::map<int, std::string>{{0, "Egg"}}));
    EXPECT_EQ(panel().Chicken_res_count, 2);
    prefs.set_failing(true);
    panel().ClosePanel();
    EXPECT_FALSE(panel().object().active_self());
    // Killed here; the folder is taken away before the next start.
    prefs.set_failing(false);
    prefs.delete_all();
    for (const auto& [key, value] : landed) prefs.set_int(key, value);
    fs::remove_all(board_file());
    start();
    open();
    EXPECT_EQ(objects(), (std::map<int, std::string>{{0, "Egg"}}));
    EXPECT_EQ(chicken_units(), 3);
    EXPECT_TRUE(board().read_only().empty());
    EXPECT_EQ(prefs.get_int(BoardTransaction::kPendingKey), 0);
}

}  // namespace
