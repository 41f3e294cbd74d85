// The path test scene: a small walled field for trying out navigation with several agents at
// once. It is no part of the game's flow; `--path-test` starts the program in it.
//
// Six agents stand in a row at the near edge. "CHECK PATHS" has `AiControl` plan a path for each
// of them to a random point of the field's areas and shows how many came out complete; "GO" has
// `wtf` send them all to its one target far ahead, beyond the mesh, so they cross the field
// around the wall and crowd at its far edge. Four stand-alone animals (`Animal`) wander in the
// middle meanwhile and scare each other off when they touch.
#pragma once

#include "platform/scene.h"
#include "platform/scene_manager.h"

namespace content {

inline constexpr int kPathTestScene = 2;

/// Builds the path test scene.
void build_path_test_scene(engine::Scene& s);

/// Registers the path test scene under its build index.
void register_path_test_scene(engine::SceneManager& scenes);

}  // namespace content
