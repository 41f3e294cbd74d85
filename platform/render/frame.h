// The description of one frame that the renderer draws: plain data, rebuilt by the game each
// frame (from its scene) and handed over whole. Nothing here refers to GL.
//
// World space follows the game's conventions: y up, +z forward, +x right (left-handed), angles in
// degrees. The interface list is in screen pixels with the origin at the bottom-left, y up.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/assets.h"

namespace engine {

/// Where the frame is seen from.
struct CameraView {
    Vec3 position{0.f};
    Quat rotation = identity_rotation();  ///< +z of the rotation is the view direction
    float fov_y = 60.f;                   ///< vertical field of view, degrees
    float near_plane = 0.3f;              ///< distance of the near clipping plane
    float far_plane = 500.f;              ///< distance of the far clipping plane

    Mat4 view() const;
    /// Projection for a screen `aspect` (width / height).
    Mat4 projection(float aspect) const;
};

/// Sun, sky and air.
struct Environment {
    Vec3 sun_direction = glm::normalize(Vec3(0.4f, -1.f, 0.6f));  ///< the way sunlight travels
    Vec3 sun_colour{1.f, 0.96f, 0.88f};
    float sun_intensity = 1.f;
    Vec3 ambient_sky{0.56f, 0.66f, 0.78f};     ///< light from above
    Vec3 ambient_ground{0.42f, 0.40f, 0.30f};  ///< light bounced from below
    float ambient_intensity = 0.55f;
    Vec3 sky_top{0.36f, 0.62f, 0.92f};      ///< sky colour overhead
    Vec3 sky_horizon{0.80f, 0.90f, 0.96f};  ///< sky colour at the horizon
    Vec3 fog_colour{0.80f, 0.90f, 0.96f};
    float fog_start = 60.f;        ///< distance where fog begins
    float fog_end = 220.f;         ///< distance where it hides everything
    float shadow_strength = 0.8f;  ///< 0: shadows invisible, 1: no sunlight in shadow
    float shadow_distance = 80.f;  ///< how far from the camera shadows are drawn
};

/// A lamp: light from a point that fades out at `range`.
struct PointLight {
    Vec3 position{0.f};
    Vec3 colour{1.f, 0.8f, 0.5f};
    float intensity = 1.f;
    float range = 8.f;
};

/// One mesh to draw. Equal mesh and material pairs are drawn together as instances.
struct MeshDraw {
    MeshId mesh = 0;
    MaterialId material = 0;
    Mat4 model{1.f};  ///< local to world
    Vec4 tint{1.f};   ///< multiplies the material's colour for this one draw
    /// A mesh of rigid parts: where this draw's part matrices (part to model, the mesh's
    /// `part_count` of them) start in `RenderFrame::part_matrices`. -1: the parts stand as
    /// modelled.
    int first_part = -1;
};

/// A sprite in the world, facing the camera or standing with its own rotation.
struct SpriteDraw {
    SpriteId sprite = 0;
    Vec3 position{0.f};
    Vec2 size{1.f};         ///< world units
    Vec2 pivot{0.5f, 0.f};  ///< point of the sprite at `position` (0,0 bottom-left)
    Vec4 tint{1.f};
    bool billboard = true;                ///< turns to face the camera
    Quat rotation = identity_rotation();  ///< when not a billboard: the sprite faces -z of this
    bool on_top = false;                  ///< drawn over the scene, like a label's picture
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Bottom, Middle, Top };

/// Text placed in the world (signs, labels over paddocks).
struct TextDraw {
    std::string text;  ///< UTF-8; '\n' breaks lines
    FontId font = 0;
    Vec3 position{0.f};  ///< anchor point (see `align`)
    float size = 0.5f;   ///< font size in world units
    Vec4 colour{1.f};
    Vec4 outline_colour{0.f, 0.f, 0.f, 0.f};
    float outline = 0.f;  ///< outline width as a share of `size` (0.08 is bold)
    HAlign align = HAlign::Centre;
    bool billboard = true;                ///< turns to face the camera
    Quat rotation = identity_rotation();  ///< when not a billboard: text reads facing -z of this
    /// Drawn over the scene (after everything else, without the depth test or the fog), like a
    /// label: nothing in the world hides it.
    bool on_top = false;
};

enum class ParticleShape {
    Soft,   ///< round glow fading outwards
    Ring,   ///< thin circle (tap marker, shock waves)
    Spark,  ///< four-pointed twinkle
    Disc,   ///< solid round dot (confetti, dust)
};

/// One particle as it stands this frame (simulation lives in `ParticleEffects`).
struct Particle {
    Vec3 position{0.f};
    float size = 0.2f;  ///< world units across
    Vec4 colour{1.f};
    ParticleShape shape = ParticleShape::Soft;
    bool additive = true;  ///< adds light (glows) rather than covering (dust)
    bool flat = false;     ///< lies on the ground (xz plane) instead of facing the camera
    float rotation = 0.f;  ///< degrees about the facing axis
};

/// One element of the interface pass.
struct UiItem {
    enum class Kind {
        Bitmap,     ///< a sprite or a plain colour rectangle
        Text,       ///< text laid out in the rectangle
        MaskBegin,  ///< starts a stencil mask of the rectangle's (sprite's) shape at `mask_level`
        MaskEnd,    ///< removes the mask started with the same rectangle and level
    };
    Kind kind = Kind::Bitmap;
    Vec2 position{0.f};        ///< bottom-left corner, pixels
    Vec2 size{0.f};            ///< pixels
    float rotation = 0.f;      ///< degrees counter-clockwise about the rectangle's centre
    Vec4 colour{1.f};          ///< multiplies the sprite (or is the colour of a plain rectangle)
    SpriteId sprite = 0;       ///< 0: plain rectangle
    bool nine_slice = false;   ///< stretch by the sprite's borders
    float border_scale = 1.f;  ///< size of nine-slice borders relative to the artwork
    float fill = 1.f;          ///< share drawn from the left (bars, slider fills)
    /// Drawn only where at least this many masks cover it (0: anywhere). A MaskBegin item of
    /// level L draws where L-1 masks are and raises that area to L.
    int mask_level = 0;
    /// Inverts the mask test: drawn only where the stencil differs from `mask_level`, that is
    /// outside the shape of the innermost mask around it (everywhere when there is none).
    bool outside_mask = false;
    /// Share of the picture's colour drained to grey (a control that cannot act); pictures only.
    float grey = 0.f;

    // Text (Kind::Text).
    std::string text;
    FontId font = 0;
    float font_size = 24.f;  ///< pixels
    HAlign align = HAlign::Centre;
    VAlign valign = VAlign::Middle;
    bool wrap = false;  ///< break lines at the rectangle's width
    Vec4 outline_colour{0.f};
    float outline = 0.f;  ///< pixels
    Vec4 shadow_colour{0.f};
    Vec2 shadow_offset{0.f};  ///< pixels
};

/// Everything the renderer draws in one frame.
struct RenderFrame {
    /// Whether there is a world to see: false for a screen of the interface alone (a scene
    /// without a camera), which is drawn over the fog colour without any of the world's passes.
    bool world = true;
    CameraView camera;
    Environment environment;
    std::vector<PointLight> lights;
    std::vector<MeshDraw> meshes;
    std::vector<Mat4> part_matrices;  ///< the parts of the mesh draws of rigid parts
    std::vector<SpriteDraw> sprites;
    std::vector<TextDraw> texts;
    std::vector<Particle> particles;
    std::vector<UiItem> ui;
};

/// Graphics quality chosen by preset index: 0 Low, 1 Medium, 2 High.
struct QualitySettings {
    int preset = 2;
    bool shadows = true;
    int shadow_map_size = 2048;    ///< texels on a side
    int shadow_taps = 16;          ///< samples per pixel: more taps, softer edges
    int msaa_samples = 4;          ///< 0: no anti-aliasing
    float render_scale = 1.f;      ///< share of the screen resolution the world is drawn at
    float particle_density = 1.f;  ///< share of particles effects emit
};

/// The settings of a preset; indices outside 0..2 are clamped.
QualitySettings quality_preset(int index);

/// What a frame cost.
struct RenderStats {
    int draw_calls = 0;         ///< every draw call of the frame, all passes
    long triangles = 0;         ///< triangles drawn in the main view and interface
    long shadow_triangles = 0;  ///< triangles drawn into the shadow map
    int mesh_draws = 0;         ///< MeshDraw entries of the frame
    int mesh_batches = 0;       ///< instanced calls they became
    int ui_draw_calls = 0;      ///< calls of the interface pass
};

}  // namespace engine
