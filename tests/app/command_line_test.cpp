// The command line and the script language: what is refused, with which message, and that a
// refused run leaves the saved game as it was; scripts aim only where a player could reach, and
// the snapshot they write is valid JSON whatever bytes the farm's names hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/scenario.h"
#include "app/snapshot.h"
#include "platform/json.h"
#include "platform/prefs_sqlite.h"
#include "support/program_run.h"



namespace fs = std::filesystem;

namespace {

// Builds an argument list as a started program gets it, with a name in the first place. The name
// goes in before the pointers are collected, because inserting moves the strings they point into.
// `args` is this function's own copy, so the pointers hold through the call.
std::optional<app::Options> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "pasturine");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::parse_options(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

// The cases sit on the edges of 64 bits: 9223372036854775808 is one more than a signed number can
// hold, 18446744073709551615 is the largest unsigned one, and the next number up must be refused.
// "-1" has a case of its own because the C library's unsigned conversions accept a minus sign and
// wrap it round to the largest value.
TEST(CommandLine, SeedsCoverTheWholeUnsignedRangeAndNothingElse) {
    struct Case {
        const char* seed;
        bool ok;
        std::uint64_t value;
    } cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"9223372036854775808", true, 9223372036854775808ull},
        {"18446744073709551615", true, 18446744073709551615ull},
        {"18446744073709551616", false, 0},
        {"-1", false, 0},
        {"1.5", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        std::string error;
        auto o = parse({"--seed", c.seed}, error);
        // A mismatch ends the test here, so `o` is read below only when it holds a value.
        ASSERT_EQ(o.has_value(), c.ok) << error;
        if (c.ok) {
            EXPECT_TRUE(o->seed_given);
            EXPECT_EQ(o->seed, c.value);
        } else {
            EXPECT_NE(error.find("--seed"), std::string::npos) << error;
        }
    }
}

// The refusal has to speak of the name that was given, so the message must say "empty" and must
// not mention HOME.
TEST(CommandLine, AnEmptyDataFolderNameIsRefusedAsEmpty) {
    std::string error;
    EXPECT_FALSE(parse({"--data-dir", ""}, error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
    EXPECT_EQ(error.find("HOME"), std::string::npos) << error;
}

// The limit of 360 holds for each side by itself. 359x640 and 640x359 each miss it by one on one
// side while covering more area than the accepted 360x360, so checking one side alone, or the
// area, would let a wrong size through.
TEST(CommandLine, ScreensSmallerThanTheGameSupportsAreRefused) {
    struct Case {
        const char* size;
        bool ok;
    } cases[] = {{"360x360", true}, {"390x844", true}, {"844x390", true}, {"359x640", false},
                 {"640x359", false}, {"320x240", false}, {"0x0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string error;
        auto o = parse({"--size", c.size}, error);
        ASSERT_EQ(o.has_value(), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find("--size"), std::string::npos) << error;
        }
    }
}

TEST(ScriptCheck, NumbersOutOfTheirRangeAreRefusedWithTheirLine) {
    struct Case {
        const char* line;
        const char* says;  ///< part of the message; null: the line is accepted
    } cases[] = {
        {"tap 1e9 1e9", "\"1e9\" is out of range"},
        {"tap 1e999 10", "\"1e999\" is out of range"},
        {"tap ten 10", "\"ten\" is not a number"},
        {"tap nan 10", "\"nan\" is not a number"},
        {"tap -40 900", nullptr},
        {"wait -5", "\"-5\" is out of range"},
        {"wait 1e7", "\"1e7\" is out of range"},
        {"wait 3601", "\"3601\" is out of range"},
        {"wait 3600", nullptr},
        {"wait 0", nullptr},
        {"wait 0.25", nullptr},
        {"frames -1", "\"-1\" is out of range"},
        {"frames 2.5", "\"2.5\" is not a whole number"},
        {"frames 216001", "\"216001\" is out of range"},
        {"frames 60", nullptr},
        {"herd Chicken 1e7", "\"1e7\" is out of range"},
        {"herd Chicken 30", nullptr},
        {"mouse-down 3 10 10", "\"3\" is out of range"},
        {"mouse-up 1", nullptr},
        {"touch-down -1 10 10", "\"-1\" is out of range"},
        {"touch-up 0.5", "\"0.5\" is not a whole number"},
        {"scroll -2", nullptr},
        {"expect gold == 1e999", "out of range"},
        {"expect counts == [1, 1e999]", "out of range"},
        {"expect gold == 75", nullptr},
        {"expect state == InMenu", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto lines = app::parse_scenario(std::string("wait 1\n\n") + c.line + "\n", error);
        if (!c.says) {
            EXPECT_TRUE(lines) << error;
            continue;
        }
        ASSERT_FALSE(lines);
        // Searching backwards from position 0 can match only at the very start, so this asks for
        // the line number as a prefix and not just somewhere in the message.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Kind names are matched with their capitals, so "Chicken" passes and "chicken" does not. The
// number after the kind must be whole and not negative. Whether the farm has that many animals
// cannot be known while parsing; that refusal comes during a run, as in the "Chicken 2" case
// further down.
TEST(ScriptCheck, AnimalKindsAreCheckedBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* says;  ///< part of the message; null: the line is accepted
    } cases[] = {
        {"tap-animal Chicken 1", nullptr},
        {"drag-to-animal FeedChickenButton Cow 0", nullptr},
        {"tap-animal Dragon 0", "no animal kind is named \"Dragon\""},
        {"drag-to-animal FeedChickenButton chicken 0", "no animal kind is named \"chicken\""},
        {"tap-animal Chicken 1.5", "\"1.5\" is not a whole number"},
        {"tap-animal Chicken -1", "\"-1\" is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto lines = app::parse_scenario(std::string("wait 1\n") + c.line + "\n", error);
        if (!c.says) {
            EXPECT_TRUE(lines) << error;
            continue;
        }
        ASSERT_FALSE(lines);
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// `r` is U+FFFD, the replacement character, in UTF-8. One stands for each rejected byte, not for
// each broken sequence: the three bytes ED A0 80, which would decode to the surrogate U+D800, give
// three. F4 90 80 80 would be U+110000, one past the last code point, and gives four. In E2 82 z
// the two bytes of the unfinished character are replaced, but the z that cuts it short is kept.
TEST(Snapshot, TextThatIsNotUtf8ReadsAsReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"plain", "Egg Pair", "Egg Pair"},
        {"two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x91",
         "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x91"},
        {"a stray byte", "Eg\xFFg", "Eg" + r + "g"},
        {"a lone continuation", "\x80x", r + "x"},
        {"an overlong slash", "\xC0\xAF", r + r},
        {"an overlong three-byte form", "\xE0\x80\xAF", r + r + r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"cut short at the end", "ab\xE2\x82", "ab" + r + r},
        {"cut short by a plain byte", "\xE2\x82z", r + r + "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::json::valid_utf8(c.in), c.out);
    }
}

namespace {

// Runs the real program without a window inside a temporary folder, so that its exit status,
// messages and files can be checked. Each test gets a new fixture and so a new folder, but runs
// within one test share `data` unless they name another folder.
class Program : public ::testing::Test {
  protected:
    // A fatal failure during set-up keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(folder.ok()); }

    // The running number keeps several scripts of one test apart. The unnamed stream closes at the
    // end of its statement, so the text is in the file before the program is started on it.
    fs::path script(const std::string& text) {
        fs::path file = folder.path() / ("script-" + std::to_string(scripts++) + ".pst");
        std::ofstream(file) << text;
        return file;
    }
    testing_support::ProgramRun run(std::vector<std::string> args) {
        args.insert(args.begin(), "--headless");
        return testing_support::run_program(args, folder.path());
    }

    testing_support::TempFolder folder{"pasturine-program"};
    // Built from `folder`, so it has to be declared after it. This is only a path; the fixture
    // does not create the folder.
    fs::path data = folder.path() / "data";
    int scripts = 0;
};

}  // namespace

// All the refused runs share one data folder and each offers Gold=999, so a store written too
// early by one of them would still be found by the check that follows it.
TEST_F(Program, ARefusedScriptLeavesTheSavedGameAsItWas) {
    struct Case {
        const char* what;
        std::string script;  ///< empty: a script file that does not exist
        const char* says;
    } cases[] = {
        {"unknown command", "wait 1\njump 3\n", "line 2: unknown command"},
        {"negative wait", "wait -5\n", "line 1: \"-5\" is out of range"},
        {"value JSON cannot hold", "wait 1\nexpect gold == 1e999\n", "line 2: the value 1e999 is out of range"},
        {"missing file", "", "cannot read the script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = c.script.empty() ? folder.path() / "absent.pst" : script(c.script);
        auto r = run({"--data-dir", data.string(), "--pref", "Gold=999", "--script", file.string()});
        EXPECT_EQ(r.status, 2) << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
        EXPECT_FALSE(fs::exists(data / "prefs.db")) << "the store was written before the script was checked";
    }

    // The same values with a sound script reach the game.
    auto r = run({"--data-dir", data.string(), "--pref", "Gold=999", "--seed", "18446744073709551615", "--script",
                  script("wait 0.5\nexpect gold == 999\n").string()});
    EXPECT_EQ(r.status, 0) << r.errors;
    // The program has ended by now, so it no longer holds the store. The fallback of -1 makes a
    // missing value fail the comparison with 999.
    auto opening = engine::open_preference_store(data);
    EXPECT_EQ(opening.store->get_int("Gold", -1), 999);
}

// Here the refusals are seen from outside the process: the parser's message must reach the error
// output, and the status must be 2.
TEST_F(Program, MistakesOnTheCommandLineExitWithTwoAndSayWhat) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--data-dir", ""}, "empty"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "-3"}, "--seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
    }
}

TEST_F(Program, ScriptsRefuseToAimWhereAPlayerCouldNotReach) {
    // The night after the first day with two eggs: the merge board opens over the farm.
    const std::vector<std::string> night = {"--pref", "Day=1",           "--pref", "Chicken_res=2", "--pref",
                                            "Chicken_count=2", "--pref", "Chicken_paddock=1"};
    const std::string board =
        "wait 3.5\npress MergeButton\npress MergeIntroOK\npress ProductButton_Chicken\npress ProductButton_Chicken\n";
    // The second day after its shop walkthrough: the booster drawer is still slid away off the
    // screen's right edge.
    const std::vector<std::string> shopped = {"--pref", "Day=1", "--pref", "Chicken_paddock=1",
                                              "--pref", "Chicken_count=2", "--pref", "Gold=100"};
    const std::string day =
        "wait 3.5\npress RewardButton\npress RewardButton\npress ShopButton\npress BuyFeedButton\n"
        "press BuyTimeButton\npress CloseShopButton\npress StartDayButton\nwait 5\npress SecondDayOK\n";
    // The window size is part of a case. The merge board's close button must be reachable both in
    // 360x360, the smallest size the command line accepts, and on a tall screen. Animals are
    // numbered from 0, so with two chickens "Chicken 2" asks for a third.
    struct Case {
        const char* what;
        const char* size;
        std::vector<std::string> flags;
        std::string script;
        const char* says;  ///< part of the message; null: the script passes
    } cases[] = {
        {"a booster on the drawer slid off the screen", "360x360", shopped, day + "press TimeBoosterButton\n",
         "line 11: \"TimeBoosterButton\" lies outside the screen"},
        {"a feed dragged from that drawer", "390x844", shopped, day + "drag FeedChickenButton BoosterPanelButton\n",
         "line 11: \"FeedChickenButton\" lies outside the screen"},
        {"the merge board's close button on the smallest window", "360x360", night,
         board + "press CloseMergeButton\n", nullptr},
        {"the same close button on a tall phone", "390x844", night, board + "press CloseMergeButton\n", nullptr},
        {"a shop sign under the welcome", "1280x720", {}, "wait 3.5\ntap-object ChickenBuyPaddockTap\n",
         "line 2: \"ChickenBuyPaddockTap\" is covered by \"StartGamePanel\""},
        {"an animal under the merge board's welcome", "1280x720", night,
         "wait 3.5\npress MergeButton\ntap-animal Chicken 0\n", "line 3: Chicken 0 is covered by \"MergeIntroPanel\""},
        {"an animal the farm has not got", "1280x720", night, "wait 3.5\ntap-animal Chicken 2\n",
         "line 2: there is no Chicken 2: the farm has 2"},
    };
    // Gives each case a data folder of its own, so what one run saves cannot change the farm the
    // next one starts with.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--size", c.size, "--seed", "7", "--fresh-data", "--data-dir",
                                         (folder.path() / ("data-" + std::to_string(n++))).string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        args.insert(args.end(), {"--script", script(c.script).string()});
        auto r = run(args);
        EXPECT_EQ(r.status, c.says ? 2 : 0) << r.errors;
        if (c.says) {
            EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
        }
    }
}

TEST_F(Program, ALogLineWithBytesThatAreNotUtf8CanBeDumped) {
    // A data folder whose name is not UTF-8 (any bytes make a Linux file name) reaches the log
    // through the board's complaint about its damaged file, which names the file's path.
    const fs::path odd = folder.path() / "farm\xFF\xC3";
    fs::create_directories(odd);
    // The text is well-formed JSON, but its price is a word in quotes. The board has to complain
    // about it, since that complaint is what brings the path into the log.
    std::ofstream(odd / "SavedObjects") << "{\"Items\": [{\"name\": \"Egg\", \"price\": \"twenty\"}]}";
    auto r = run({"--data-dir", odd.string(), "--pref", "Day=3", "--pref", "Chicken_paddock=1", "--pref",
                  "Chicken_count=2", "--script",
                  script("wait 3.5\npress MergeButton\ndump snapshot.json\nexpect board.open == true\n").string()});
    ASSERT_EQ(r.status, 0) << r.errors;
    // The parser throws on strings that are not valid UTF-8, so getting past this line already
    // shows that the odd bytes did not reach the snapshot as they were.
    nlohmann::json snap = nlohmann::json::parse(engine::read_file(folder.path() / "snapshot.json"));
    bool quoted = false;
    // Looks for "farm" followed by one replacement character, the one that stands for the byte FF.
    // Any log line may hold it, so other messages can come before or after the complaint.
    for (const auto& line : snap["log"])
        quoted = quoted || line.get<std::string>().find("farm\xEF\xBF\xBD") != std::string::npos;
    EXPECT_TRUE(quoted) << snap["log"].dump();
}
