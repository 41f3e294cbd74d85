// The game scene's looks. The scene is built from the farm's layout with the objects the game
// needs (paddocks, gates, signs, the sun, the camera); dressing it gives those objects their
// models and lights and adds the scenery around them: the ground with its paths and pond,
// fences, the farmhouse yard, lamps, trees, and a sky that follows the sun.
//
// Only a run that draws is dressed: a headless engine keeps the bare scene (no art is made).
#pragma once

#include <memory>
#include "content/farm_rooms.h"
#include <string>
#include <string_view>
#include <vector>

#include "content/art/farm_art.h"
#include "core/kinds.h"
#include "platform/render/assets.h"
#include "platform/render/scene_render.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"

namespace art {

/// The whole of the game's art: the renderer's registry and the models of the animals and the dog
/// (each model is drawn as one mesh of rigid parts, `meshes` and `dog_mesh`).
struct GameArt {
    engine::RenderAssets assets;
    PerKind<AnimalModel> models;
    /// Per kind, the mesh of its rigid parts.
    PerKind<engine::MeshId> meshes;
    AnimalModel dog;
    engine::MeshId dog_mesh = 0;
};

/// Makes all of the art from code, as a start without an asset pack does (about half a second).
/// `error` gets why something could not be made (fonts missing, say), else stays empty.
std::unique_ptr<GameArt> make_game_art(std::string* error);
/// The art as the asset pack's art chunk. A loaded model keeps its parts' names and pivots, and
/// its parts' meshes only in the registry.
std::string write_game_art(const GameArt& art);
/// Makes the art's start (the fonts and the screens' pieces) from code, as the asset pack's start
/// art chunk: a pack that holds it in place of the whole art has the rest made during the load.
std::string make_start_art(std::string* error);
/// Reads what `write_game_art` wrote into `art`, which must be empty; false (with `why_not`) when
/// the bytes are damaged, and `art` is then to be thrown away.
bool read_game_art(std::string_view bytes, GameArt& art, std::string* why_not);

/// The art of the game, loaded from the asset pack or else made, on first use and kept for the whole program: every mesh,
/// material, sprite and font the game scene draws. Registering needs no GL.
engine::RenderAssets& game_assets();
/// Empty when everything made so far could be made; otherwise why not (fonts missing, say).
const std::string& game_assets_error();
/// Drops the CPU's copies of the art's pixels and vertices once the whole art is made and has
/// been drawn (the renderer holds its own); until then, or once done, it does nothing.
void release_drawn_art();
/// The art made so far, without making more: at least what the loading screen is drawn with.
const engine::RenderAssets& game_assets_so_far();
/// The pieces of the art still to make, each a step of the game scene's load weighing its usual
/// cost in hundredths of a second; run in order.
std::vector<engine::LoadStep> game_art_steps();

/// Gives the built game scene its models, lights and scenery (nothing for a headless engine).
/// Called once, at the end of the game scene's build.
void dress_farm(engine::Scene& scene);

/// The template of a kind's animal with its model: builds the plain animal, then adds the
/// rigid parts and the motions that follow its animation controller.
const engine::Template& dressed_animal_template(AnimalKind kind);

/// The guard dog's template with its model.
const engine::Template& dressed_dog_template();

/// Gives a feed pile its looks.
void dress_feed(engine::SceneObject& root);

/// Gives an animal of a kind its model and the motions that follow its animation controller.
void dress_animal(engine::SceneObject& root, AnimalKind kind);
/// The same for the guard dog.
void dress_dog(engine::SceneObject& root);
/// Gives `root` a model's rigid parts (drawn as one `mesh` of parts, `scale` times life size)
/// and the motions that follow its animation controller.
void dress_model(engine::SceneObject& root, const AnimalModel& model, engine::MeshId mesh, float scale);

}  // namespace art
