// The farm's field and paddocks, built into the game scene.
#pragma once

#include "content/farm_layout.h"
#include "platform/scene.h"

class AnimalPaddock;
class Container;
class Game_controller;

namespace content {

/// The field: its grazing areas and the parent of the animals, registered in `c`.
void build_field(engine::Scene& s, Container& c);

/// One paddock at its spot: fences, gate, trigger volume, inside areas and count label.
AnimalPaddock& build_paddock(engine::Scene& s, const layout::PaddockSpot& spot, Game_controller& gc);

}  // namespace content
