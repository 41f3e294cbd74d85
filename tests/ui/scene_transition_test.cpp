// The loading scene's bar: a load that is done at once still fills the bar at its fixed speed
// for four seconds before the next scene takes over, a slow load holds the bar back, and a step
// that waits for a download holds the load while the bar counts what has come.
#include <gtest/gtest.h>

#include "app/runner.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "platform/ui/ui.h"
#include "ui/scene_transition.h"

using namespace farm;

namespace {

/// Counts its creations.
struct Counter : engine::Component {
    static inline int created = 0;
    void on_create() override { ++created; }
};

class Loading : public ::testing::Test {
  protected:
    /// Scene 0 shows the bar; scene 1 is built in `steps` steps of one weight each.
    void register_scenes(int steps) {
        scenes.register_scene(0, "loading", [](engine::Scene& s) {
            auto& o = s.create("Loader");
            auto& bar = o.add<engine::ui::Slider>();
            o.add<SceneTransition>().slider = &bar;
        });
        scenes.register_scene_steps(1, "game", [steps] {
            std::vector<engine::LoadStep> list;
            for (int i = 0; i < steps; ++i)
                list.push_back({"a piece", 1.f, [i](engine::Scene& s) { s.create("Piece" + std::to_string(i)); }});
            return list;
        });
        scenes.load(0);
    }
    SceneTransition& loader() { return *SceneTransition::instance; }

    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 1};
    engine::SceneManager scenes{engine};
    app::Runner runner{engine, scenes};
};

}  // namespace

TEST_F(Loading, ALoadDoneAtOnceStillFillsTheBarForFourSeconds) {
    register_scenes(1);
    int frames = 0;
    float last = 0.f;
    while (scenes.current_index() == 0 && frames < 600) {
        runner.frame();
        ++frames;
        if (scenes.current_index() != 0) break;
        // The bar moves a quarter of its length a second, never faster.
        EXPECT_LE(loader().currentValue - last, 0.25f * app::Runner::kFixedFrame + 1e-6f) << frames;
        last = loader().currentValue;
        EXPECT_EQ(loader().slider->value, loader().currentValue);
    }
    EXPECT_EQ(scenes.current_index(), 1);
    EXPECT_NE(scenes.current()->find("Piece0"), nullptr);
    // Four seconds of frames fill the bar; the game scene takes over at the end of that frame.
    EXPECT_GE(frames, 240);
    EXPECT_LE(frames, 242);
    EXPECT_EQ(SceneTransition::instance, nullptr) << "the loading scene is gone";
}

TEST_F(Loading, TheBarNeverRunsAheadOfTheLoad) {
    // One step a frame: 600 steps take ten seconds of frames, far longer than the bar needs.
    register_scenes(600);
    int frames = 0;
    std::shared_ptr<engine::SceneLoad> load;
    while (scenes.current_index() == 0 && frames < 2000) {
        runner.frame();
        ++frames;
        if (scenes.current_index() != 0) break;
        load = loader().loadintSceneOperation;
        ASSERT_TRUE(load);
        EXPECT_LE(loader().currentValue, load->progress() / 0.9f + 1e-5f) << frames;
        EXPECT_LE(load->progress(), 0.9f + 1e-6f);
        EXPECT_EQ(load->isDone(), false);
    }
    EXPECT_EQ(scenes.current_index(), 1);
    EXPECT_GE(frames, 600);
    ASSERT_TRUE(load);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.f);
    EXPECT_NE(scenes.current()->find("Piece599"), nullptr);
}

TEST_F(Loading, TheBuiltSceneWaitsForActivationAndItsComponentsStartOnlyThen) {
    Counter::created = 0;
    scenes.register_scene(0, "loading", [](engine::Scene& s) { s.create("Empty"); });
    scenes.register_scene(1, "game", [](engine::Scene& s) { s.create("Thing").add<Counter>(); });
    scenes.load(0);
    auto load = scenes.load_async(1);
    load->allowSceneActivation = false;
    for (int i = 0; i < 30; ++i) runner.frame();
    EXPECT_EQ(scenes.current_index(), 0);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_EQ(Counter::created, 0);
    load->allowSceneActivation = true;
    runner.frame();
    EXPECT_EQ(scenes.current_index(), 1);
    EXPECT_EQ(Counter::created, 1);
}

TEST_F(Loading, AStepWaitsForWhatIsStillArrivingAndTheBarCountsItsShare) {
    // Two steps of weight 1, then one of weight 2 that waits for a download.
    float arrived = 0.f;
    bool ran = false;
    scenes.register_scene(0, "loading", [](engine::Scene& s) { s.create("Empty"); });
    scenes.register_scene_steps(1, "game", [&] {
        std::vector<engine::LoadStep> list;
        for (int i = 0; i < 2; ++i) list.push_back({"a piece", 1.f, [](engine::Scene&) {}});
        list.push_back({"the download", 2.f, [&](engine::Scene&) { ran = true; }, [&] { return arrived; }});
        return list;
    });
    scenes.load(0);
    auto load = scenes.load_async(1);
    for (int i = 0; i < 10; ++i) runner.frame();
    EXPECT_FALSE(ran);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f * 2.f / 4.f);
    arrived = 0.5f;
    runner.frame();
    EXPECT_FALSE(ran);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f * 3.f / 4.f);
    arrived = 1.f;
    for (int i = 0; i < 3; ++i) runner.frame();
    EXPECT_TRUE(ran);
    EXPECT_EQ(scenes.current_index(), 1);

    // A plain load does not wait: it runs the step at once.
    ran = false;
    arrived = 0.f;
    scenes.load(1);
    runner.frame();
    EXPECT_TRUE(ran);
}

TEST_F(Loading, TheHoldIsFourSecondsOfRealTimeHoweverLongTheFrames) {
    // A slow phone whose frames take a second each (a load step holding them up): the game clock
    // takes a third of a second from each, the bar the whole second.
    register_scenes(1);
    int frames = 0;
    while (scenes.current_index() == 0 && frames < 20) {
        runner.frame(1.f);
        ++frames;
    }
    EXPECT_EQ(scenes.current_index(), 1);
    EXPECT_GE(frames, 4);
    EXPECT_LE(frames, 6);
}
