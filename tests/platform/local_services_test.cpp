// The services that stay on this machine, and objects that survive scene loads: starts counted in
// the data folder across runs, a damaged count set aside, a share put onto the clipboard (or
// only logged when there is none), and a kept object's timed sequence carried over intact.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_social.h"

namespace fs = std::filesystem;

namespace {

class LocalAnalyticsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "analytics-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    int clock = 0;
    engine::LocalAnalytics::Clock now = [this] { return "t" + std::to_string(++clock); };
};

TEST_F(LocalAnalyticsFile, CountsEachRunsStartOnceAndKeepsTheFirstStartsTime) {
    for (int run = 1; run <= 3; ++run) {
        engine::LocalAnalytics a(folder, now);
        a.initialise();
        a.initialise();  // a second start in the same run counts nothing
        EXPECT_TRUE(a.recorded());
    }
    auto back = engine::json::read<engine::LocalAnalytics::Record>(
        engine::read_file(folder / engine::LocalAnalytics::kFileName));
    EXPECT_EQ(back.starts, 3);
    EXPECT_EQ(back.first_start, "t1");
    EXPECT_EQ(back.last_start, "t3");
}

TEST_F(LocalAnalyticsFile, ADamagedFileIsSetAsideAndCountingStartsAgain) {
    const fs::path file = folder / engine::LocalAnalytics::kFileName;
    engine::write_file_atomic(file, "{\"starts\": \"many\"");
    engine::LocalAnalytics a(folder, now);
    a.initialise();
    EXPECT_EQ(a.record().starts, 1);
    int set_aside = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("analytics.json.unreadable-", 0) == 0) {
            ++set_aside;
            EXPECT_EQ(engine::read_file(e.path()), "{\"starts\": \"many\"");
        }
    EXPECT_EQ(set_aside, 1);
}

TEST_F(LocalAnalyticsFile, AFolderThatCannotBeWrittenCostsTheCountNotTheGame) {
    engine::LocalAnalytics a(folder / "missing", now);
    a.initialise();
    EXPECT_TRUE(a.initialised());
    EXPECT_FALSE(a.recorded());
    EXPECT_EQ(a.record().starts, 1);
}

// A share goes onto the clipboard as the title followed by the link; when the clipboard refuses,
// or the run has none, the share is still written to the log and reported as not shared.
struct ShareCase {
    const char* name;
    bool has_clipboard;
    bool clipboard_works;
    bool shared;
};

class LocalShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(LocalShare, PutsTheTitleAndTheLinkOnTheClipboard) {
    const ShareCase c = GetParam();
    engine::Log::instance().clear();
    std::string pasted;
    engine::LocalSocial::Clipboard clipboard;
    if (c.has_clipboard)
        clipboard = [&](const std::string& text, std::string& why) {
            if (!c.clipboard_works) {
                why = "refused";
                return false;
            }
            pasted = text;
            return true;
        };
    engine::LocalSocial social(clipboard);
    int answers = 0;
    bool answer = !c.shared;
    social.share_link("market://details?id=x", "Рекомендую Pasturine ? ", "", "", [&](bool ok) {
        ++answers;
        answer = ok;
    });
    const std::string text = "Рекомендую Pasturine ? market://details?id=x";
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, c.shared);
    EXPECT_EQ(social.shares(), c.shared ? 1 : 0);
    EXPECT_EQ(pasted, c.shared ? text : "");
    EXPECT_EQ(social.last_share(), text);
    bool logged = false;
    for (const std::string& line : engine::Log::instance().last(5)) logged = logged || line.find(text) != std::string::npos;
    EXPECT_TRUE(logged);
}

INSTANTIATE_TEST_SUITE_P(Clipboards, LocalShare,
                         ::testing::Values(ShareCase{"works", true, true, true},
                                           ShareCase{"refuses", true, false, false},
                                           ShareCase{"none", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocalSocialService, TellsTheGameOnlyWhenItsWindowChangesBetweenCoveredAndShown) {
    engine::LocalSocial social;
    std::vector<bool> heard;
    social.game_shown(false);  // before it is started nobody listens
    social.initialise({}, [&](bool shown) { heard.push_back(shown); });
    for (bool shown : {true, false, false, true, true}) social.game_shown(shown);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    social.activate_app();
    social.activate_app();
    EXPECT_EQ(social.activations(), 2);
}

// A kept object keeps its waiting sequence across a load: it resumes after the time it had left.
struct Waiter : engine::Component {
    bool woke = false;
    void on_start() override { start_sequence(wake()); }
    engine::Task wake() {
        co_await engine::wait(1.0);
        woke = true;
    }
};

TEST(KeptObjects, SurviveALoadWithTheirSequencesAndTheRestOfTheSceneGoes) {
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine(prefs);
    engine::SceneManager scenes(engine);
    engine::Ref<Waiter> waiter;
    scenes.register_scene(0, "first", [&](engine::Scene& s) {
        auto& root = s.create("Kept");
        auto& child = s.create("Child", &root.transform());
        waiter = &child.add<Waiter>();
        s.keep_across_loads(child);  // marks the whole tree, from its root
        s.create("Left");
    });
    scenes.register_scene(1, "second", [](engine::Scene& s) { s.create("Farm"); });
    scenes.load(0);
    for (int i = 0; i < 30; ++i) scenes.frame(1.f / 60.f);  // half of the wait
    scenes.load(1);
    ASSERT_TRUE(waiter);
    EXPECT_EQ(&waiter->scene(), &scenes.kept());
    EXPECT_NE(scenes.kept().find("Child"), nullptr);
    EXPECT_EQ(scenes.current()->find("Left"), nullptr);
    for (int i = 0; i < 25; ++i) scenes.frame(1.f / 60.f);
    EXPECT_FALSE(waiter->woke);
    for (int i = 0; i < 10; ++i) scenes.frame(1.f / 60.f);
    EXPECT_TRUE(waiter->woke);
}

}  // namespace
