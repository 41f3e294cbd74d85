// The path test components in their own scene: a path for every agent, and every agent sent to
// the one far target.
#include <gtest/gtest.h>

#include "content/path_test_scene.h"
#include "game/container.h"
#include "herd/random_point.h"
#include "path_test/ai_control.h"
#include "path_test/wtf.h"
#include "platform/engine.h"
#include "platform/log.h"

using namespace farm;

namespace {

// Builds the path test scene, runs it for two frames and only then looks up the two components
// that the tests drive directly. One test plans paths and checks that no agent receives one; the
// other sends the agents off and measures how far they get.
class PathTestScene : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is one shared instance, so entries left by an earlier test would upset the exact
        // count of "s" below.
        engine::Log::instance().clear();
        scene.begin_build();
        content::build_path_test_scene(scene);
        scene.finish_build();
        frames(2);
        ai = scene.find_first<AiControl>();
        go = scene.find_first<wtf>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them.
        ASSERT_TRUE(ai && go);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.f / 60.f);
    }

    // Order matters: the engine is built from the store and the scene from the engine, and they
    // are destroyed in reverse.
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 5};
    engine::Scene scene{engine};
    AiControl* ai = nullptr;
    wtf* go = nullptr;
};

TEST_F(PathTestScene, CheckingPlansOnePathPerAgentToAFieldAreaWithoutMovingAnyone) {
    ASSERT_EQ(AiControl::instance.get(), ai);
    ASSERT_EQ(ai->_agents.size(), 6u);
    for (int round = 0; round < 2; ++round) {
        ai->ChechPath();
        ASSERT_EQ(ai->path.size(), ai->_agents.size());  // a second check replaces, never adds
        for (std::size_t i = 0; i < ai->path.size(); ++i) {
            const engine::NavPath& p = ai->path[i];
            EXPECT_EQ(p.status, engine::NavPathStatus::Complete) << i;
            ASSERT_FALSE(p.corners.empty());
            EXPECT_LT(glm::distance(p.corners.front(), ai->_agents[i]->transform().position()), 0.2f);
            bool in_area = false;
            for (const auto& area : ai->RandomPoints) {
                // Only x and z count, so a height difference between area and mesh is ignored;
                // half a metre of slack is allowed at the rim.
                engine::Vec3 c = area->transform().position();
                in_area = in_area || glm::length(engine::Vec2(p.end().x - c.x, p.end().z - c.z)) <=
                                         area->SphereRadius + 0.5f;
            }
            EXPECT_TRUE(in_area) << i;
            EXPECT_FALSE(ai->_agents[i]->has_path()) << i;
        }
    }
    // One entry for each of the two rounds.
    EXPECT_EQ(engine::Log::instance().count("s"), 2u);
}

TEST_F(PathTestScene, StartingSendsEveryAgentToTheOneTargetFarAheadOfTheLast) {
    engine::Vec3 last = ai->_agents.back()->transform().position();
    EXPECT_NEAR(go->target.x, last.x, 1e-3f);
    EXPECT_NEAR(go->target.z, last.z + 1000.f, 1e-3f);
    go->StartAgents();
    // Taken before any further frame runs, so the distances below cover the whole 120 frames, two
    // seconds at 60 a second.
    std::vector<engine::Vec3> start;
    for (const auto& a : go->agents) start.push_back(a->transform().position());
    for (const auto& a : go->agents) {
        ASSERT_TRUE(a->has_path());
        // The target lies beyond the mesh: each way ends at the field's far edge.
        EXPECT_GT(a->path_end().z, 8.f);
        EXPECT_EQ(a->path_status(), engine::NavPathStatus::Complete);
    }
    frames(120);
    for (std::size_t i = 0; i < go->agents.size(); ++i)
        EXPECT_GT(glm::distance(go->agents[i]->transform().position(), start[i]), 1.f) << i;
}

}  // namespace
