// The stand-alone animal on a small navigation mesh: how long each state may last, the wander
// cycle, who scares whom when two touch, and the areas its points come from.
#include <gtest/gtest.h>

#include <set>

#include "content/animal_settings.h"
#include "content/farm.h"
#include "herd/animation_animal.h"
#include "herd/random_point.h"
#include "path_test/animal.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics.h"

using namespace farm;

namespace {

using engine::Vec3;
using State = Animal::State;

constexpr float kFrame = 1.f / 60.f;
const AnimalSettings kSettings = content::animal_settings();

class StandAloneAnimal : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.begin_build();
        engine::Physics::of(scene);
        engine::NavSystem::of(scene);
        content::build_ground(scene, 10.f);
    }

    /// An animal at `at` facing +z, with a flee point 3 m ahead and a trigger body.
    Animal& add(Vec3 at, int weight = 1) {
        auto& o = scene.create("Animal");
        o.transform().local_position = at;
        auto& flee = scene.create("FleePoint", &o.transform());
        flee.transform().local_position = {0.f, 0.f, 3.f};
        o.add<engine::NavAgent>().radius = 0.3f;
        auto& body = o.add<engine::SphereCollider>();
        body.is_trigger = true;
        body.radius = 0.6f;
        o.add<engine::PhysicsBody>();
        o.add<Animation_animal>()._animator = &o.add<engine::Animator>();
        auto& a = o.add<Animal>();
        a.Weight = weight;
        a.animalSettings = &kSettings;
        a.zone_to_run = &flee.transform();
        a.active = true;
        return a;
    }

    void ready() {
        scene.finish_build();
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(kFrame);
    }
    /// Frames until the animal leaves `s`; the seconds that took (at most `limit`).
    float time_in(Animal& a, State s, float limit) {
        float t = 0.f;
        while (a.state == s && t < limit) {
            scene.frame(kFrame);
            t += kFrame;
        }
        return t;
    }

    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 77};
    engine::Scene scene{engine};
};

// A leg that never reaches its point still ends: a walk after 2 s, a run after 20 s, the last
// leg to the feed after 10 s.
struct LimitCase {
    State state;
    bool eating;
    float limit;
    State next;
};

class StateLimits : public StandAloneAnimal, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(StateLimits, EndOnTheFirstFrameAfterTheirLongestTime) {
    const LimitCase c = GetParam();
    Animal& a = add({0.f, 0.f, 0.f});
    ready();
    // Points it cannot reach: high above it, where no distance test is ever met.
    a.random_point = a.eatPos = a.transform().position() + Vec3(0.f, 5.f, 0.f);
    a.eating = c.eating;
    a.state = c.state;
    a.walkingTimer = 0.f;
    float t = time_in(a, c.state, c.limit + 1.f);
    EXPECT_EQ(a.state, c.next);
    EXPECT_GT(t, c.limit);
    EXPECT_LE(t, c.limit + 2.f * kFrame);
    EXPECT_FLOAT_EQ(a.walkingTimer, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Legs, StateLimits,
                         ::testing::Values(LimitCase{State::walk, false, 2.f, State::stay},
                                           LimitCase{State::run, false, 20.f, State::stay},
                                           LimitCase{State::runToEat, true, 10.f, State::rotateToEat}));

TEST_F(StandAloneAnimal, PausesTurnsTowardsAReachableMeshPointAndWalksThere) {
    Animal& a = add({0.f, 0.f, 0.f});
    a.patrol_Sphere_Raduis = 3.f;
    a.state = State::stay;
    ready();
    ASSERT_EQ(a.state, State::rotate);  // no pause drawn yet: it picks a point at once
    EXPECT_GE(a.timeToMove, kSettings.min_Time_ToStay);
    EXPECT_LE(a.timeToMove, kSettings.max_Time_To_Stay + 1.f);
    ASSERT_TRUE(a.hit.has_value());
    EXPECT_EQ(a.random_point, *a.hit);
    EXPECT_EQ(a.nav_mesh_path.status, engine::NavPathStatus::Complete);
    EXPECT_LE(glm::distance(a.random_point, a.startPos), a.patrol_Sphere_Raduis + 1.f + 1e-3f);

    // The wander turn lasts a second, then the walk heads for the point.
    float turn = time_in(a, State::rotate, 3.f);
    EXPECT_GT(turn, 1.f);
    EXPECT_LE(turn, 1.f + 2.f * kFrame);
    ASSERT_EQ(a.state, State::walk);
    EXPECT_LT(glm::distance(a.agent->path_end(), a.random_point), 0.05f);
    frames(1);  // the walk keeps its stroll on every frame of it
    EXPECT_FLOAT_EQ(a.agent->speed, 1.3f);
    time_in(a, State::walk, 3.f);
    EXPECT_EQ(a.state, State::stay);
}

// Two animals touch: the heavier (or both, when equal) scare the other; one that cannot be scared
// is left alone.
struct EncounterCase {
    int weight_a, weight_b;
    bool can_fear_a, can_fear_b;
    bool a_scared, b_scared;
};

class Encounters : public StandAloneAnimal, public ::testing::WithParamInterface<EncounterCase> {};

TEST_P(Encounters, TheLighterIsScaredAwayFromTheHeavier) {
    const EncounterCase c = GetParam();
    // Side by side, both facing +z: each must turn to face away from the other.
    Animal& a = add({0.f, 0.f, 0.f}, c.weight_a);
    Animal& b = add({3.f, 0.f, 0.f}, c.weight_b);
    a.canFear = c.can_fear_a;
    b.canFear = c.can_fear_b;
    ready();
    frames(3);
    ASSERT_EQ(a.state, State::start);
    ASSERT_EQ(b.state, State::start);

    b.agent->set_enabled(false);
    b.transform().set_position({0.9f, 0.f, 0.f});
    b.agent->set_enabled(true);
    frames(3);
    auto scared = [](const Animal& x) { return x.state == State::rotate && x.isFearing; };
    EXPECT_EQ(scared(a), c.a_scared);
    EXPECT_EQ(scared(b), c.b_scared);
    // Straight away from the other: a towards -x; b towards +x, a heading that is not wrapped.
    if (c.a_scared) {
        EXPECT_NEAR(a.Angle, 270.f, 1.f);
    } else {
        EXPECT_EQ(a.state, State::start);
    }
    if (c.b_scared) {
        EXPECT_NEAR(b.Angle, 450.f, 1.f);
    } else {
        EXPECT_EQ(b.state, State::start);
    }
}

INSTANTIATE_TEST_SUITE_P(Weights, Encounters,
                         ::testing::Values(EncounterCase{3, 3, true, true, true, true},
                                           EncounterCase{5, 2, true, true, false, true},
                                           EncounterCase{2, 5, true, true, true, false},
                                           EncounterCase{3, 3, false, true, false, true},
                                           EncounterCase{2, 5, false, true, false, false}));

TEST_F(StandAloneAnimal, ScaredWhileFacingAwayItRunsAtOnceToItsFleePoint) {
    Animal& a = add({0.f, 0.f, 0.f});
    ready();
    auto& behind = scene.create("Tap");
    behind.transform().local_position = {0.f, 0.f, -2.f};
    a.FearingAnimal(behind.transform());
    EXPECT_EQ(a.state, State::run);
    EXPECT_FALSE(a.isFearing);
    EXPECT_NEAR(glm::distance(a.random_point, Vec3(0.f, 0.f, 3.f)), 0.f, 1e-3f);
    EXPECT_TRUE(a._animation->isRuning);
}

// The choice made for the areas: every listed area is drawn, the last one included.
TEST_F(StandAloneAnimal, NewPointDrawsFromEveryListedArea) {
    Animal& a = add({0.f, 0.f, 0.f});
    std::vector<engine::Ref<RandomPoint>> areas;
    for (float x : {-6.f, 6.f}) {
        auto& o = scene.create("Area");
        o.transform().local_position = {x, 0.f, 5.f};
        auto& p = o.add<RandomPoint>();
        p.SphereRadius = 0.5f;
        areas.push_back(&p);
    }
    a.rngPointList = areas;
    ready();
    std::set<int> sides;
    for (int i = 0; i < 40; ++i) {
        a.NewPoint();
        EXPECT_EQ(a.state, State::rotate);
        sides.insert(a.random_point.x < 0.f ? 0 : 1);
    }
    EXPECT_EQ(sides.size(), 2u);

    a.rngPointList.clear();
    Vec3 before = a.random_point;
    a.NewPoint();  // nothing to draw from: it keeps its point
    EXPECT_EQ(a.random_point, before);
}

}  // namespace
