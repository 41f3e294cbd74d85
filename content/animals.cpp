// The animal templates: one per kind, with the tuning that suits the kind.
#include <array>

#include "content/scenes.h"
#include "herd/player.h"

namespace content {

namespace {

struct AnimalTuning {
    AnimalKind kind;
    float patrol_radius;  ///< how far it wanders from where it stands, metres
    float flee_ahead;     ///< how far ahead of it the flee point sits: the length of one scare run
};

constexpr std::array<AnimalTuning, 8> kTuning = {{
    {AnimalKind::Goose, 3.f, 4.f},
    {AnimalKind::Goat, 3.5f, 4.5f},
    {AnimalKind::Ostrich, 4.f, 5.f},
    {AnimalKind::Pig, 3.f, 4.f},
    {AnimalKind::Cow, 3.f, 4.f},
    {AnimalKind::Horse, 4.f, 5.f},
    {AnimalKind::Sheep, 3.f, 4.f},
    {AnimalKind::Chicken, 2.5f, 3.5f},
}};

engine::Template make(const AnimalTuning& t) {
    engine::Template tmpl;
    tmpl.name = std::string(kind_name(t.kind));
    tmpl.build = [t](engine::SceneObject& root) {
        engine::Scene& s = root.scene();
        auto& flee = s.create("FleePoint", &root.transform());
        flee.transform().local_position = {0.f, 0.f, t.flee_ahead};
        auto& p = root.add<Player>();
        p.animalType = t.kind;
        p.patrolRadius = t.patrol_radius;
        p.fearZoneToRun = &flee.transform();
        root.tag = "Animal";
    };
    return tmpl;
}

}  // namespace

const engine::Template& animal_template(AnimalKind kind) {
    static const std::array<engine::Template, 8> templates = [] {
        std::array<engine::Template, 8> out;
        for (const AnimalTuning& t : kTuning) out[static_cast<std::size_t>(index_of(t.kind))] = make(t);
        return out;
    }();
    return templates[static_cast<std::size_t>(index_of(kind))];
}

}  // namespace content
