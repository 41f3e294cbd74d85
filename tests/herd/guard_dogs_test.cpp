// The guard dogs, the yard that sends them and the fear walls: the patrol's pauses and walks, a
// chase to the spot where an intruder came in, a second intruder re-targeting the dog, the bark
// following the sound setting, and the walls' exemptions.
#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes.h"
#include "support/audio.h"
#include "herd/dogs_patroling.h"
#include "herd/enemy_in_yard.h"
#include "herd/wall_fear.h"
#include "herd_scene.h"
#include "platform/physics/collider.h"

using namespace farm;

using namespace herd_testing;

namespace {

using DogState = Dogs_Patroling::State;

class GuardDogs : public HerdScene {
  protected:
    /// A dog at `at` whose patrol points are `points`.
    Dogs_Patroling& dog(Vec3 at, std::initializer_list<Vec3> points) {
        auto& o = scene.instantiate(content::dog_template(), at, engine::identity_rotation());
        auto& d = *o.get<Dogs_Patroling>();
        for (Vec3 p : points) {
            auto& point = scene.create("PatrolPoint");
            point.transform().set_position(p);
            d.patroling_zone.emplace_back(point.transform());
        }
        return d;
    }
    /// A trigger volume over the ground from `min` to `max` (x, z).
    engine::SceneObject& volume(const char* name, engine::Vec2 min, engine::Vec2 max) {
        auto& o = scene.create(name);
        engine::Vec2 mid = (min + max) * 0.5f, size = max - min;
        o.transform().set_position({mid.x, 0.f, mid.y});
        auto& box = o.add<engine::BoxCollider>();
        box.is_trigger = true;
        box.center = {0.f, 1.f, 0.f};
        box.size = {size.x, 2.f, size.y};
        return o;
    }
    int barks(const Dogs_Patroling& d) {
        return static_cast<int>(testing_support::heard_on(engine.null_audio(), d.object().name).size());
    }
};

}  // namespace

TEST_F(GuardDogs, APatrolPausesWholeSecondsThenWalksSlowlyForAtMostFiveSeconds) {
    // The first patrol point is far away: the opening walk to it gives up after five seconds.
    Dogs_Patroling& d = dog({-10.f, 0.f, -10.f}, {{10.f, 0.f, -10.f}});
    frames(1);
    ASSERT_EQ(d.state, DogState::walk);
    float first_pause = d.TimeBetweenPatrol;
    EXPECT_EQ(first_pause, std::floor(first_pause));
    EXPECT_GE(first_pause, 5.f);
    EXPECT_LE(first_pause, 11.f);

    ASSERT_TRUE(until(6.f, [&] { return d.state == DogState::stay; }));
    EXPECT_NEAR(d.object().scene().clock().time, 5.f, 2.f * kFrame);
    EXPECT_EQ(d.WalkTimer, 0.f);
    EXPECT_FALSE(d.agent->has_path());

    // The pause runs its drawn length, then a walk starts at the patrol pace with a new pause drawn.
    double paused_at = scene.clock().time;
    ASSERT_TRUE(until(12.f, [&] { return d.state == DogState::walk; }));
    EXPECT_NEAR(scene.clock().time - paused_at, first_pause, 2.f * kFrame);
    EXPECT_EQ(d.timer, 0.f);
    EXPECT_FLOAT_EQ(d.agent->speed, Dogs_Patroling::kWalkSpeed);
    EXPECT_EQ(d.randomPoint, 0);
    EXPECT_GE(d.TimeBetweenPatrol, 5.f);
    EXPECT_LE(d.TimeBetweenPatrol, 11.f);
    EXPECT_EQ(d.TimeBetweenPatrol, std::floor(d.TimeBetweenPatrol));
}

TEST_F(GuardDogs, AWalkToANearPointEndsOnArrival) {
    Dogs_Patroling& d = dog({-10.f, 0.f, -10.f}, {{-9.f, 0.f, -10.f}});
    frames(1);
    d.Patroling();
    ASSERT_TRUE(until(5.f, [&] { return d.state == DogState::stay; }));
    EXPECT_LT(flat_distance(d.transform().position(), {-9.f, 0.f, -10.f}), Dogs_Patroling::kAtPatrolPoint);
    EXPECT_LT(scene.clock().time, 4.5);
}

TEST_F(GuardDogs, AnIntruderSendsADogRunningToWhereItCameInAndTheAnimalBackToTheField) {
    auto& yard = volume("Yard", {-14.f, -3.f}, {-9.f, 3.f});
    auto& watch = yard.add<EnemyInYard>();
    Dogs_Patroling& a = dog({-13.f, 0.f, 2.f}, {{-13.f, 0.f, 2.f}});
    Dogs_Patroling& b = dog({-13.f, 0.f, -2.f}, {{-13.f, 0.f, -2.f}});
    watch.dogs = {&a, &b};
    frames(30);
    ASSERT_EQ(a.state, DogState::stay);
    ASSERT_EQ(b.state, DogState::stay);

    Vec3 came_in{-9.5f, 0.f, 0.f};
    Player& intruder = place(AnimalKind::Goat, came_in);
    intruder.canFear = true;
    ASSERT_TRUE(until(0.5f, [&] { return a.state == DogState::run || b.state == DogState::run; }));
    Dogs_Patroling& sent = a.state == DogState::run ? a : b;
    Dogs_Patroling& other = &sent == &a ? b : a;
    EXPECT_EQ(other.state, DogState::stay);
    EXPECT_LT(flat_distance(sent.enemyPos, came_in), 0.05f);
    EXPECT_FLOAT_EQ(sent.agent->speed, Dogs_Patroling::kRunSpeed);
    EXPECT_TRUE(intruder.dayIsActive);  // sent back to the field
    EXPECT_FALSE(intruder.canFear);

    // The dog runs to the spot, not after the animal, and pauses there.
    ASSERT_TRUE(until(15.f, [&] { return sent.state == DogState::stay; }));
    EXPECT_LT(flat_distance(sent.transform().position(), came_in), 0.5f);
    EXPECT_GT(flat_distance(intruder.transform().position(), came_in), 1.f);
    // Out of the yard, it can be scared again.
    ASSERT_TRUE(until(10.f, [&] { return intruder.canFear; }));
    EXPECT_GT(intruder.transform().position().x, -9.f);
}

TEST_F(GuardDogs, ASecondIntruderReTargetsTheChasingDog) {
    Dogs_Patroling& d = dog({-10.f, 0.f, 0.f}, {{-10.f, 0.f, 0.f}});
    frames(1);
    auto& first = scene.create("First");
    first.transform().set_position({-4.f, 0.f, 0.f});
    auto& second = scene.create("Second");
    second.transform().set_position({-10.f, 0.f, -5.f});
    d.EnemyComing(first.transform());
    seconds(1.f);
    d.EnemyComing(second.transform());
    EXPECT_EQ(d.enemyPos, second.transform().position());
    EXPECT_LT(flat_distance(d.agent->path_end(), second.transform().position()), 0.05f);
    ASSERT_TRUE(until(15.f, [&] { return d.state == DogState::stay; }));
    EXPECT_LT(flat_distance(d.transform().position(), second.transform().position()), 0.5f);
}

TEST_F(GuardDogs, TheBarkFollowsTheSavedSoundSettingFromTheFirstRun) {
    struct Case {
        int stored;  // -1: no key
        bool barks;
    };
    for (Case c : {Case{-1, true}, Case{1, true}, Case{0, false}}) {
        if (c.stored >= 0) prefs.set_int("SoundOn", c.stored);
        engine.null_audio().clear_record();
        Dogs_Patroling& d = dog({-10.f, 0.f, 0.f}, {{-10.f, 0.f, 0.f}});
        frames(1);
        EXPECT_EQ(d.SoundIsOn, c.barks) << c.stored;
        d.EnemyComing(d.transform());
        EXPECT_EQ(barks(d), c.barks ? 1 : 0) << c.stored;
        // The switch decides from then on: off, a chase is silent.
        d.SoundIsOn = false;
        d.EnemyComing(d.transform());
        EXPECT_EQ(barks(d), c.barks ? 1 : 0) << c.stored;
        scene.destroy(d.object());
        frames(1);
    }
}

TEST_F(GuardDogs, AFearWallTurnsBackAWandererButNotADirectedRunOrAnAnimalAtHome) {
    auto& wall = volume("Wall", {-14.f, -3.f}, {-9.f, 3.f});
    wall.add<Wall_fear>();
    auto* box = wall.get<engine::BoxCollider>();
    struct Case {
        const char* what;
        bool directed, inside, turned;
    };
    for (Case c : {Case{"wandering", false, false, true}, Case{"on a directed run", true, false, false},
                   Case{"counted inside", false, true, false}}) {
        box->set_enabled(false);
        Player& a = place(AnimalKind::Sheep, {-11.f, 0.f, 0.f});
        frames(1);  // its first run
        a.dayIsActive = c.directed;
        a.inSide = c.inside;
        a.canFear = true;
        std::string before = a.curState;
        box->set_enabled(true);  // the wall's next fixed step reports the animal inside it
        frames(3);
        EXPECT_EQ(a.canFear, !c.turned) << c.what;
        EXPECT_EQ(a.curState != before, c.turned) << c.what;
        if (c.turned) {
            EXPECT_TRUE(a.dayIsActive) << c.what;
            // Once out, it can be scared again; the walls it crosses on the way do not turn it.
            ASSERT_TRUE(until(10.f, [&] { return a.canFear; })) << c.what;
        }
        scene.destroy(a.object());
        frames(1);
    }
}
