// The scene's side of drawing: components that put meshes and lights on scene objects, and the
// walk over a scene that turns it into a `RenderFrame` (meshes, lights, sprites, world texts and
// the interface's draw list). The walk needs no GL, so headless runs and tests can inspect what
// would be drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/render/assets.h"
#include "platform/render/frame.h"
#include "platform/render/particles.h"
#include "platform/scene.h"

namespace engine {

/// Draws a registered mesh with a material at its object's pose.
class MeshRenderer : public Component {
  public:
    MeshId mesh = 0;
    MaterialId material = 0;
    Vec4 tint{1.f};  ///< multiplies the material colour of this one object
    /// A mesh of rigid parts: the transforms that move its parts, in the order of their indices
    /// (each part is drawn at its transform's pose relative to this object). Empty: the mesh is
    /// drawn as modelled.
    std::vector<Ref<Transform>> parts;
};

/// The draw of a mesh renderer; the matrices of its parts (if it has any) go to
/// `frame.part_matrices`.
MeshDraw mesh_draw_of(const MeshRenderer& renderer, RenderFrame& frame);

/// A light on a scene object. A directional light shines along its object's +z (the sun); a
/// point light shines from its object's position (a yard lamp).
class Light : public Component {
  public:
    enum class Type { Directional, Point };
    Type type = Type::Point;
    Vec3 colour{1.f, 0.85f, 0.6f};
    float intensity = 1.f;
    float range = 8.f;  ///< point lights: distance where the light has faded out
};

/// Particle effects at home on a scene object: thinned by the engine's quality preset as they are
/// emitted, advanced each frame on the scaled clock, and drawn by the walk.
class ParticleSystem : public Component {
  public:
    ParticleEffects effects;

    void on_late_update() override;
};

/// What the walk needs besides the scene.
struct SceneRenderOptions {
    Vec2 screen{1280.f, 720.f};         ///< pixels of the screen the frame is for
    Environment environment;            ///< sky, fog and ambient; a directional light replaces its sun
    std::string regular_font = "sans";  ///< font names in the assets
    std::string bold_font = "bold";
    std::string rounded_sprite = "ui/rounded";  ///< nine-slice used for plain panels with a corner radius
    bool interface = true;                      ///< include the canvases' draw list
    /// Draw from the lists of components kept since the last walk of this scene while its
    /// structure has not changed (false collects them afresh, as after any change).
    bool reuse_lists = true;
};

/// Builds the frame of a scene as seen from its main camera: every active, enabled mesh renderer,
/// light, sprite renderer, world text and particle system, and (when asked) the interface of its
/// canvases in draw order with their masks. Without a main camera the camera stays at its defaults.
///
/// Which components take part is kept with the scene and collected again only when its
/// `structure_version` moves (or a canvas's sort order, or the assets, change); each walk reads
/// the poses, colours, texts and pictures of those components afresh, so a kept walk gives the
/// same frame as one that collects everything anew.
RenderFrame build_render_frame(const Scene& scene, const RenderAssets& assets,
                               const SceneRenderOptions& options);

/// Appends the interface of the scene's canvases to `frame.ui` (screen pixels, bottom-left).
void append_interface(const Scene& scene, const RenderAssets& assets, const SceneRenderOptions& options,
                      RenderFrame& frame);

}  // namespace engine
