// The farm's models, made from simple shapes at start-up: ground with paths and a pond, fences
// and gates, the farmhouse and yard, lamps, trees, paddock signs, the eight animals and the
// guard dog. Every animal is a few rigid parts (body, head, legs, tail) so motions can be made by
// turning parts about their pivots.
#pragma once

#include <string>
#include "content/farm_rooms.h"
#include <vector>

#include "core/kinds.h"
#include "platform/math.h"
#include "platform/render/assets.h"
#include "platform/render/mesh.h"

namespace art {

using engine::MeshData;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// --- the field --------------------------------------------------------------------------------

/// A path of packed earth through the grass: a polyline with a width.
struct GroundPath {
    std::vector<Vec2> points;  ///< x, z
    float width = 2.5f;
};

/// How far a ground point (x, z) lies from a path's middle line.
float distance_to_path(const GroundPath& path, Vec2 point);

/// Layout of the ground mesh: its extent, the paths and the pond.
struct GroundLayout {
    Vec2 size{140.f, 140.f};  ///< x and z extent, centred on the origin
    int cells = 110;          ///< grid cells on a side
    std::vector<GroundPath> paths;
    Vec2 pond_centre{-30.f, 25.f};
    Vec2 pond_radii{9.f, 6.f};  ///< 0 for no pond
    float pond_depth = 0.9f;
    /// Half size (x, z) of a rectangle around the origin kept level at height 0, where animals
    /// walk on a flat navigation mesh; 0 for none. The ground eases into its rolls outside it.
    Vec2 level_half{0.f};
};

/// Height of the ground at (x, z) for a layout (the navigation bake and props can follow it).
float ground_height(const GroundLayout& layout, float x, float z);
MeshData build_ground(const GroundLayout& layout);
/// The pond's water surface (drawn with the water material) at the layout's pond.
MeshData build_pond_water(const GroundLayout& layout);

MeshData build_fence_post();              ///< 1.2 m post standing on y = 0
MeshData build_fence_rail(float length);  ///< two rails along +z from z = 0 to `length`
/// One leaf of a two-leaf gate, hinged at the origin and reaching `width` along +x
/// (`mirrored`: along -x, for the right-hand leaf).
MeshData build_gate_leaf(float width, bool mirrored);
MeshData build_farmhouse();        ///< about 9 x 7 m, door facing -z
MeshData build_barn();             ///< about 8 x 10 m, doors facing -z
MeshData build_lamp_post();        ///< 3.2 m post; its lantern glass is `build_lamp_glass`
MeshData build_lamp_glass();       ///< the glowing part, drawn with the glow material
Vec3 lamp_light_offset();          ///< where the lamp's light sits above its foot
MeshData build_tree(int variant);  ///< 0..3: round oaks, a pine, a birch
MeshData build_bush(int variant);
MeshData build_paddock_sign();  ///< board on two posts, face towards -z
MeshData build_hay_bale();
MeshData build_trough();
MeshData build_feed_pile();  ///< an opened sack on a heap of grain, about 1.5 m across
MeshData build_rock(int variant);
MeshData build_flower_patch(int variant);

// --- animals ----------------------------------------------------------------------------------

/// One rigid part, modelled around its own pivot (legs hang down from the hip, heads reach
/// forward from the neck).
struct AnimalPart {
    std::string name;  ///< "body", "head", "leg_fl", "leg_fr", "leg_bl", "leg_br", "leg_l", "leg_r", "tail"
    MeshData mesh;
    Vec3 pivot{0.f};  ///< where the pivot sits in the animal's frame (feet on y = 0, facing +z)
};

struct AnimalModel {
    std::string name;  ///< "goose" ... "chicken", "dog"
    std::vector<AnimalPart> parts;
    float height = 1.f;                       ///< top of the head above the ground
    float length = 1.f;                       ///< nose to tail
    float graze_pitch = 48.f;                 ///< degrees the head bends down to eat (long necks bend further)
    float tail_swing = 10.f;                  ///< degrees the tail swings to each side
    float tail_rate = 3.f;                    ///< radians of the tail's swing per second
    int part(const std::string& name) const;  ///< index of a part, -1 if it has none
};

/// The model of one of the eight kinds.
AnimalModel build_animal(AnimalKind kind);
/// The guard dog's model.
AnimalModel build_dog();

enum class Motion { Idle, Walk, Run, Eat };

/// The local transform of each part (in the animal's frame) for a motion at `time` seconds.
/// Legs swing in opposite pairs, the body bobs, heads dip to graze.
std::vector<engine::Mat4> pose_animal(const AnimalModel& model, Motion motion, float time);

// --- registering ------------------------------------------------------------------------------

/// Names of the shared materials.
inline constexpr const char* kMatFlat = "art/flat";      ///< faceted, vertex coloured
inline constexpr const char* kMatSmooth = "art/smooth";  ///< smooth shading (animals' round parts)
inline constexpr const char* kMatAnimal = "art/animal";  ///< faceted with a rim light
inline constexpr const char* kMatWater = "art/water";    ///< transparent with a highlight
inline constexpr const char* kMatGlow = "art/glow";      ///< lamp glass, windows at night
inline constexpr const char* kMatLeaves = "art/leaves";  ///< canopy: both sides

/// Registers the materials and the props (mesh names "art/<prop>") with the renderer's assets.
void register_farm_art(engine::RenderAssets& assets, const GroundLayout& layout);

}  // namespace art
