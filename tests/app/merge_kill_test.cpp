// A sale on the merge board survives the program being killed at any of its writes: the next start
// finds the sold object on the board with the gold unpaid, or gone with the gold paid.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/prefs_sqlite.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

int wait_for(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

void write(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
}

}  // namespace

TEST(KilledWhileSelling, TheNextStartHoldsTheSaleWholeOrNotAtAll) {
    testing_support::TempFolder folder("pasturine-kill-sale");
    ASSERT_TRUE(folder.ok());
    const fs::path& dir = folder.path();
    // Two eggs placed, merged and sold, with one more waiting that is placed and left on the board.
    write(dir / "sell.pst",
          "wait 3.5\npress MergeButton\npress ProductButton_Chicken\npress ProductButton_Chicken\n"
          "drag MergeCell1 MergeCell0\ndrag MergeCell0 SellButton\npress ProductButton_Chicken\n"
          "press CloseMergeButton\n");
    write(dir / "look.pst", "wait 3.5\npress MergeButton\ndump look.json\n");
    const fs::path seeded = dir / "seeded";
    fs::create_directories(seeded);
    {
        auto opening = engine::open_preference_store(seeded);
        ASSERT_TRUE(opening.persistent()) << opening.message;
        opening.store->set_ints(
            {{"Gold", 10}, {"Day", 3}, {"Chicken_paddock", 1}, {"Chicken_count", 3}, {"Chicken_res", 3}});
    }

    int finished = 0, sold = 0, unsold = 0;
    for (int n = 1; n < 40 && !finished; ++n) {
        fs::path data = dir / ("round-" + std::to_string(n));
        fs::remove_all(data);
        fs::copy(seeded, data);
        setenv("PASTURINE_KILL_BEFORE_COMMIT", std::to_string(n).c_str(), 1);
        pid_t pid = testing_support::start_program({"--headless", "--seed", "3", "--data-dir", data.string(),
                                                    "--script", (dir / "sell.pst").string()},
                                                   dir);
        unsetenv("PASTURINE_KILL_BEFORE_COMMIT");
        ASSERT_GT(pid, 0);
        int status = wait_for(pid);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the script itself must pass";
            finished = n;
        }

        // The next start, as the player sees it.
        fs::remove(dir / "look.json");
        pid = testing_support::start_program({"--headless", "--seed", "3", "--data-dir", data.string(),
                                              "--script", (dir / "look.pst").string()},
                                             dir);
        ASSERT_GT(pid, 0);
        status = wait_for(pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << n;
        auto snap = nlohmann::json::parse(engine::read_file(dir / "look.json"));
        int gold = snap["gold"];
        int waiting = snap["board"]["waiting"]["Chicken"];
        int on_board = 0;
        for (const auto& cell : snap["board"]["cells"])
            if (!cell.is_null()) ++on_board;
        // Before the sale: nothing placed has been kept, the three eggs wait and the gold is unpaid.
        // After it: the pair is gone and paid for; the third egg waits or, once closed, is on the board.
        bool before = gold == 10 && waiting == 3 && on_board == 0;
        bool after = gold == 60 && ((waiting == 1 && on_board == 0) || (waiting == 0 && on_board == 1));
        EXPECT_TRUE(before || after) << "round " << n << ": gold " << gold << ", waiting " << waiting
                                     << ", on the board " << on_board;
        if (before) ++unsold;
        if (after) ++sold;
        fs::remove_all(data);
    }
    EXPECT_GT(finished, 1) << "the script should reach its end once no kill stops it";
    EXPECT_GT(sold, 0);
    EXPECT_GT(unsold, 0);
}
