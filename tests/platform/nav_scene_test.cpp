// Navigation in a scene: the bake hook, agents moving and turning their objects, gate leaves as
// carving obstacles, and the disable-move-enable idiom of the animals.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_system.h"
#include "platform/scene.h"
#include "support/nav_field.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

float flat_distance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

/// Ground 20 x 20 m; a fence across it at z = 0 with a gate gap of 1.6 m at x = 0, and a gate
/// leaf standing in the gap.
class NavSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.begin_build();
        nav_testing::add_fenced_field(scene);
        // The leaf hangs on its hinge at the gap's left post and closes the gap along +x.
        auto& hinge = scene.create("GateHinge");
        hinge.transform().local_position = Vec3(-0.8f, 0.f, 0.f);
        auto& leaf = scene.create("GateLeaf", &hinge.transform());
        leaf.transform().local_rotation = yaw_rotation(90.f);
        gate = &leaf.add<NavObstacle>();
        gate->center = Vec3(0.f, 0.5f, 0.8f);
        gate->size = Vec3(0.1f, 1.f, 1.6f);
        this->hinge = &hinge.transform();

        auto& animal = scene.create("Sheep");
        animal.transform().local_position = Vec3(0.f, 0.f, -5.f);
        agent = &animal.add<NavAgent>();
        agent->speed = 2.f;
        agent->radius = 0.3f;
        agent->angular_speed = 90.f;
        scene.finish_build();
    }

    NavWorld& world() { return NavSystem::of(scene).world; }
    Transform& animal() { return agent->transform(); }
    void frames(float seconds) {
        for (float t = 0.f; t < seconds; t += kDt) scene.frame(kDt);
    }
    template <class Done>
    bool frames_until(float seconds, Done done) {
        for (float t = 0.f; t < seconds; t += kDt) {
            scene.frame(kDt);
            if (done()) return true;
        }
        return false;
    }
    bool arrived() { return glm::distance(animal().position(), agent->path_end()) < 0.1f; }

    MemoryPreferenceStore prefs;
    Engine engine{prefs};
    Scene scene{engine};
    NavObstacle* gate = nullptr;
    NavAgent* agent = nullptr;
    Transform* hinge = nullptr;
};

}  // namespace

TEST_F(NavSceneTest, TheBuildBakesTheMeshFromTheSceneSources) {
    ASSERT_TRUE(world().baked());
    NavPath path;
    // The leaf is on: the far side cannot be reached.
    frames(kDt);
    EXPECT_EQ(world().calculate_path(Vec3(-5.f, 0.f, -5.f), Vec3(-5.f, 0.f, 5.f), path),
              NavPathStatus::Partial);
    EXPECT_EQ(world().agent_count(), 1);
}

TEST_F(NavSceneTest, AgentWalksItsObjectToTheDestinationAndTurnsItTowardsItsMotion) {
    gate->set_enabled(false);
    frames(kDt);
    const Vec3 target(4.f, 0.f, -5.f);
    ASSERT_TRUE(agent->set_destination(target));
    EXPECT_LT(flat_distance(agent->path_end(), target), 1e-3f) << "the path end is there at once";
    EXPECT_EQ(yaw_of(animal().rotation()), 0.f);
    frames(0.5f);
    // At 90 deg/s the object has turned about half of the way to +x in half a second.
    EXPECT_NEAR(yaw_of(animal().rotation()), 45.f, 3.f);
    EXPECT_GT(animal().position().x, 0.2f);
    ASSERT_TRUE(frames_until(10.f, [&] { return arrived(); }));
    EXPECT_NEAR(yaw_of(animal().rotation()), 90.f, 1.f);
    EXPECT_LT(flat_distance(animal().position(), target), 0.1f);
    EXPECT_NEAR(animal().position().y, 0.f, 0.01f) << "it walks on the ground, not above it";
    // Standing at the end, the animal turns itself; the agent leaves its heading alone.
    frames(1.f);
    animal().set_rotation(yaw_rotation(200.f));
    frames(0.5f);
    EXPECT_NEAR(yaw_of(animal().rotation()), 200.f, 0.01f);
}

TEST_F(NavSceneTest, GateLeafObstacleShutsTheGapWhileEnabled) {
    NavPath path;
    const Vec3 far_side(0.f, 0.f, 5.f);
    frames(kDt);
    EXPECT_TRUE(gate->carving());
    EXPECT_TRUE(agent->calculate_path(far_side, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);

    gate->set_enabled(false);  // Door.EnableColision(false)
    EXPECT_FALSE(gate->carving());
    frames(kDt);
    EXPECT_TRUE(agent->calculate_path(far_side, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);

    // The agent plans while the gate is open and walks through.
    ASSERT_TRUE(agent->set_path(path));
    ASSERT_TRUE(frames_until(10.f, [&] { return arrived(); }));
    EXPECT_GT(animal().position().z, 4.9f);

    gate->set_enabled(true);
    frames(kDt);
    EXPECT_TRUE(agent->calculate_path(Vec3(0.f, 0.f, -5.f), path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
}

TEST_F(NavSceneTest, GateLeafCutFollowsTheLeafOnceItStandsStill) {
    NavPath path;
    const Vec3 from(0.f, 0.f, -5.f), to(0.f, 0.f, 5.f);
    frames(kDt);
    ASSERT_EQ(world().calculate_path(from, to, path), NavPathStatus::Partial);
    // The leaf swings open towards the far side: while it moves the old cut stays.
    for (int i = 1; i <= 30; ++i) {
        hinge->local_rotation = yaw_rotation(-3.f * i);
        scene.frame(kDt);
    }
    EXPECT_EQ(world().calculate_path(from, to, path), NavPathStatus::Partial);
    frames(0.3f);
    EXPECT_EQ(world().calculate_path(from, to, path), NavPathStatus::Partial) << "not yet still for 0.5 s";
    frames(0.3f);
    EXPECT_EQ(world().calculate_path(from, to, path), NavPathStatus::Complete) << "the open leaf is cut now";
}

TEST_F(NavSceneTest, DisableMoveEnableTakesTheObjectsPosition) {
    gate->set_enabled(false);
    ASSERT_TRUE(agent->set_destination(Vec3(0.f, 0.f, 5.f)));
    frames(0.5f);
    // The animal's ResetAnimal: clear the path, disable, move, enable.
    agent->reset_path();
    agent->set_enabled(false);
    animal().set_position(Vec3(-6.f, 0.f, -6.f));
    agent->set_enabled(true);
    EXPECT_LT(flat_distance(world().position(agent->id()), Vec3(-6.f, 0.f, -6.f)), 1e-3f);
    EXPECT_FALSE(agent->has_path());
    EXPECT_LT(flat_distance(agent->path_end(), Vec3(-6.f, 0.f, -6.f)), 1e-3f);
    frames(0.5f);
    EXPECT_LT(flat_distance(animal().position(), Vec3(-6.f, 0.f, -6.f)), 1e-3f);

    // A direct move while enabled is taken over at the next step too.
    animal().set_position(Vec3(6.f, 0.f, -3.f));
    frames(kDt);
    EXPECT_LT(flat_distance(world().position(agent->id()), Vec3(6.f, 0.f, -3.f)), 1e-3f);
    EXPECT_LT(flat_distance(animal().position(), Vec3(6.f, 0.f, -3.f)), 1e-3f);

    // A disabled agent plans nothing.
    agent->set_enabled(false);
    EXPECT_FALSE(agent->set_destination(Vec3(0.f)));
}

TEST_F(NavSceneTest, ResetPathStopsTheObject) {
    gate->set_enabled(false);
    ASSERT_TRUE(agent->set_destination(Vec3(0.f, 0.f, 5.f)));
    frames(1.f);
    ASSERT_GT(glm::length(agent->velocity()), 1.f);
    agent->reset_path();
    EXPECT_EQ(glm::length(agent->velocity()), 0.f);
    EXPECT_EQ(agent->path_end(), world().position(agent->id()));
    Vec3 at = animal().position();
    frames(1.f);
    EXPECT_LT(glm::distance(animal().position(), at), 1e-3f);
}

TEST_F(NavSceneTest, SpeedChangesTakeEffectAndDestroyingTheObjectRemovesTheAgent) {
    gate->set_enabled(false);
    agent->speed = 0.7f;
    ASSERT_TRUE(agent->set_destination(Vec3(0.f, 0.f, 5.f)));
    frames(2.f);
    EXPECT_NEAR(glm::length(agent->velocity()), 0.7f, 0.05f);
    agent->speed = 1.7f;
    frames(1.f);
    EXPECT_NEAR(glm::length(agent->velocity()), 1.7f, 0.05f);

    scene.destroy(agent->object());
    frames(kDt);
    EXPECT_EQ(world().agent_count(), 0);
}

TEST_F(NavSceneTest, WayOutPlannedWhileTheGateIsOffIsFollowedWhenTheDayStarts) {
    // Manager mode: the gate's obstacle is off, so the planned way leads through the shut gate.
    gate->set_enabled(false);
    frames(0.5f);
    const Vec3 home = animal().position(), field_point(3.f, 0.f, 6.f);
    NavPath way;
    ASSERT_TRUE(agent->calculate_path(field_point, way));
    ASSERT_EQ(way.status, NavPathStatus::Complete);

    // Day start: the gate swings open, the animal is put on its home spot and runs the way.
    for (int i = 1; i <= 30; ++i) {
        hinge->local_rotation = yaw_rotation(-3.f * i);
        if (i == 1) {
            agent->set_enabled(false);
            animal().set_position(home);
            agent->set_enabled(true);
            ASSERT_TRUE(agent->set_path(way));
            EXPECT_LT(glm::distance(agent->path_end(), way.end()), 1e-3f);
        }
        scene.frame(kDt);
    }
    // The camera has arrived: the obstacles go on where the open leaves stand.
    frames(0.5f);
    gate->set_enabled(true);
    ASSERT_TRUE(frames_until(10.f, [&] { return arrived(); }));
    EXPECT_LT(flat_distance(animal().position(), field_point), 0.1f);
}
