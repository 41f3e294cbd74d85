// The farm itself: the field with its grazing areas, and the eight paddocks with their gates.
#include "content/farm.h"

#include <string>

#include "content/farm_layout.h"
#include "game/container.h"
#include "game/game_controller.h"
#include "herd/animal_paddock.h"
#include "herd/door.h"
#include "herd/random_point.h"
#include "platform/animator.h"
#include "platform/ui/ui.h"

namespace content {

void build_field(engine::Scene& s, Container& c) {
    auto& field = s.create("Field");
    auto& areas = s.create("FieldAreas", &field.transform());
    int i = 0;
    for (const auto& a : layout::kFieldAreas) {
        auto& o = s.create("FieldArea" + std::to_string(i++), &areas.transform());
        o.transform().local_position = a.centre;
        o.add<RandomPoint>().SphereRadius = a.radius;
        c.RandomPoints.push_back(o.get<RandomPoint>());
    }
    auto& zone = s.create("ZoneToWalk", &field.transform());
    c.zone_to_walk = &zone.transform();
    auto& animals = s.create("Animals");
    c.AnimalsParrent = &animals.transform();
}

AnimalPaddock& build_paddock(engine::Scene& s, const layout::PaddockSpot& spot, Game_controller& gc) {
    std::string kind(kind_name(spot.kind));
    auto& root = s.create(kind + "Paddock");
    root.transform().local_position = spot.centre;
    root.transform().local_rotation = engine::yaw_rotation(spot.gate_yaw);
    auto& paddock = root.add<AnimalPaddock>();
    paddock.type = spot.kind;
    paddock.spawnRaduis = layout::kPaddockHalf * 0.55f;
    paddock._gameController = &gc;

    // Inside areas: where the animals wander while they are home.
    for (int i = 0; i < 2; ++i) {
        auto& a = s.create(kind + "InsideArea" + std::to_string(i), &root.transform());
        a.transform().local_position = {i == 0 ? -1.2f : 1.2f, 0.f, -0.6f};
        a.add<RandomPoint>().SphereRadius = layout::kPaddockHalf * 0.45f;
        paddock.randomZoneInSide.push_back(a.get<RandomPoint>());
    }

    // The gate: its object switches layers; each leaf has its own controller.
    auto& gate = s.create(kind + "Gate", &root.transform());
    gate.transform().local_position = {0.f, 0.f, layout::kPaddockHalf};
    gate.tag = "Gate";
    gate.set_layer(3);
    auto& door = gate.add<Door>();
    for (int side = 0; side < 2; ++side) {
        auto& leaf = s.create(kind + (side == 0 ? "GateLeafLeft" : "GateLeafRight"), &gate.transform());
        leaf.transform().local_position = {(side == 0 ? -0.5f : 0.5f) * layout::kGateWidth, 0.f, 0.f};
        leaf.tag = "Gate";
        door.anim.push_back(&leaf.add<engine::Animator>());
    }
    paddock.door = &door;

    // The count label above the paddock.
    auto& label = s.create(kind + "CountLabel", &root.transform());
    label.transform().local_position = {0.f, 2.6f, 0.f};
    paddock.animals_count = &label.add<engine::ui::WorldText>();
    return paddock;
}

}  // namespace content
