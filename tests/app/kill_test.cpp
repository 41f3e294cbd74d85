// The saved progress survives the program being killed at any moment while it saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "content/economy.h"
#include "platform/prefs_sqlite.h"
#include "platform/random.h"
#include "support/program_run.h"

TEST(KilledWhileSaving, TheStoreAlwaysOpensAndEveryPurchaseIsWholeOrAbsent) {
    namespace fs = std::filesystem;
    testing_support::TempFolder folder("pasturine-kill");
    ASSERT_TRUE(folder.ok());
    const fs::path& dir = folder.path();
    fs::path script = dir / "buy.pst";
    {
        std::ofstream out(script);
        out << "wait 0.5\npress ShopButton\n";
        for (int i = 0; i < 2000; ++i) out << "press BuyFeedButton\n";
    }
    const int start_gold = 10'000'000;
    const int price = content::booster_prices().Feed_bust_price;
    engine::Random rng(42);
    int rounds_that_saved = 0;
    for (int round = 0; round < 12; ++round) {
        std::vector<std::string> args = {"--headless", "--seed", "3", "--data-dir", dir.string(),
                                         "--script", script.string()};
        if (round == 0) {
            for (const char* p : {"Gold=10000000", "Day=3"}) {
                args.push_back("--pref");
                args.push_back(p);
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
