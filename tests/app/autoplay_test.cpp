// The game's own player brings a new farm through its first three nights, and the lines it writes
// hold together: one a night in order, the board emptied each night, gold only gained by selling
// before the purchases, and no day used past its length and the clocks added to it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "content/economy.h"
#include "platform/files.h"
#include "support/program_run.h"

namespace {

using testing_support::run_program;
using testing_support::TempFolder;

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) out.push_back(f);
    return out;
}

TEST(Autoplay, ThreeNightsOfANewFarmHoldTogether) {
    TempFolder folder("autoplay");
    ASSERT_TRUE(folder.ok());
    auto run = run_program({"--headless", "--seed", "7", "--data-dir", (folder.path() / "data").string(),
                            "--fresh-data", "--autoplay", "3"},
                           folder.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::istringstream csv(engine::read_file(folder.path() / "stdout"));
    std::string header;
    std::getline(csv, header);
    ASSERT_EQ(header, app::autoplay_csv_header());
    const std::vector<std::string> names = fields(header);
    const int clock = content::farm_numbers().time_booster_seconds;

    int day = 0, first_animals = 0, animals = 0;
    for (std::string text; std::getline(csv, text);) {
        const std::vector<std::string> f = fields(text);
        ASSERT_EQ(f.size(), names.size()) << text;
        auto at = [&](const char* name) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == name) return std::stod(f[i]);
            ADD_FAILURE() << "no column " << name;
            return 0.0;
        };
        SCOPED_TRACE(text);
        EXPECT_EQ(at("day"), ++day);
        EXPECT_GE(at("kinds"), 1);
        EXPECT_LE(at("kinds"), 8);
        EXPECT_GE(at("animals"), at("kinds"));
        EXPECT_LE(at("animals"), 10 * at("kinds"));
        EXPECT_GE(at("lost"), 0);
        EXPECT_GT(at("seconds_used"), 0);
        EXPECT_LE(at("seconds_used"), at("day_length") + clock * at("boosters_used") + 1.0);
        // The night's board starts empty and is sold out: every product placed either merged
        // into another or was sold.
        EXPECT_EQ(at("products"), at("merges") + at("sales"));
        EXPECT_GE(at("gold_after_selling"), at("gold_start"));
        if (at("sales") == 0) {
            EXPECT_EQ(at("gold_after_selling"), at("gold_start"));
        }
        // The kinds' own columns, between the boosters and the memory, add up to the animals.
        double per_kind = 0;
        for (std::size_t i = 13; i + 1 < names.size(); ++i) per_kind += std::stod(f[i]);
        EXPECT_EQ(per_kind, at("animals"));
        animals = static_cast<int>(at("animals"));
        if (day == 1) first_animals = animals;
    }
    EXPECT_EQ(day, 3);
    // The player buys: the farm has grown by the third night.
    EXPECT_GT(animals, first_animals);
}

}  // namespace
