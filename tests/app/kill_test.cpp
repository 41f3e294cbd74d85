// The saved progress survives the program being killed at any moment while it saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "content/economy.h"
#include "core/kinds.h"
#include "platform/prefs_sqlite.h"
#include "platform/random.h"
#include "support/app_script.h"
#include "support/program_run.h"

using namespace farm;

namespace {

int wait_for(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

/// The gold a store should hold after buying from `start`: every paddock, animal and booster it
/// holds beyond the starting ones was paid for, and every reward counted was paid.
int expected_gold(const engine::PreferenceStore& start, const engine::PreferenceStore& now) {
    const auto animal = content::animal_prices();
    const auto paddock = content::paddock_prices();
    const auto boosters = content::booster_prices();
    long long gold = start.get_int("Gold");
    for (AnimalKind k : kAllKinds) {
        const std::string name(kind_name(k));
        gold -= static_cast<long long>(now.get_int(name + "_paddock") - start.get_int(name + "_paddock")) *
                paddock.of(k);
        gold -= static_cast<long long>(now.get_int(name + "_count") - start.get_int(name + "_count")) * animal.of(k);
    }
    gold -= (now.get_int("Feed_bust_count") - start.get_int("Feed_bust_count")) / 5 * boosters.Feed_bust_price;
    gold -= (now.get_int("Time_bust_count") - start.get_int("Time_bust_count")) * boosters.Time_bust_price;
    gold += 50LL * (now.get_int("REWARD") - start.get_int("REWARD"));
    return static_cast<int>(gold);
}

}  // namespace

// A night of shopping from a farm on its fourth night, killed before each commit in turn and at
// random moments: whatever survives, the gold matches what the store says was bought and granted.
TEST(KilledWhileSaving, ANightOfShoppingIsWholeAfterAKillAtAnyCommit) {
    namespace fs = std::filesystem;
    testing_support::TempFolder folder("pasturine-kill-night");
    ASSERT_TRUE(folder.ok());
    const fs::path& dir = folder.path();
    const auto night = testing_support::app_script("kill_night");
    // The farm before the night: made once, copied for every run.
    const fs::path seeded = dir / "seeded";
    fs::create_directories(seeded);
    {
        auto opening = engine::open_preference_store(seeded);
        ASSERT_TRUE(opening.persistent()) << opening.message;
        opening.store->set_ints(night.store);
    }
    auto start_store = engine::open_preference_store(seeded);
    ASSERT_TRUE(start_store.persistent());
    const std::map<std::string, int> start_values = start_store.store->all();
    start_store.store.reset();
    engine::MemoryPreferenceStore start{start_values};

    auto run = [&](int round, int kill_before_commit, int kill_after_ms) {
        fs::path data = dir / ("round-" + std::to_string(round));
        fs::remove_all(data);
        fs::copy(seeded, data);
        const std::string at = std::to_string(kill_before_commit);
        setenv("PASTURINE_KILL_BEFORE_COMMIT", at.c_str(), 1);
        pid_t pid = testing_support::start_program(
            {"--headless", "--seed", night.seed, "--data-dir", data.string(), "--script", night.file.string()},
            dir);
        unsetenv("PASTURINE_KILL_BEFORE_COMMIT");
        EXPECT_GT(pid, 0);
        if (kill_after_ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kill_after_ms));
            ::kill(pid, SIGKILL);
        }
        int status = wait_for(pid);
        auto opening = engine::open_preference_store(data);
        EXPECT_EQ(opening.status, engine::PreferenceStoreStatus::opened) << "round " << round << ": " << opening.message;
        EXPECT_EQ(opening.store->get_int("Gold"), expected_gold(start, *opening.store))
            << "round " << round << " (killed before commit " << kill_before_commit << ")";
        fs::remove_all(data);
        return status;
    };

    // Before each commit in turn, until the night runs to its end.
    int commits = 0;
    for (int n = 1; n < 200; ++n) {
        int status = run(n, n, 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the script itself must pass";
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        commits = n;
    }
    EXPECT_GT(commits, 10) << "the night should make many commits";

    // And at random moments (PASTURINE_RANDOM_KILLS raises the count for a longer trial).
    int rounds = 20;
    if (const char* v = std::getenv("PASTURINE_RANDOM_KILLS")) rounds = std::atoi(v);
    engine::Random rng(7);
    for (int r = 0; r < rounds; ++r) run(1000 + r, 0, rng.range(5, 405));
}


TEST(KilledWhileSaving, TheStoreAlwaysOpensAndEveryPurchaseIsWholeOrAbsent) {
    namespace fs = std::filesystem;
    testing_support::TempFolder folder("pasturine-kill");
    ASSERT_TRUE(folder.ok());
    const fs::path& dir = folder.path();
    const auto buy = testing_support::app_script("kill_buy");  // as many feed packs as the run lasts for
    const int start_gold = 10'000'000;
    const int price = content::booster_prices().Feed_bust_price;
    engine::Random rng(42);
    int rounds_that_saved = 0;
    for (int round = 0; round < 12; ++round) {
        std::vector<std::string> args = {"--headless", "--seed", buy.seed, "--data-dir", dir.string(),
                                         "--script", buy.file.string()};
        if (round == 0) {
            for (const auto& [key, value] : buy.store) {
                args.push_back("--pref");
                args.push_back(key + "=" + std::to_string(value));
            }
        }
        pid_t pid = testing_support::start_program(args, dir);
        ASSERT_GT(pid, 0);
        // Long enough for a slow machine (or a sanitizer build) to reach its first purchases.
        std::this_thread::sleep_for(std::chrono::milliseconds(rng.range(150, 1501)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        auto opening = engine::open_preference_store(dir);
        ASSERT_EQ(opening.status, engine::PreferenceStoreStatus::opened) << "round " << round << ": " << opening.message;
        auto& store = *opening.store;
        int gold = store.get_int("Gold", start_gold);
        int feed = store.get_int("Feed_bust_count", 0);
        // Each purchase takes the price and gives five uses, in one write.
        EXPECT_EQ(start_gold - gold, feed / 5 * price) << "round " << round;
        EXPECT_EQ(feed % 5, 0) << "round " << round;
        if (feed > 0) ++rounds_that_saved;
    }
    EXPECT_GT(rounds_that_saved, 0) << "the program never got to save; the test proved nothing";
}
