#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"

using namespace engine;

namespace {

// Writes every trigger report its object hears as "<object> enter <other object>".
struct Listener : Component {
    // Listeners on different objects write to one log, so the order of its entries shows which
    // object was told first.
    explicit Listener(std::vector<std::string>& log) : log(&log) {}
    std::vector<std::string>* log;
    void on_trigger_enter(Collider& other) override {
        log->push_back(object().name + " enter " + other.object().name);
    }
    void on_trigger_exit(Collider& other) override {
        log->push_back(object().name + " exit " + other.object().name);
    }
};

class PhysicsScene : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.add_system<Physics>();
        // A paddock: a trigger box 4 x 2 x 4 standing on the ground at the origin.
        paddock = &scene.create("paddock");
        auto& box = paddock->add<BoxCollider>();
        box.is_trigger = true;
        box.size = {4, 2, 4};
        box.center = {0, 1, 0};
        paddock->add<Listener>(log);
        // An animal far away: a capsule on an object that moves with a physics body.
        animal = &scene.create("animal");
        animal->transform().local_position = {10, 0, 0};
        auto& cap = animal->add<CapsuleCollider>();
        cap.radius = 0.4f;
        cap.height = 1.6f;
        cap.center = {0, 0.8f, 0};
        animal->add<PhysicsBody>();
        animal->add<Listener>(log);
    }

    void step() { scene.frame(0.02f); }
    void move(SceneObject& o, Vec3 p) { o.transform().set_position(p); }
    Physics& physics() { return *scene.system<Physics>(); }

    // These three must stay in this order: members are built as declared, the engine takes the
    // preferences and the scene takes the engine.
    MemoryPreferenceStore prefs;
    Engine engine{prefs};
    Scene scene{engine};
    std::vector<std::string> log;
    SceneObject* paddock = nullptr;
    SceneObject* animal = nullptr;
};

using Heard = std::vector<std::string>;

}  // namespace

TEST_F(PhysicsScene, ReportsGoToEveryEnabledComponentOfBothObjects) {
    auto& silent = paddock->add<Listener>(log);
    // Were it still called, the log would hold "paddock enter animal" twice.
    silent.set_enabled(false);
    step();
    EXPECT_TRUE(log.empty());

    move(*animal, {1, 0, 1});
    step();
    EXPECT_EQ(log, (Heard{"paddock enter animal", "animal enter paddock"}));
    log.clear();
    step();
    EXPECT_TRUE(log.empty());

    // The capsule's near side is now at z = 4.6, well past the paddock's face at z = 2.
    move(*animal, {1, 0, 5});
    step();
    EXPECT_EQ(log, (Heard{"paddock exit animal", "animal exit paddock"}));
}

TEST_F(PhysicsScene, BodyOnAnAncestorCountsAndItsOwnPartsNeverReport) {
    // A herd object with a body carries a trigger of its own and a child with a plain box.
    SceneObject& herd = scene.create("herd");
    herd.add<PhysicsBody>();
    auto& zone = herd.add<SphereCollider>();
    zone.is_trigger = true;
    zone.radius = 1.f;
    SceneObject& part = scene.create("part", &herd.transform());
    part.add<BoxCollider>();
    part.add<Listener>(log);
    move(herd, {20, 0, 0});
    step();
    EXPECT_TRUE(log.empty()) << "the body's own trigger and box are one thing";

    move(herd, {0, 0, 0});
    // The check below looks for one entry rather than the whole log: the herd's own sphere meets
    // the paddock too, and the paddock's listener also writes.
    step();
    // The child's box meets the paddock trigger through the body on its parent.
    EXPECT_NE(std::find(log.begin(), log.end(), "part enter paddock"), log.end());

    // Without any body neither side reports.
    SceneObject& rock = scene.create("rock");
    rock.transform().local_position = {30, 0, 0};
    rock.add<BoxCollider>();
    rock.add<Listener>(log);
    move(herd, {20, 0, 0});
    // Lets the herd's leaving be reported now, so that the clear removes it and the rock's check
    // starts from an empty log.
    step();
    log.clear();
    // The rock's 1 m cube then spans y = 0 to 1 inside the paddock, so it is the missing body, not
    // distance, that keeps the log empty.
    move(rock, {0, 0.5f, 0});
    step();
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsScene, SwitchingOffDropsContactsSilentlyAndSwitchingOnReportsAgain) {
    move(*animal, {0, 0, 0});
    step();
    log.clear();

    struct Case {
        const char* what;
        void (*off)(SceneObject& animal);
        void (*on)(SceneObject& animal);
    };
    const Case cases[] = {
        {"collider disabled", [](SceneObject& a) { a.get<CapsuleCollider>()->set_enabled(false); },
         [](SceneObject& a) { a.get<CapsuleCollider>()->set_enabled(true); }},
        {"object deactivated", [](SceneObject& a) { a.set_active(false); },
         [](SceneObject& a) { a.set_active(true); }},
    };
    // Each round starts with the animal inside and in contact, and its closing enter restores that
    // state for the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.off(*animal);
        step();
        EXPECT_TRUE(log.empty()) << "no exit for a collider switched off inside";
        move(*animal, {10, 0, 0});
        step();
        move(*animal, {0, 0, 0});
        step();
        // The log has not been cleared since the switch-off, so this covers the steps out of the
        // paddock and back in as well.
        EXPECT_TRUE(log.empty()) << "a switched-off collider meets nothing";
        c.on(*animal);
        step();
        EXPECT_EQ(log, (Heard{"paddock enter animal", "animal enter paddock"}));
        log.clear();
    }

    scene.destroy(*animal);
    step();
    step();
    EXPECT_TRUE(log.empty()) << "a destroyed collider leaves without a report";
    // The paddock's box is the one left.
    EXPECT_EQ(physics().collider_count(), 1);
}

TEST_F(PhysicsScene, AHookThatSwitchesTheOtherSideOffStopsItsReport) {
    // The paddock hears first (its collider is older) and switches the animal's collider off.
    struct Sender : Component {
        void on_trigger_enter(Collider& other) override { other.set_enabled(false); }
    };
    // One contact is told to two sides in turn, so what the first side's hook changes must be
    // noticed before the second side is called.
    paddock->add<Sender>();
    move(*animal, {0, 0, 0});
    step();
    EXPECT_EQ(log, (Heard{"paddock enter animal"}));
    animal->get<CapsuleCollider>()->set_enabled(true);
    // No step runs between switching on and moving away, so the overlap cannot be found afresh at
    // the old place.
    move(*animal, {10, 0, 0});
    step();
    EXPECT_EQ(log, (Heard{"paddock enter animal"})) << "the dropped contact never leaves";
}

TEST_F(PhysicsScene, QueriesFollowTransformsLayersAndHierarchy) {
    // A sign on the ignore-raycast layer in front of the paddock, scaled up by its parent.
    SceneObject& stand = scene.create("stand");
    stand.transform().local_position = {0, 0, -5};
    stand.transform().local_scale = {2, 2, 2};
    SceneObject& sign = scene.create("sign", &stand.transform());
    sign.add<BoxCollider>().center = {0, 0.5f, 0};  // a 1 m cube, 2 m once scaled
    sign.set_layer(kIgnoreRaycastLayer);

    Vec3 eye{0, 1, -20};
    auto hit = physics().ray_cast(eye, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), paddock) << "the default layers skip the sign";
    EXPECT_NEAR(hit->distance, 18.f, 1e-4f);

    hit = physics().ray_cast(eye, {0, 0, 1}, 100.f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &sign);
    // The sign's near face is at z = -5 - 1 = -6, which is 14 from the eye; an unscaled cube would
    // put it at -5.5.
    EXPECT_NEAR(hit->distance, 14.f, 1e-4f) << "the parent's scale doubles the cube";

    sign.set_layer(0);
    stand.transform().local_position = {0, 0, -10};  // moved between fixed steps
    hit = physics().ray_cast(eye, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &sign);
    // With the stand at z = -10 the near face is at -11, 9 from the eye, although no step has run
    // since the move.
    EXPECT_NEAR(hit->distance, 9.f, 1e-4f);

    // The capsule now spans x = 0.1 to 0.9 and so reaches into the probe, which ends at x = 0.5;
    // the sign is far off at z = -10.
    move(*animal, {0.5f, 0, 0});
    auto found = physics().overlap_sphere({0, 0.5f, 0}, 0.5f, kAllLayers);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(physics().overlap_sphere({0, 0.5f, 0}, 0.5f, kAllLayers, TriggerHits::ignore),
              std::vector<Collider*>{animal->get<CapsuleCollider>()});
}

// Which body a collider belongs to is kept between steps; a body added to, switched off on, or
// reached through a new parent must be seen at the next step all the same.
TEST_F(PhysicsScene, ABodyThatComesGoesOrIsReparentedCountsFromTheNextStep) {
    SceneObject& rock = scene.create("rock");
    rock.add<BoxCollider>();
    rock.add<Listener>(log);
    step();
    EXPECT_TRUE(log.empty()) << "without a body a plain box never reports";

    auto& body = rock.add<PhysicsBody>();
    step();
    EXPECT_EQ(log, (Heard{"paddock enter rock", "rock enter paddock"}));

    // Switched off, the body still marks the rock's parts as one thing: nothing changes.
    log.clear();
    body.set_enabled(false);
    step();
    EXPECT_TRUE(log.empty());

    // A pebble under the animal (which has a body) belongs to the animal: the two never report.
    SceneObject& pebble = scene.create("pebble");
    pebble.transform().local_position = {10, 0, 0};
    auto& zone = pebble.add<SphereCollider>();
    zone.is_trigger = true;
    zone.radius = 2.f;
    pebble.add<Listener>(log);
    step();
    log.clear();
    EXPECT_NE(physics().contacts_now(zone).size(), 0u) << "the loose pebble touches the animal";
    pebble.transform().set_parent(&animal->transform());
    step();
    EXPECT_TRUE(physics().contacts_now(zone).empty()) << "one body now";
}
