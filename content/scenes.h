// The two scenes of the game and the templates they create objects from.
#pragma once

#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "game/kinds.h"

namespace content {

inline constexpr int kLoadingScene = 0;
inline constexpr int kGameScene = 1;

/// Builds the game scene: the farm, its paddocks and animals, the screens and the registry.
void build_game_scene(engine::Scene& scene);

/// Builds the loading scene, which loads the game scene.
void build_loading_scene(engine::Scene& scene);

/// Registers both scenes with their build indices.
void register_scenes(engine::SceneManager& scenes);

/// The template of each kind's animal.
const engine::Template& animal_template(AnimalKind kind);

/// The template of a guard dog (its patrol points are the scene's).
const engine::Template& dog_template();

}  // namespace content
