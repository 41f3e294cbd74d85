// The game scene's looks. The scene is built from the farm's layout with the objects the game
// needs (paddocks, gates, signs, the sun, the camera); dressing it gives those objects their
// models and lights and adds the scenery around them: the ground with its paths and pond,
// fences, the farmhouse yard, lamps, trees, and a sky that follows the sun.
//
// Only a run that draws is dressed: a headless engine keeps the bare scene (no art is made).
#pragma once

#include <string>
#include <vector>

#include "content/art/farm_art.h"
#include "game/kinds.h"
#include "platform/animator.h"
#include "platform/render/assets.h"
#include "platform/render/frame.h"
#include "platform/render/particles.h"
#include "platform/render/scene_render.h"
#include "platform/scene.h"

namespace art {

/// The art of the game, registered on first use and kept for the whole program: every mesh,
/// material, sprite and font the game scene draws. Registering needs no GL.
engine::RenderAssets& game_assets();
/// Empty when everything could be made; otherwise why not (fonts missing, say).
const std::string& game_assets_error();

/// Gives the built game scene its models, lights and scenery (nothing for a headless engine).
/// Called once, at the end of the game scene's build.
void dress_farm(engine::Scene& scene);

/// The template of a kind's animal with its model: builds the plain animal, then adds the
/// rigid parts and the motions that follow its animation controller.
const engine::Template& dressed_animal_template(::AnimalKind kind);

/// Gives an object the model of an animal (the guard dog too) and the motions that go with it.
void dress_animal(engine::SceneObject& root, AnimalKind kind);

/// Sky, light and air for a frame of the scene: night, dawn, day and dusk as the sun moves.
engine::Environment farm_environment(const engine::Scene& scene);

/// Options of the walk from the scene to a frame: the screen, the sky and the fonts.
engine::SceneRenderOptions farm_render_options(const engine::Scene& scene, int width, int height);

/// The frame of the game scene for a `width` x `height` screen: everything its renderers, lights,
/// texts and canvases show, and the particles of its effects. `interface` false leaves the
/// screens out.
engine::RenderFrame farm_frame(const engine::Scene& scene, int width, int height, bool interface = true);

// --- components the dressing adds ---------------------------------------------------------

/// Plays an animal's idle, walk, run and eat motions on its parts. The motion comes from the
/// bools "Run", "Walk" and "Eating" of the animation controller on the same object; an object
/// without one moves its legs by how fast it goes.
class AnimalMotion : public engine::Component {
  public:
    AnimalKind kind = AnimalKind::Pig;
    /// The part objects, in the order of the kind's model.
    std::vector<engine::Ref<engine::Transform>> parts;
    /// Seconds into the motions; each animal starts at its own point so a herd does not march.
    float time = 0.f;
    Motion motion = Motion::Idle;

    void on_start() override;
    void on_late_update() override;

    /// The motion the controller (or the pace) asks for now.
    Motion wanted() const;

  private:
    engine::Ref<engine::Animator> animator_;
    engine::Vec3 last_position_{0.f};
    float pace_ = 0.f;
    float blend_ = 1.f;  // 0 just after a change of motion, 1 once the new motion has taken over
    std::vector<engine::Mat4> from_;
};

/// The farm's particles: sparkles and dust where a tap scares, thinned by the quality preset.
class FarmEffects : public engine::Component {
  public:
    engine::ParticleEffects effects{11};

    void on_late_update() override;

  private:
    int scares_seen_ = 0;
};

}  // namespace art
