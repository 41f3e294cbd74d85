// A recorded session replays to the same farm: recordings made with the mouse and with touches,
// one cut off by a kill, and the starts a replay must refuse. (Recordings of drawn runs are in
// render_window_record_test.cpp.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/recording.h"
#include "app/scenario.h"
#include "platform/files.h"
#include "support/program_run.h"
#include "support/recording_check.h"

namespace {

namespace fs = std::filesystem;
using testing_support::expect_same_farm;
using testing_support::played_lines;
using testing_support::read_json;
using testing_support::run_program;
using testing_support::TempFolder;

std::string scenario(const std::string& name) { return std::string(PASTURINE_SCENARIO_DIR) + "/" + name + ".pst"; }

struct RecordedRun {
    const char* what;
    std::vector<std::string> args;  ///< how the session is played, besides its data folder and recording
};

class RecordedSession : public ::testing::TestWithParam<RecordedRun> {};

// Recorded while a script plays it, replayed from the recording alone (its own start, in a folder
// of its own): the same farm at the end, and the same frames with the same input in each.
TEST_P(RecordedSession, ReplaysToTheSameFarm) {
    TempFolder folder("pasturine-record");
    ASSERT_TRUE(folder.ok());
    const fs::path rec = folder.path() / "session.pst", again = folder.path() / "again.pst";
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--data-dir", (folder.path() / "d").string(), "--fresh-data", "--record", rec.string()});
    auto run = run_program(args, folder.path());
    ASSERT_EQ(run.status, 0) << run.errors;

    auto replay = run_program({"--headless", "--script", rec.string(), "--record", again.string()}, folder.path());
    ASSERT_EQ(replay.status, 0) << replay.errors;
    EXPECT_EQ(replay.errors.find("may not end as the session did"), std::string::npos) << replay.errors;
    expect_same_farm(read_json(rec.string() + ".json"), read_json(again.string() + ".json"));
    EXPECT_EQ(played_lines(engine::read_file(rec)), played_lines(engine::read_file(again)));
}

INSTANTIATE_TEST_SUITE_P(
    MouseAndTouch, RecordedSession,
    ::testing::Values(
        RecordedRun{"mouse", {"--headless", "--seed", "7", "--size", "390x844", "--pref", "Chicken_count=2", "--pref",
                              "Chicken_paddock=1", "--script", scenario("first_day")}},
        RecordedRun{"touch", {"--headless", "--seed", "11", "--size", "720x1280", "--touch", "--pref",
                              "Chicken_count=2", "--pref", "Chicken_paddock=1", "--script", scenario("first_day_touch")}}),
    [](const auto& info) { return std::string(info.param.what); });

// A session killed while it is recorded: its recording replays every whole frame it kept, with
// the same input, and stops where it was cut.
TEST(RecordedSessionKilled, ReplaysUpToItsLastWholeFrame) {
    TempFolder folder("pasturine-record-kill");
    ASSERT_TRUE(folder.ok());
    const fs::path rec = folder.path() / "cut.pst", again = folder.path() / "again.pst";
    const fs::path script = folder.path() / "long.pst";
    engine::write_file_atomic(script, "wait 3.5\npress StartDayButton\nwait 600\n");
    pid_t pid = testing_support::start_program({"--headless", "--seed", "3", "--pref", "Chicken_count=2", "--pref",
                                                "Chicken_paddock=1", "--data-dir", (folder.path() / "d").string(),
                                                "--fresh-data", "--script", script.string(), "--record", rec.string()},
                                               folder.path());
    ASSERT_GT(pid, 0);
    // Killed once the day is under way, wherever the writing is.
    for (int i = 0; i < 3000; ++i) {
        std::error_code ec;
        if (fs::file_size(rec, ec) > 60000 && !ec) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the session ended before it was killed";
    const std::string cut = engine::read_file(rec);
    ASSERT_GT(testing_support::recorded_frames(cut), 300u);

    auto replay = run_program({"--headless", "--script", rec.string(), "--record", again.string()}, folder.path());
    ASSERT_EQ(replay.status, 0) << replay.errors;
    EXPECT_EQ(played_lines(cut), played_lines(engine::read_file(again)));
}

// A recording whose start cannot be rebuilt is refused with the reason, before anything plays.
TEST(RecordedStart, AStartThatCannotBeRebuiltIsRefusedWithTheReason) {
    struct Case {
        const char* header;
        const char* reason;
    };
    const Case cases[] = {
        {"recording 0.1+x\nstart seed 5\nstep 0.1\n", "not complete before the play"},
        {"recording 0.1+x\nstart seed 5\n", "ends inside its start"},
        {"recording 0.1+x\nstart seed five\nstart end\n", "values are wrong"},
        {"recording 0.1+x\nstart size 100 100\nstart end\n", "values are wrong"},
        {"recording 0.1+x\nstart file ../prefs.db 3 0000000000000000\nstart end\n", "no file of the board"},
        {"recording 0.1+x\nstart file SavedObjects 3 0000000000000000\nstart bytes YWJj\nstart end\n", "match its check"},
        {"recording 0.1+x\nstart file SavedObjects 9 0000000000000000\nstart bytes YWJj\nstart end\n", "cut short"},
        {"recording 0.1+x\nstart file SavedObjects 3 0000000000000000\nstart bytes YW!j\nstart end\n", "damaged"},
        {"recording 0.1+x\nstart unrebuildable the board could not be read\nstart end\n", "the board could not be read"},
    };
    for (const Case& c : cases) {
        std::string why;
        auto lines = app::parse_scenario(c.header, why);
        ASSERT_TRUE(lines) << c.header << why;
        app::RecordedStart s;
        ASSERT_TRUE(app::read_recorded_start(*lines, s));
        EXPECT_NE(s.unrebuildable.find(c.reason), std::string::npos) << c.header << "\n gave: " << s.unrebuildable;
    }

    // The program says so and plays nothing (a replay's own folder is made only after the check).
    TempFolder folder("pasturine-record-refused");
    ASSERT_TRUE(folder.ok());
    const fs::path rec = folder.path() / "bad.pst";
    engine::write_file_atomic(rec, std::string(cases[6].header) + "step 0.1\n");
    auto run = run_program({"--headless", "--script", rec.string(), "--record", (folder.path() / "r.pst").string()},
                           folder.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("cannot be rebuilt, so it is not replayed: line 4: the board file SavedObjects is cut short"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(folder.path() / "r.pst"));
}

// A recording of another build still replays, and says that its end may differ.
TEST(RecordedStart, ARecordingOfAnotherBuildSaysSo) {
    TempFolder folder("pasturine-record-build");
    ASSERT_TRUE(folder.ok());
    const fs::path rec = folder.path() / "other.pst";
    engine::write_file_atomic(rec, "recording 0.0+0123456789abcdef\nstart seed 1\nstart size 390 844\nstart touch 0\n"
                                   "start end\nstep 0.016666668\nstep 0.016666668\n");
    auto run = run_program({"--headless", "--script", rec.string()}, folder.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("was recorded by build 0.0+0123456789abcdef and this is build " + app::program_build() +
                              ": the replay may not end as the session did"),
              std::string::npos)
        << run.errors;
}

// A recording is bounded: past its limit the file says it stops, and holds whole frames only.
TEST(RecordingFile, StopsAtItsBoundWithWholeFrames) {
    TempFolder folder("pasturine-record-bound");
    ASSERT_TRUE(folder.ok());
    const fs::path file = folder.path() / "r.pst";
    {
        app::Recording r(2000);
        std::string why;
        ASSERT_TRUE(r.add_file(file, why)) << why;
        app::RecordedStart start;
        start.build = "a test";
        r.begin(start);
        for (int i = 0; i < 500; ++i) {
            r.input(engine::InputFeed{engine::InputFeed::Kind::MouseMove, {float(i), 2.5f}, 0, 0.f});
            r.step(1.f / 60.f);
        }
    }
    const std::string text = engine::read_file(file);
    EXPECT_LE(text.size(), 2000u);
    EXPECT_NE(text.find("# the recording stops here"), std::string::npos);
    std::string why;
    auto lines = app::parse_scenario(text, why);
    ASSERT_TRUE(lines) << why;
    EXPECT_EQ(lines->back().command, "step");
}

}  // namespace
