// The saved progress survives the program being killed at any moment while it saves.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "content/economy.h"
#include "platform/prefs_sqlite.h"

extern char** environ;

namespace {

pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

TEST(KilledWhileSaving, TheStoreAlwaysOpensAndEveryPurchaseIsWholeOrAbsent) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("pasturine-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path script = dir / "buy.pst";
    {
        std::ofstream out(script);
        out << "wait 0.5\npress ShopButton\n";
        for (int i = 0; i < 2000; ++i) out << "press BuyFeedButton\n";
    }
    const int start_gold = 10'000'000;
    const int price = content::booster_prices().Feed_bust_price;
    std::mt19937 rng(42);
    // Long enough for a slow machine (or a sanitizer build) to reach its first purchases.
    std::uniform_int_distribution<int> delay_ms(150, 1500);
    int rounds_that_saved = 0;
    for (int round = 0; round < 12; ++round) {
        std::vector<std::string> args = {PASTURINE_BINARY, "--headless", "--seed", "3", "--data-dir", dir.string(),
                                         "--script", script.string()};
        if (round == 0) {
            for (const char* p : {"Gold=10000000", "Day=3"}) {
                args.push_back("--pref");
                args.push_back(p);
            }
        }
        pid_t pid = spawn(args);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(rng)));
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
    fs::remove_all(dir);
}
