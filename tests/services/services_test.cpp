// The services' start-up and share: each service starts once across scene loads, a failed
// social start is only logged, hiding and showing the game stands it still and lets it go on as
// it was, and a share sends the store page with its title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game_services.h"
#include "content/scenes.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/services/analytics.h"
#include "platform/services/local_social.h"
#include "platform/services/social.h"
#include "services/share_button.h"
#include "services/social_manager.h"
#include "services/start_analytics.h"

using namespace farm;

namespace {

struct FakeAnalytics : engine::AnalyticsService {
    int starts = 0;
    void initialise() override { ++starts; }
    bool initialised() const override { return starts > 0; }
};

struct FakeSocial : engine::SocialService {
    bool will_succeed = true;
    bool ready = false;
    int initialisations = 0, activations = 0;
    HideCallback hide;
    struct Share {
        std::string link, title, description, picture;
    };
    std::vector<Share> shares;

    bool is_initialised() const override { return ready; }
    void initialise(InitCallback done, HideCallback on_hide) override {
        ++initialisations;
        hide = std::move(on_hide);
        ready = will_succeed;
        if (done) done();
    }
    void activate_app() override { ++activations; }
    void share_link(const std::string& link, const std::string& title, const std::string& description,
                    const std::string& picture, ShareCallback result) override {
        shares.push_back({link, title, description, picture});
        if (result) result(true);
    }
    void game_shown(bool shown) override {
        if (hide) hide(shown);
    }
};

constexpr int kFirst = 0, kSecond = 1;

class Services : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::instance().clear();
        engine.analytics = &analytics;
        engine.social = &social;
        scenes.register_scene(kFirst, "first", [](engine::Scene& s) {
            content::build_services(s);
            s.create("Screen");
        });
        scenes.register_scene(kSecond, "second", [](engine::Scene& s) { s.create("Farm"); });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scenes.frame(1.f / 60.f);
    }
    int count_in_kept(const std::string& name) const {
        int n = 0;
        for (engine::Transform* r : scenes.kept().roots()) n += r->object().name == name;
        return n;
    }

    FakeAnalytics analytics;
    FakeSocial social;
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 3};
    engine::SceneManager scenes{engine};
};

TEST_F(Services, StartOnceAndSurviveEveryLoadEvenWhenTheFirstSceneComesBack) {
    scenes.load(kFirst);
    frames(2);
    EXPECT_EQ(analytics.starts, 1);
    EXPECT_EQ(social.initialisations, 1);
    EXPECT_EQ(social.activations, 1);

    for (int load : {kSecond, kFirst, kSecond, kFirst}) {
        scenes.load(load);
        frames(2);
        ASSERT_NE(StartAnalytics::_instance.get(), nullptr);
        ASSERT_NE(Social_manager::_instance.get(), nullptr);
        EXPECT_EQ(&StartAnalytics::_instance->scene(), &scenes.kept());
        EXPECT_EQ(count_in_kept("StartAnalytics"), 1);
        EXPECT_EQ(count_in_kept("Social_manager"), 1);
        EXPECT_EQ(scenes.current()->find("StartAnalytics"), nullptr);  // a second copy is gone at once
    }
    EXPECT_EQ(scenes.current()->find("Screen") != nullptr, true);  // the scene itself loaded as usual
    EXPECT_EQ(analytics.starts, 1);
    EXPECT_EQ(social.initialisations, 1);
    EXPECT_EQ(social.activations, 1);
}

TEST_F(Services, AFailedSocialStartIsOnlyLoggedAndTheGameRunsOn) {
    social.will_succeed = false;
    scenes.load(kFirst);
    frames(2);
    scenes.load(kSecond);
    frames(10);
    EXPECT_EQ(social.initialisations, 1);
    EXPECT_EQ(social.activations, 0);
    EXPECT_TRUE(engine::Log::instance().contains(
        "social: initialising the social-network service failed; the game runs on without it"));
    EXPECT_EQ(analytics.starts, 1);
    EXPECT_EQ(scenes.current()->name(), "second");
}

TEST_F(Services, AServiceAlreadyUpOnlyRecordsTheActivation) {
    social.ready = true;
    scenes.load(kFirst);
    frames(1);
    EXPECT_EQ(social.initialisations, 0);
    EXPECT_EQ(social.activations, 1);
}

// Hidden, the game stands still; shown again, it goes on at the pace it had, so a paused day
// stays paused.
class HideShow : public Services, public ::testing::WithParamInterface<float> {};

TEST_P(HideShow, StandsTheGameStillAndGivesBackItsPace) {
    const float pace = GetParam();
    scenes.load(kFirst);
    frames(1);
    scenes.load(kSecond);
    frames(1);
    engine::Clock& clock = scenes.current()->clock();
    clock.time_scale = pace;

    social.game_shown(false);
    EXPECT_FLOAT_EQ(clock.time_scale, 0.f);
    double before = clock.time;
    frames(30);
    EXPECT_DOUBLE_EQ(clock.time, before);
    social.game_shown(false);  // covered again before being shown
    social.game_shown(true);
    EXPECT_FLOAT_EQ(clock.time_scale, pace);
    social.game_shown(true);  // shown twice: nothing more changes
    EXPECT_FLOAT_EQ(clock.time_scale, pace);
}

INSTANTIATE_TEST_SUITE_P(Paces, HideShow, ::testing::Values(1.f, 0.0001f, 2.f));

TEST_F(Services, AGameHiddenAcrossALoadLeavesTheNewScenesPaceAlone) {
    scenes.load(kFirst);
    frames(1);
    scenes.current()->clock().time_scale = 0.0001f;
    social.game_shown(false);
    scenes.load(kSecond);
    frames(1);
    social.game_shown(true);
    EXPECT_FLOAT_EQ(scenes.current()->clock().time_scale, 1.f);
}

TEST_F(Services, AShareSendsTheStorePageWithItsTitleAndNothingWithoutAnAddress) {
    scenes.load(kFirst);
    frames(1);
    Social_manager& m = *Social_manager::_instance;
    m.storePageLink = "market://details?id=org.pasturine.game";
    m.SocialShare();
    ASSERT_EQ(social.shares.size(), 1u);
    EXPECT_EQ(social.shares[0].link, "market://details?id=org.pasturine.game");
    EXPECT_EQ(social.shares[0].title, "Рекомендую Pasturine ? ");
    EXPECT_EQ(social.shares[0].description, "");
    EXPECT_EQ(social.shares[0].picture, "");
    EXPECT_EQ(m.sharesAnswered, 1);
    EXPECT_TRUE(m.lastShareSucceeded);

    m.storePageLink.clear();
    EXPECT_FALSE(m.CanShare());
    m.SocialShare();
    EXPECT_EQ(social.shares.size(), 1u);
    EXPECT_TRUE(engine::Log::instance().contains("social: the game has no store page address; nothing shared"));
}

// The real start: the loading scene brings up the local service once, the game scene's share
// control puts the title and the store page on the clipboard, and a cover of the window stands a
// paused day still and leaves it paused.
TEST(RealStart, TheLoadingSceneStartsTheServicesAndTheNightsShareReachesTheClipboard) {
    engine::Log::instance().clear();
    std::string pasted;
    engine::LocalSocial social([&](const std::string& text, std::string&) {
        pasted = text;
        return true;
    });
    FakeAnalytics analytics;
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine(prefs, 9);
    engine.analytics = &analytics;
    engine.social = &social;
    engine::SceneManager scenes(engine);
    content::register_scenes(scenes);
    scenes.load(content::kLoadingScene);
    // The loading screen's bar fills for four seconds before the farm takes over.
    for (int i = 0; i < 600 && scenes.current_index() != content::kGameScene; ++i) scenes.frame(1.f / 60.f);
    ASSERT_EQ(scenes.current_index(), content::kGameScene);
    EXPECT_EQ(analytics.starts, 1);
    EXPECT_EQ(social.activations(), 1);

    auto* share = scenes.current()->find_first<ShareButton>();
    ASSERT_NE(share, nullptr);
    share->Share();
    EXPECT_EQ(pasted, std::string("Рекомендую Pasturine ? ") + content::store_page_address());
    EXPECT_EQ(share->label->text, "COPIED!");

    engine::Clock& clock = scenes.current()->clock();
    clock.time_scale = 0.0001f;  // the pause screen's pace
    social.game_shown(false);
    EXPECT_FLOAT_EQ(clock.time_scale, 0.f);
    social.game_shown(true);
    EXPECT_FLOAT_EQ(clock.time_scale, 0.0001f);
}

}  // namespace
