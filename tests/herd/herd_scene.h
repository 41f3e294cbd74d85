// A small farm for the herd tests: 30 x 30 m of ground, one chicken paddock on the far side with
// its gate facing the field (towards -z), two field areas, and a game controller that is only
// asked questions (its object stays hidden, so it never starts up by itself).
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "content/farm.h"
#include "content/scenes.h"
#include "game/container.h"
#include "game/game_controller.h"
#include "herd/animal_paddock.h"
#include "herd/door.h"
#include "herd/player.h"
#include "herd/random_point.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"

using namespace farm;

namespace herd_testing {

using engine::Vec3;

constexpr float kFrame = 1.f / 60.f;

/// Straight-line distance on the ground, leaving out the height.
inline float flat_distance(Vec3 a, Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

class HerdScene : public ::testing::Test {
  protected:
    static constexpr content::layout::PaddockSpot kSpot{AnimalKind::Chicken, {0.f, 0.f, 8.f}, 180.f};
    static constexpr Vec3 kFieldA{-6.f, 0.f, -6.f};
    static constexpr Vec3 kFieldB{6.f, 0.f, -6.f};
    static constexpr float kFieldRadius = 2.f;

    void SetUp() override {
        engine::Log::instance().clear();
        prefs.set_int("Chicken_paddock", 1);
        scene.begin_build();
        engine::Physics::of(scene);
        engine::NavSystem::of(scene);
        content::build_ground(scene, 15.f);
        auto& registry = scene.create("Container");
        container = &registry.add<Container>();
        for (Vec3 at : {kFieldA, kFieldB}) {
            auto& area = scene.create("FieldArea");
            area.transform().local_position = at;
            auto& point = area.add<RandomPoint>();
            point.SphereRadius = kFieldRadius;
            field.push_back(&point);
        }
        animals = &scene.create("Animals").transform();
        auto& controller_object = scene.create("GameController");
        controller_object.set_active(false);
        controller = &controller_object.add<Game_controller>();
        controller->container = container;
        paddock = &content::build_paddock(scene, kSpot, *controller);
        container->Chicken_paddock = paddock;
        container->RandomPoints = field;
        tap = &scene.create("TapMarker").transform();
        scene.finish_build();
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    /// Steps frames until `done` holds, at most `limit` seconds; whether it came to hold.
    bool until(float limit, const std::function<bool()>& done) {
        for (float t = 0.f; t < limit; t += kFrame) {
            if (done()) return true;
            scene.frame(kFrame);
        }
        return done();
    }

    /// Buys one more chicken into the paddock: it appears inside, counted, wired to the areas.
    Player& buy_chicken() {
        int owned = paddock->animal_max_count + 1;
        paddock->BuyAnimal(content::animal_template(AnimalKind::Chicken), owned, nullptr, 0.f, animals, 0,
                           field);
        return *paddock->In_Side_animals.back();
    }

    /// An animal of any kind standing in the field, outside every paddock, facing +z.
    Player& place(AnimalKind kind, Vec3 at) {
        auto& o = scene.instantiate(content::animal_template(kind), at, engine::identity_rotation(), animals);
        Player& p = *o.get<Player>();
        p.pointToGoOutSide = field;
        return p;
    }

    /// Puts the tap marker `distance` metres from the animal at `bearing` degrees from where it
    /// faces (0 ahead, 180 straight behind; positive to its right).
    engine::Transform& tap_at_bearing(const Player& a, float bearing, float distance = 2.f) {
        float yaw = engine::yaw_of(a.transform().rotation()) + bearing;
        tap->set_position(a.transform().position() + engine::yaw_rotation(yaw) * engine::kForward * distance);
        return *tap;
    }

    bool in_state(const Player& a, const State* s) const { return a._sm && a._sm->currentState() == s; }

    Vec3 gate_centre() const { return content::layout::gate_centre(kSpot); }

    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 2024};
    engine::Scene scene{engine};
    Container* container = nullptr;
    Game_controller* controller = nullptr;
    AnimalPaddock* paddock = nullptr;
    engine::Transform* animals = nullptr;
    engine::Transform* tap = nullptr;
    std::vector<engine::Ref<RandomPoint>> field;
};

}  // namespace herd_testing
