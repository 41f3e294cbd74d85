// The two scenes of the game and the templates they create objects from.
#pragma once

#include "platform/scene.h"
#include "content/farm_rooms.h"
#include "platform/scene_manager.h"
#include "core/kinds.h"

#include <vector>

namespace content {

inline constexpr int kLoadingScene = 0;
inline constexpr int kGameScene = 1;

/// Builds the game scene: the farm, its paddocks and animals, the screens and the registry.
void build_game_scene(engine::Scene& scene);
/// The same in steps, for a load in the background: `drawn` adds the art and the farm's looks,
/// which only a run that draws has, and `heard` the making of the sounds.
std::vector<engine::LoadStep> game_scene_steps(bool drawn, bool heard);

/// Builds the loading scene, which loads the game scene.
void build_loading_scene(engine::Scene& scene);

/// Registers both scenes with their build indices.
void register_scenes(engine::SceneManager& scenes);

/// The template of each kind's animal.
const engine::Template& animal_template(AnimalKind kind);

/// The template of a guard dog (its patrol points are the scene's).
const engine::Template& dog_template();

}  // namespace content
