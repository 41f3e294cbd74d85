// Recordings of drawn runs. Offscreen, the art, its lamps and the text's true widths change nothing
// of the farm. The real window, played by real pointer events on a virtual X display: its
// session's recording replays headless to the farm the window had at its end, and a crash leaves
// a recording that meets the same error (these are skipped where there is no Xvfb or no X test
// extension).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/recording.h"
#include "platform/files.h"
#include "platform/math.h"
#include "support/program_run.h"
#include "support/recording_check.h"
#include "support/x_display.h"

namespace {

namespace fs = std::filesystem;
using testing_support::expect_same_farm;
using testing_support::read_json;
using testing_support::run_program;
using testing_support::TempFolder;
using testing_support::VirtualDisplay;

constexpr int kWidth = 390, kHeight = 844;

std::string text_of(const fs::path& file) {
    try {
        return engine::read_file(file);
    } catch (const engine::FileError&) {
        return "";
    }
}

/// Waits until the recording being written holds `text`; whether it came within `seconds`.
bool wait_for_text(const fs::path& file, const std::string& text, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (text_of(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

/// Where each press of a recording went down, in the game's pixels (origin bottom left).
std::vector<engine::Vec2> press_points(const std::string& recording) {
    std::vector<engine::Vec2> points;
    engine::Vec2 at{0.f};
    std::istringstream in(recording);
    for (std::string line; std::getline(in, line);) {
        float x = 0.f, y = 0.f;
        if (std::sscanf(line.c_str(), "input mouse-move %f %f", &x, &y) == 2) at = {x, y};
        if (line == "input mouse-press 0") points.push_back(at);
    }
    return points;
}

/// A night and a day of a new game, played as the window will be: the controls' places come
/// from this headless run at the window's size.
constexpr const char* kNightAndDay =
    "wait 3.5\n"
    "press StartGameOK\n"
    "tap-object ChickenBuyPaddockTap\n"
    "tap-object ChickenBuyAnimalTap\n"
    "tap-object ChickenBuyAnimalTap\n"
    "press StartDayButton\n"
    "wait 4\n"
    "press FirstDayOK\n"
    "press FirstDayOK\n"
    "press FirstDayOK\n"
    "wait 80\n"
    "press FirstDayEndContinue\n"
    "wait 2\n"
    "press FinishContinue\n"
    "wait 2\n"
    "press ResultContinue\n";

std::vector<engine::Vec2> control_places(const fs::path& folder) {
    const fs::path script = folder / "aim.pst", rec = folder / "aim-rec.pst";
    engine::write_file_atomic(script, kNightAndDay);
    auto run = run_program({"--headless", "--seed", "7", "--size", "390x844", "--data-dir",
                            (folder / "aim-data").string(), "--fresh-data", "--script", script.string(), "--record",
                            rec.string()},
                           folder);
    EXPECT_EQ(run.status, 0) << run.errors;
    return press_points(text_of(rec));
}

// Offscreen, with the art, the lamps and the text's true widths: none of it may move the farm, or
// take from the random stream the farm uses, or the headless replay would end elsewhere.
TEST(DrawnRecording, ReplaysHeadlessToTheSameFarm) {
    TempFolder folder("pasturine-record-drawn");
    ASSERT_TRUE(folder.ok());
    const fs::path dir = folder.path(), rec = dir / "drawn.pst", again = dir / "again.pst", script = dir / "play.pst";
    engine::write_file_atomic(script,
                              "wait 3.5\npress MergeButton\npress ProductButton_Chicken\npress ProductButton_Chicken\n"
                              "drag MergeCell1 MergeCell0\npress CloseMergeButton\npress StartDayButton\nwait 4\n"
                              "herd Chicken 40\nwait 3\n");
    auto run = run_program({"--seed", "7", "--size", "390x844", "--quality", "0", "--screenshot",
                            (dir / "end.png").string(), "--script", script.string(), "--pref", "Day=4", "--pref",
                            "Chicken_res=3", "--pref", "Chicken_count=3", "--pref", "Chicken_paddock=1",
                            "--data-dir", (dir / "d").string(), "--fresh-data", "--record", rec.string()},
                           dir);
    ASSERT_EQ(run.status, 0) << run.errors;
    auto replay = run_program({"--headless", "--script", rec.string(), "--record", again.string()}, dir);
    ASSERT_EQ(replay.status, 0) << replay.errors;
    const auto drawn = read_json(rec.string() + ".json");
    EXPECT_EQ(drawn["sun"]["lamps"].get<int>() > 0, true) << "the drawn run had no lamps to prove anything by";
    expect_same_farm(drawn, read_json(again.string() + ".json"));
    EXPECT_EQ(testing_support::played_lines(text_of(rec)), testing_support::played_lines(text_of(again)));
}

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!display_.ok()) GTEST_SKIP() << display_.why();
        ASSERT_TRUE(folder_.ok());
        setenv("DISPLAY", display_.name().c_str(), 1);
    }
    /// Clicks the game's pixel `p` of window `w`.
    void click(const VirtualDisplay::Placed& w, engine::Vec2 p) {
        display_.click(w.x + int(p.x), w.y + w.height - int(p.y));
    }

    VirtualDisplay display_{1280, 1024};
    TempFolder folder_{"pasturine-window-record"};
};

// A new game's first night and day in a real window, by clicks, drags on the field and a
// resize: replayed headless, the recording ends in the farm the window ended in. Its second day,
// recorded headless from the farm the window left, replays to the same farm too.
TEST_F(RealWindow, ANewGamesFirstTwoDaysReplayToTheSameFarm) {
    const fs::path dir = folder_.path(), data = dir / "data", rec = dir / "window.pst";
    const auto places = control_places(dir);
    ASSERT_EQ(places.size(), 11u);
    pid_t pid = testing_support::start_program({"--seed", "7", "--size", "390x844", "--quality", "0", "--data-dir",
                                                data.string(), "--fresh-data", "--record", rec.string()},
                                               dir);
    ASSERT_GT(pid, 0);
    auto window = display_.find_window(kWidth, kHeight);
    ASSERT_TRUE(window) << "the game's window did not open";
    const auto& w = *window;
    ASSERT_TRUE(wait_for_text(rec, "day 0, InMenu", 90)) << text_of(dir / "stderr");
    VirtualDisplay::pause(1.5);
    for (int i = 0; i < 5; ++i) {
        click(w, places[std::size_t(i)]);
        VirtualDisplay::pause(0.8);
    }
    ASSERT_TRUE(wait_for_text(rec, "day 0, Ingame", 10));
    VirtualDisplay::pause(4);
    for (int i = 5; i < 8; ++i) {
        click(w, places[std::size_t(i)]);
        VirtualDisplay::pause(0.7);
    }
    // Drags across the field, and the window made larger a while and back.
    display_.drag(w.x + 120, w.y + 420, w.x + 260, w.y + 500);
    display_.drag(w.x + 260, w.y + 380, w.x + 140, w.y + 300);
    display_.resize(w, kWidth + 60, kHeight + 40);
    VirtualDisplay::pause(1.5);
    display_.resize(w, kWidth, kHeight);
    ASSERT_TRUE(wait_for_text(rec, "day 1, Finish", 150));
    VirtualDisplay::pause(1.5);
    for (int i = 8; i < 11; ++i) {
        click(w, places[std::size_t(i)]);
        VirtualDisplay::pause(2);
    }
    ASSERT_TRUE(wait_for_text(rec, "day 1, InMenu", 10));
    VirtualDisplay::pause(1);
    kill(pid, SIGTERM);  // closes the window as its close button does
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text_of(dir / "stderr");
    const std::string recorded = text_of(rec);
    EXPECT_NE(recorded.find("window resize 450 884"), std::string::npos);
    EXPECT_NE(recorded.find("window quit"), std::string::npos);
    // The window's stream in the data folder holds the same session.
    EXPECT_EQ(testing_support::played_lines(text_of(data / app::CrashKeeper::kStreamName)),
              testing_support::played_lines(recorded));

    const fs::path again = dir / "again.pst";
    auto replay = run_program({"--headless", "--script", rec.string(), "--record", again.string()}, dir);
    ASSERT_EQ(replay.status, 0) << replay.errors;
    const auto window_end = read_json(rec.string() + ".json");
    EXPECT_EQ(window_end["day"], 1);
    EXPECT_EQ(window_end["counts"]["Chicken"], 2);
    expect_same_farm(window_end, read_json(again.string() + ".json"));

    const fs::path day2 = dir / "day2.pst", day2_rec = dir / "day2-rec.pst", day2_again = dir / "day2-again.pst";
    engine::write_file_atomic(day2, "wait 3.5\npress StartDayButton\nwait 4\nherd Chicken 60\nwait 6\n");
    auto second = run_program({"--headless", "--seed", "8", "--data-dir", data.string(), "--script", day2.string(),
                               "--record", day2_rec.string()},
                              dir);
    ASSERT_EQ(second.status, 0) << second.errors;
    auto second_replay = run_program({"--headless", "--script", day2_rec.string(), "--record", day2_again.string()}, dir);
    ASSERT_EQ(second_replay.status, 0) << second_replay.errors;
    // Its start is the window's end, rebuilt from the header alone.
    EXPECT_NE(text_of(day2_rec).find("\nstart pref Day 1\n"), std::string::npos);
    const auto second_end = read_json(day2_rec.string() + ".json");
    EXPECT_NE(second_end["state"], "InMenu");
    expect_same_farm(second_end, read_json(day2_again.string() + ".json"));
}

// A forced internal error in a window: the data folder keeps the session's recording as a crash
// file beside the snapshot (the last five of them), stderr says where, and the recording replayed
// headless meets the same error.
TEST_F(RealWindow, AnInternalErrorLeavesARecordingThatMeetsTheSameError) {
    const fs::path dir = folder_.path(), data = dir / "data";
    fs::create_directories(data);
    for (int i = 0; i < 6; ++i) {
        engine::write_file_atomic(data / ("crash-20200101-00000" + std::to_string(i) + ".pst"), "# old\n");
        engine::write_file_atomic(data / ("crash-20200101-00000" + std::to_string(i) + ".json"), "{}\n");
    }
    const fs::path script = dir / "presses.pst";
    engine::write_file_atomic(script, "wait 3.5\npress StartGameOK\ntap-object ChickenBuyPaddockTap\n"
                                      "tap-object ChickenBuyAnimalTap\nwait 1\n");
    setenv("PASTURINE_FAIL_ON_PRESS", "3", 1);
    auto run = run_program({"--seed", "7", "--size", "390x844", "--quality", "0", "--data-dir", data.string(),
                            "--fresh-data", "--script", script.string()},
                           dir);
    ASSERT_EQ(run.status, 3) << run.errors;
    const std::string marker = "the session's recording is kept in ";
    auto at = run.errors.find(marker);
    ASSERT_NE(at, std::string::npos) << run.errors;
    const fs::path kept = run.errors.substr(at + marker.size(), run.errors.find(' ', at + marker.size()) - at - marker.size());
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(fs::path(kept).replace_extension(".json")));
    std::vector<std::string> crashes;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().extension() == ".pst" && e.path().filename().string().rfind("crash-", 0) == 0)
            crashes.push_back(e.path().filename().string());
    EXPECT_EQ(crashes.size(), 5u);
    EXPECT_FALSE(fs::exists(data / "crash-20200101-000000.pst"));
    EXPECT_FALSE(fs::exists(data / "crash-20200101-000001.json"));

    auto replay = run_program({"--headless", "--script", kept.string()}, dir);
    unsetenv("PASTURINE_FAIL_ON_PRESS");
    EXPECT_EQ(replay.status, 3) << replay.errors;
    EXPECT_NE(replay.errors.find("a fault forced for the tests at press 3"), std::string::npos) << replay.errors;
}

// A fatal signal in a window: the handler can only close and rename the stream (nothing else is
// safe there), and the crash file it leaves replays the frames up to the one that crashed.
TEST_F(RealWindow, AFatalSignalLeavesTheStreamAsACrashRecording) {
    const fs::path dir = folder_.path(), data = dir / "data";
    const fs::path script = dir / "presses.pst";
    engine::write_file_atomic(script, "wait 3.5\npress StartGameOK\ntap-object ChickenBuyPaddockTap\nwait 1\n");
    setenv("PASTURINE_SIGNAL_ON_PRESS", "2", 1);
    pid_t pid = testing_support::start_program({"--seed", "7", "--size", "390x844", "--quality", "0", "--data-dir",
                                                data.string(), "--fresh-data", "--script", script.string()},
                                               dir);
    unsetenv("PASTURINE_SIGNAL_ON_PRESS");
    ASSERT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << text_of(dir / "stderr");
    const std::string errors = text_of(dir / "stderr");
    const std::string marker = "its recording is kept in ";
    auto at = errors.find(marker);
    ASSERT_NE(at, std::string::npos) << errors;
    const fs::path kept = errors.substr(at + marker.size(), errors.find('\n', at) - at - marker.size());
    EXPECT_FALSE(fs::exists(data / app::CrashKeeper::kStreamName));
    const std::string crash = text_of(kept);
    ASSERT_FALSE(crash.empty()) << kept;
    // Nothing but the frames: the handler adds no word of its own.
    EXPECT_EQ(crash.find("internal error"), std::string::npos);
    auto replay = run_program({"--headless", "--script", kept.string(), "--record", (dir / "again.pst").string()}, dir);
    EXPECT_EQ(replay.status, 0) << replay.errors;
    EXPECT_EQ(testing_support::played_lines(crash), testing_support::played_lines(text_of(dir / "again.pst")));
}

}  // namespace
