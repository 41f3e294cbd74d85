// The animal templates: one per kind, with the body and the tuning that suit the kind.
//
// Every animal walks at the same stroll and runs at the same pace (its states set those); the
// kinds differ in size, in how quickly they get going and turn, in how far they wander and in
// how far one scare drives them. A scare run should carry an animal standing a few metres before
// its gate well inside (the inside is 8 m deep), and no scare run should cross the whole field.
#include <array>
#include "content/farm_rooms.h"

#include "content/art/sprites.h"
#include "content/layers.h"
#include "content/scenes.h"
#include "content/sounds/sounds.h"
#include "herd/animal_marker.h"
#include "herd/animation_animal.h"
#include "herd/dogs_patroling.h"
#include "herd/player.h"
#include "platform/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/screen_size_floor.h"
#include "platform/sprite.h"

namespace content {

namespace {

struct AnimalTuning {
    AnimalKind kind;
    float patrol_radius;  ///< how far it wanders from where it stands, metres
    float flee_ahead;     ///< how far ahead of it the flee point sits: the length of one scare run
    float radius;         ///< body radius, metres
    float height;         ///< body height, metres
    float acceleration;   ///< m/s²
    float turn_rate;      ///< deg/s while walking or running
};

constexpr std::array<AnimalTuning, kKindCount> kTuning = {{
    {AnimalKind::Goose, 3.f, 4.f, 0.25f, 0.7f, 6.f, 480.f},
    {AnimalKind::Goat, 3.5f, 4.5f, 0.35f, 1.f, 7.f, 420.f},
    {AnimalKind::Ostrich, 4.f, 5.f, 0.4f, 2.f, 6.f, 360.f},
    {AnimalKind::Pig, 3.f, 4.f, 0.4f, 0.9f, 5.f, 360.f},
    {AnimalKind::Cow, 3.f, 4.f, 0.55f, 1.5f, 4.f, 300.f},
    {AnimalKind::Horse, 4.f, 5.f, 0.55f, 1.7f, 6.f, 360.f},
    {AnimalKind::Sheep, 3.f, 4.f, 0.4f, 1.f, 6.f, 400.f},
    {AnimalKind::Chicken, 2.5f, 3.5f, 0.2f, 0.5f, 8.f, 540.f},
}};
static_assert(every_kind_once(kTuning), "every kind has its tuning");

/// The mark's side, metres, when the camera is near enough that it needs no growing.
constexpr float kMarkMetres = 0.6f;

/// The kind's mark floating over the animal's head, drawn over the scene and kept big enough to
/// find on screen; shown while the animal is out.
void add_mark(engine::SceneObject& root, const AnimalTuning& t, Player& animal) {
    auto& mark = root.scene().create("Mark", &root.transform());
    mark.transform().local_position = {0.f, t.height, 0.f};
    auto& badge = mark.add<engine::SpriteRenderer>();
    badge.sprite = art::mark_sprite(index_of(t.kind));
    badge.size = engine::Vec2(kMarkMetres);
    badge.billboard = true;
    badge.on_top = true;
    // Its lower edge just over the head, whatever size it grows to.
    badge.facing_offset = {0.f, kMarkMetres * 0.5f + 0.05f};
    badge.set_enabled(false);
    auto& floor = mark.add<engine::ScreenSizeFloor>();
    floor.reference_height = kMarkMetres;
    floor.max_scale = 100.f;  // the camera may stand far off to frame a spread herd
    auto& marker = mark.add<AnimalMarker>();
    marker.animal = &animal;
    marker.badge = &badge;
    marker.floor = &floor;
}

engine::Template make(const AnimalTuning& t) {
    engine::Template tmpl;
    tmpl.name = std::string(kind_name(t.kind));
    tmpl.build = [t](engine::SceneObject& root) {
        engine::Scene& s = root.scene();
        root.tag = "Animal";
        root.set_layer(layers::kAnimals);

        // The flee point rides ahead of the animal.
        auto& flee = s.create("FleePoint", &root.transform());
        flee.transform().local_position = {0.f, 0.f, t.flee_ahead};

        auto& agent = root.add<engine::NavAgent>();
        agent.speed = 0.7f;  // a stroll until its states say otherwise
        agent.radius = t.radius;
        agent.height = t.height;
        agent.acceleration = t.acceleration;
        agent.angular_speed = t.turn_rate;
        agent.avoidance = engine::NavAvoidance::Medium;

        // What the paddocks' trigger volumes and the scare sphere see.
        auto& body = root.add<engine::CapsuleCollider>();
        body.radius = t.radius;
        body.height = t.height;
        body.center = {0.f, t.height * 0.5f, 0.f};
        root.add<engine::PhysicsBody>();

        auto& animator = root.add<engine::Animator>();
        root.add<Animation_animal>()._animator = &animator;
        // Its call: loudest for the animals nearest the listener over the field.
        auto& call = root.add<engine::AudioSource>();
        call.clip = game_sounds().calls[static_cast<std::size_t>(index_of(t.kind))];
        call.volume = 0.8f;
        call.spatial_blend = 0.7f;
        call.min_distance = 18.f;
        call.max_distance = 60.f;

        auto& p = root.add<Player>();
        p.animalType = t.kind;
        p.patrolRadius = t.patrol_radius;
        p.fearZoneToRun = &flee.transform();
        add_mark(root, t, p);
    };
    return tmpl;
}

}  // namespace

const engine::Template& dog_template() {
    static const engine::Template tmpl = [] {
        engine::Template t;
        t.name = "Dog";
        t.build = [](engine::SceneObject& root) {
            root.tag = "Dog";
            auto& agent = root.add<engine::NavAgent>();
            agent.speed = Dogs_Patroling::kWalkSpeed;
            agent.radius = 0.3f;
            agent.height = 0.9f;
            agent.acceleration = 6.f;
            agent.angular_speed = 420.f;
            // The dogs give way to nobody's herd: animals step round a running dog.
            agent.avoidance = engine::NavAvoidance::Medium;
            agent.priority = 30;
            auto& animator = root.add<engine::Animator>();
            root.add<Animation_animal>()._animator = &animator;
            // The bark carries across the yard and fades over the field.
            auto& bark = root.add<engine::AudioSource>();
            bark.clip = game_sounds().bark;
            bark.volume = 0.8f;
            bark.spatial_blend = 0.7f;
            bark.min_distance = 18.f;
            bark.max_distance = 60.f;
            root.add<Dogs_Patroling>();
        };
        return t;
    }();
    return tmpl;
}

const engine::Template& animal_template(AnimalKind kind) {
    static const std::array<engine::Template, kKindCount> templates = [] {
        std::array<engine::Template, kKindCount> out;
        for (const AnimalTuning& t : kTuning) out[static_cast<std::size_t>(index_of(t.kind))] = make(t);
        return out;
    }();
    return templates[static_cast<std::size_t>(index_of(kind))];
}

}  // namespace content
