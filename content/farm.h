// The farm's field and paddocks, built into the game scene from the numbers of farm_layout.h.
#pragma once

#include "content/farm_layout.h"
#include "content/farm_rooms.h"
#include "platform/nav/nav_world.h"
#include <vector>

#include "platform/scene.h"

namespace farm {
class AnimalPaddock;
class Container;
class Dogs_Patroling;
class Game_controller;
}  // namespace farm

namespace content {

/// How the navigation mesh is baked: fine enough for a fence, with room around fences and gate
/// leaves for animals up to a sheep's width.
engine::NavSettings farm_nav_settings();

/// Walkable ground: a square of `half` metres around the origin. The navigation mesh is baked
/// from it and from every blocker of the same build when that build is created.
engine::SceneObject& build_ground(engine::Scene& s, float half);

/// The field: the scene's physics and navigation, the ground, the grazing areas, the pond, the
/// farmhouse and its yard, and the parent of the animals, registered in `c`.
void build_field(engine::Scene& s, Container& c);

/// The guard dogs of the yard, made from `dog` at their homes with the yard's patrol points and
/// put on the yard's list. Needs the yard of `build_field`.
std::vector<Dogs_Patroling*> build_guard_dogs(engine::Scene& s, const engine::Template& dog);

/// One paddock at its spot: fences, the two-leaf gate, the trigger volume over its inside, the
/// inside areas and the count label.
AnimalPaddock& build_paddock(engine::Scene& s, const layout::PaddockSpot& spot, Game_controller& gc);

}  // namespace content
