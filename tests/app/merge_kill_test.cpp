// A sale on the merge board survives the program being killed at any of its writes: the next start
// finds the sold object on the board with the gold unpaid, or gone with the gold paid. So it does
// after an earlier action left its mark behind: a folder in the board file's place, or a store
// write that failed and was retried.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/prefs_sqlite.h"
#include "support/app_script.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

int wait_for(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

struct Sweep {
    int finished = 0;     // the first kill number the script outlived
    int first_after = 0;  // the first kill number after which the sale was found whole
    int sold = 0, unsold = 0;
};

/// Runs the sale `script` (kill_sell or kill_sell_and_wait) on a fresh copy of the seeded folder
/// once for every commit of the store, killed just before that commit, and checks what the next
/// start (kill_sell_look) shows.
///   `seed`        prepares the data folder of each round (the store is seeded already)
///   `fail_commit` the attempt to commit that fails once (0: none)
Sweep sweep(const fs::path& dir, const char* script, const std::function<void(const fs::path&)>& seed,
            int fail_commit) {
    const auto sell = testing_support::app_script(script);
    const auto look = testing_support::app_script("kill_sell_look");
    const fs::path seeded = dir / "seeded";
    fs::remove_all(seeded);
    fs::create_directories(seeded);
    {
        auto opening = engine::open_preference_store(seeded);
        EXPECT_TRUE(opening.persistent()) << opening.message;
        opening.store->set_ints(sell.store);
    }

    Sweep s;
    for (int n = 1; n < 40 && !s.finished; ++n) {
        fs::path data = dir / ("round-" + std::to_string(n));
        fs::remove_all(data);
        fs::copy(seeded, data);
        seed(data);
        setenv("PASTURINE_KILL_BEFORE_COMMIT", std::to_string(n).c_str(), 1);
        if (fail_commit) setenv("PASTURINE_FAIL_COMMIT", std::to_string(fail_commit).c_str(), 1);
        pid_t pid = testing_support::start_program(
            {"--headless", "--seed", sell.seed, "--data-dir", data.string(), "--script", sell.file.string()}, dir);
        unsetenv("PASTURINE_KILL_BEFORE_COMMIT");
        unsetenv("PASTURINE_FAIL_COMMIT");
        EXPECT_GT(pid, 0);
        if (pid <= 0) break;
        int status = wait_for(pid);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the script itself must pass";
            s.finished = n;
        }

        // The next start, as the player sees it.
        fs::remove(dir / "look.json");
        pid = testing_support::start_program(
            {"--headless", "--seed", look.seed, "--data-dir", data.string(), "--script", look.file.string()}, dir);
        EXPECT_GT(pid, 0);
        if (pid <= 0) break;
        status = wait_for(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << n;
        if (!fs::exists(dir / "look.json")) break;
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
        if (before) ++s.unsold;
        if (after) {
            ++s.sold;
            if (!s.first_after) s.first_after = n;
        }
        fs::remove_all(data);
    }
    EXPECT_GT(s.finished, 1) << "the script should reach its end once no kill stops it";
    EXPECT_GT(s.sold, 0);
    EXPECT_GT(s.unsold, 0);
    return s;
}

void nothing(const fs::path&) {}

}  // namespace

TEST(KilledWhileSelling, TheNextStartHoldsTheSaleWholeOrNotAtAll) {
    testing_support::TempFolder folder("pasturine-kill-sale");
    ASSERT_TRUE(folder.ok());
    sweep(folder.path(), "kill_sell", nothing, 0);
}

TEST(KilledWhileSelling, AFolderInTheBoardFilesPlaceChangesNothingOfThat) {
    testing_support::TempFolder folder("pasturine-kill-sale-folder");
    ASSERT_TRUE(folder.ok());
    sweep(
        folder.path(), "kill_sell",
        [](const fs::path& data) { fs::create_directories(data / "SavedObjects" / "kept"); }, 0);
}

TEST(KilledWhileSelling, AFailedAndRetriedStoreWriteChangesNothingOfThat) {
    testing_support::TempFolder folder("pasturine-kill-sale-retried");
    ASSERT_TRUE(folder.ok());
    // The sale's own commit is the one before the first kill that finds the sale whole.
    Sweep plain = sweep(folder.path(), "kill_sell_and_wait", nothing, 0);
    ASSERT_GT(plain.first_after, 1);
    sweep(folder.path(), "kill_sell_and_wait", nothing, plain.first_after - 1);
}
