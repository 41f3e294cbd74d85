#include "content/art/farm_dressing.h"
#include "content/farm_rooms.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/animal_art.h"
#include "content/art/palette.h"
#include "content/art/sprites.h"
#include "content/art/sun_clips.h"
#include "content/farm_layout.h"
#include "content/game_pack.h"
#include "content/scenes.h"
#include "game/daylight.h"
#include "game/lamp_glow.h"
#include "game/sun.h"
#include "herd/gate_leaf_swing.h"
#include "input/scare_effects.h"
#include "platform/asset_pack.h"
#include "platform/engine.h"
#include "platform/part_motion.h"
#include "platform/render/assets_pack.h"
#include "platform/screen_size_floor.h"
#include "platform/sprite.h"
#include "platform/text_table.h"
#include "platform/ui/ui.h"
#include "scenery/dealyed_activation.h"
#include "scenery/tree_swinger.h"

#ifndef PASTURINE_FONT_DIR
#define PASTURINE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace art {

using engine::Mat4;
using engine::MeshData;
using engine::Quat;
using engine::rgb;
using engine::SceneObject;
using engine::Transform;
namespace layout = content::layout;

namespace {

// Colours of the dressing's own pieces, in the art's warm palette.
using palette::kWood;
using palette::kWoodDark;
const Vec4 kSignBoard = rgb(214, 162, 104);  // a lighter wood, so the painted prices stand out
const Vec4 kSignText = rgb(255, 250, 236);
const Vec4 kSignOutline = rgb(90, 56, 30);

// Material names of the dressing: the ground takes shadows but casts none, and small props are
// too small for their shadows to be worth a draw of their own.
constexpr const char* kMatGround = "game/ground";
constexpr const char* kMatProp = "game/prop";

float hash1(float x) {
    float h = std::sin(x * 91.7f) * 43758.5453f;
    return h - std::floor(h);
}

// --- the game's ground ----------------------------------------------------------------------

Vec3 gate_centre_of(const layout::PaddockSpot& p) {
    return p.centre + engine::yaw_rotation(p.gate_yaw) * Vec3(0.f, 0.f, layout::kPaddockHalf);
}

GroundLayout make_ground_layout() {
    GroundLayout l;
    l.size = Vec2(180.f);
    l.cells = 150;
    // Animals walk on a flat mesh: the field and a margin round it stay level.
    l.level_half = Vec2(layout::kFieldHalf + 1.5f);
    l.pond_centre = Vec2(layout::kPond.centre.x, layout::kPond.centre.z);
    l.pond_radii = Vec2(layout::kPond.radius * 0.95f);
    l.pond_depth = 0.7f;
    // Packed earth where hooves wear the grass: in front of every gate, and the yard.
    for (const auto& p : layout::kPaddocks) {
        Vec3 g = gate_centre_of(p);
        Vec3 out = engine::yaw_rotation(p.gate_yaw) * engine::kForward;
        Vec3 a = g - out * 0.6f, b = g + out * 3.2f;
        l.paths.push_back({{Vec2(a.x, a.z), Vec2(b.x, b.z)}, layout::kGateWidth + 0.6f});
    }
    const layout::Rect& y = layout::kYard;
    Vec2 yc = (y.min + y.max) * 0.5f;
    float yw = std::min(y.max.x - y.min.x, y.max.y - y.min.y);
    l.paths.push_back({{Vec2(y.min.x + 2.5f, yc.y - 1.f), Vec2(y.max.x - 2.f, y.min.y + 2.f)}, yw * 0.45f});
    l.paths.push_back({{Vec2(yc.x, y.min.y + 1.f), Vec2(yc.x + 6.f, y.min.y - 6.f)}, 2.2f});
    // The lane past the farm, from the barn along the field's left side.
    l.paths.push_back({{layout::kRoad.begin(), layout::kRoad.end()}, layout::kRoadWidth});
    return l;
}

const GroundLayout& ground_layout() {
    static const GroundLayout l = make_ground_layout();
    return l;
}

float ground_at(float x, float z) {
    return ground_height(ground_layout(), x, z);
}

/// A point of the world's ground plane (x, z) at the ground's height.
Vec3 on_ground(Vec2 p) {
    return Vec3(p.x, ground_at(p.x, p.y), p.y);
}

/// Lamps stand a little taller than the art's post.
constexpr float kLampScale = 1.1f;

/// Where a pen's lamp stands in the pen's frame: beside the gate, across from the sign.
Vec3 pen_lamp_spot(float half, float gate_half) {
    return {-gate_half - 1.1f, 0.f, half + 0.6f};
}

/// Where the yard's lamps stand: either side of each building's door.
std::vector<Vec2> yard_lamp_spots() {
    std::vector<Vec2> out;
    for (const layout::Block& b : layout::kBuildings) {
        Vec3 door = b.centre + engine::yaw_rotation(b.yaw) * Vec3(0.f, 0.f, -b.size.z * 0.5f - 1.2f);
        for (float side : {-1.f, 1.f}) {
            Vec3 at = door + engine::yaw_rotation(b.yaw) * Vec3(side * b.size.x * 0.42f, 0.f, 0.f);
            out.emplace_back(at.x, at.z);
        }
    }
    return out;
}

// --- meshes of the dressing's own -----------------------------------------------------------

// A shop sign arching over a gate: a wide board on two tall posts facing +z with a name plank on
// top, so the texts of its views sit on the board (the views hang at the board's middle).
MeshData build_shop_sign() {
    MeshData m;
    using engine::place;
    const float mid = layout::kSignBoardHeight, half = layout::kSignHalfWidth;
    const float post_top = layout::kSignTop - 0.3f;
    for (float x : {-(half - 0.1f), half - 0.1f}) {
        engine::add_bevel_box(m, place(Vec3(x, post_top * 0.5f, -0.1f)), Vec3(0.2f, post_top, 0.2f), 0.03f,
                              kWoodDark);
        engine::add_cylinder(m, place(Vec3(x, post_top, -0.1f), Vec3(0.f, 45.f, 0.f)), 0.14f, 0.f, 0.15f, 4,
                             kWoodDark);
    }
    engine::add_bevel_box(m, place(Vec3(0.f, mid, 0.f)), Vec3(2.f * half, 1.62f, 0.1f), 0.035f, kWood);
    engine::add_bevel_box(m, place(Vec3(0.f, mid, 0.03f)), Vec3(2.f * half - 0.24f, 1.38f, 0.08f), 0.025f,
                          kSignBoard);
    // Plank seams on the board's face.
    for (float y : {-0.45f, 0.f, 0.45f})
        engine::add_box(m, place(Vec3(0.f, mid + y + 0.225f, 0.072f)), Vec3(2.f * half - 0.3f, 0.025f, 0.01f),
                        kWood);
    const float plank = layout::kSignTop - 0.28f;
    engine::add_bevel_box(m, place(Vec3(0.f, plank, 0.f)), Vec3(2.6f, 0.52f, 0.1f), 0.03f, kWoodDark);
    engine::add_bevel_box(m, place(Vec3(0.f, plank, 0.03f)), Vec3(2.44f, 0.4f, 0.08f), 0.02f, kWood);
    return m;
}

// Fence runs of a paddock in its own frame (gate on +z): the back, the sides and the gate side
// on both sides of the opening, with stout posts at the gate's hinges.
MeshData build_paddock_fence(float half, float gate_half) {
    MeshData post = build_fence_post(), rail = build_fence_rail(1.f), m;
    auto run = [&](Vec2 from, Vec2 to, bool last_post) {
        Vec2 d = to - from;
        float len = glm::length(d);
        int n = std::max(1, int(std::round(len / 2.2f)));
        float yaw = glm::degrees(std::atan2(d.x, d.y));
        for (int i = 0; i <= n; ++i) {
            Vec2 p = from + d * (float(i) / float(n));
            if (i < n || last_post) m.append(post, glm::translate(Mat4(1.f), Vec3(p.x, 0.f, p.y)));
            if (i == n) break;
            Mat4 r =
                glm::translate(Mat4(1.f), Vec3(p.x, 0.f, p.y)) * glm::mat4_cast(engine::yaw_rotation(yaw));
            m.append(rail, glm::scale(r, Vec3(1.f, 1.f, len / float(n))));
        }
    };
    run({-half, -half}, {half, -half}, true);
    run({half, -half}, {half, half}, false);
    run({-half, half}, {-half, -half}, false);
    run({-half, half}, {-gate_half, half}, true);
    run({half, half}, {gate_half, half}, true);
    for (float x : {-gate_half, gate_half})
        m.append(post, glm::scale(glm::translate(Mat4(1.f), Vec3(x, 0.f, half)), Vec3(1.5f, 1.25f, 1.5f)));
    // A trough against the back fence, hay in a corner and the lamp's post by the gate: every pen
    // has them, so they are part of the pen's one mesh.
    m.append(build_trough(), glm::translate(Mat4(1.f), Vec3(0.f, 0.f, -half + 0.7f)));
    m.append(build_lamp_post(),
             glm::scale(glm::translate(Mat4(1.f), pen_lamp_spot(half, gate_half)), Vec3(kLampScale)));
    m.append(build_hay_bale(), glm::scale(glm::translate(Mat4(1.f), Vec3(half - 1.f, 0.f, -half + 1.1f)) *
                                              glm::mat4_cast(engine::yaw_rotation(35.f)),
                                          Vec3(0.8f)));
    return m;
}

// A fence round the field, left open where a paddock's own back fence already closes it.
MeshData build_field_fence() {
    MeshData post = build_fence_post(), rail = build_fence_rail(1.f), m;
    const float f = layout::kFieldHalf + 0.6f;
    auto behind_paddock = [](Vec2 p) {
        for (const auto& pd : layout::kPaddocks)
            if (std::abs(p.x - pd.centre.x) < layout::kPaddockHalf + 2.2f &&
                std::abs(p.y - pd.centre.z) < layout::kPaddockHalf + 2.2f)
                return true;
        return false;
    };
    const Vec2 corners[] = {{-f, -f}, {f, -f}, {f, f}, {-f, f}};
    for (int side = 0; side < 4; ++side) {
        Vec2 a = corners[side], b = corners[(side + 1) % 4];
        int n = int(std::round(glm::length(b - a) / 2.2f));
        float yaw = glm::degrees(std::atan2(b.x - a.x, b.y - a.y));
        for (int i = 0; i < n; ++i) {
            Vec2 p = a + (b - a) * (float(i) / float(n)), q = a + (b - a) * (float(i + 1) / float(n));
            if (behind_paddock((p + q) * 0.5f)) continue;
            m.append(post, glm::translate(Mat4(1.f), Vec3(p.x, ground_at(p.x, p.y), p.y)));
            m.append(post, glm::translate(Mat4(1.f), Vec3(q.x, ground_at(q.x, q.y), q.y)));
            Mat4 r = glm::translate(Mat4(1.f), Vec3(p.x, ground_at(p.x, p.y), p.y)) *
                     glm::mat4_cast(engine::yaw_rotation(yaw));
            m.append(rail, glm::scale(r, Vec3(1.f, 1.f, glm::length(q - p))));
        }
    }
    return m;
}

Mat4 standing(Vec2 at, float yaw, float scale = 1.f) {
    Mat4 m = glm::translate(Mat4(1.f), Vec3(at.x, ground_at(at.x, at.y), at.y)) *
             glm::mat4_cast(engine::yaw_rotation(yaw));
    return glm::scale(m, Vec3(scale));
}

// A dog's kennel for the yard.
MeshData build_kennel() {
    MeshData m;
    using engine::place;
    engine::add_bevel_box(m, place(Vec3(0.f, 0.45f, 0.f)), Vec3(1.2f, 0.9f, 1.4f), 0.04f, rgb(196, 92, 60));
    std::vector<Vec2> gable = {{-0.8f, 0.f}, {0.8f, 0.f}, {0.f, 0.6f}};
    engine::add_extrusion(m, place(Vec3(0.f, 0.88f, 0.f)), gable, 1.6f, rgb(120, 84, 60));
    engine::add_box(m, place(Vec3(0.f, 0.38f, -0.71f)), Vec3(0.56f, 0.62f, 0.04f), rgb(40, 30, 28));
    return m;
}

// Everything round the yard that never moves, as one mesh: the fence round the field, the barn
// just outside the yard with its doors towards it, a kennel and hay bales inside.
MeshData build_farm_static() {
    MeshData m = build_field_fence();
    const layout::Rect& y = layout::kYard;
    m.append(build_barn(), standing({y.min.x - 6.5f, (y.min.y + y.max.y) * 0.5f + 1.f}, -90.f));
    m.append(build_kennel(), standing({y.max.x - 2.f, y.max.y - 2.f}, 200.f));
    MeshData hay = build_hay_bale();
    m.append(hay, standing({y.min.x + 1.6f, y.min.y + 1.8f}, 15.f));
    m.append(hay, standing({y.min.x + 1.4f, y.min.y + 3.3f}, 80.f));
    m.append(hay, standing({y.min.x + 3.f, y.min.y + 1.6f}, 50.f));
    for (Vec2 at : yard_lamp_spots()) m.append(build_lamp_post(), standing(at, 0.f, kLampScale));
    return m;
}

// A paddock's floor: a patch a hair above the ground, one unit on each side of its centre
// (scaled to the pen), a mottled white so each pen can tint it.
MeshData build_pen_floor() {
    MeshData m;
    auto height = [](float x, float z) { return 0.015f; };
    auto colour = [](float x, float z) {
        float n = hash1(x * 13.1f + z * 7.7f) * 0.08f + 0.92f;
        return Vec4(n, n, n, 1.f);
    };
    engine::add_grid(m, Mat4(1.f), Vec2(2.f), 12, 12, height, colour);
    return m;
}

Vec4 pen_floor_colour(AnimalKind kind) {
    const Rgb8 floor = animal_art(kind).pen_floor;
    return rgb(floor.r, floor.g, floor.b);
}

// --- sprites the screens ask for by their own names ------------------------------------------

using engine::Bitmap;
using engine::Paint;
using engine::Painter;

Bitmap paint_tap_ring() {
    // A soft white ring; the marker tints and fades it.
    Bitmap img(128, 128);
    Painter p(img);
    Vec2 c(64.f);
    p.fill([c](Vec2 q) { return std::abs(glm::length(q - c) - 52.f) - 5.f; }, Vec2(0.f), Vec2(128.f),
           Paint::solid(Vec4(1.f, 1.f, 1.f, 0.95f)), 2.f);
    p.fill([c](Vec2 q) { return glm::length(q - c) - 46.f; }, Vec2(0.f), Vec2(128.f),
           Paint::solid(Vec4(1.f, 1.f, 1.f, 0.18f)), 8.f);
    return img;
}

Bitmap paint_finger() {
    // A pointing hand: a white glove with a dark outline and a little tap flash at its tip.
    Bitmap img(128, 128);
    Painter p(img);
    auto hand = [](Vec2 q) {
        float finger = Painter::capsule_shape(Vec2(52.f, 22.f), Vec2(52.f, 70.f), 11.f)(q);
        float palm = Painter::rounded_rect_shape(Vec2(38.f, 58.f), Vec2(94.f, 112.f), 16.f)(q);
        float knuckles = Painter::capsule_shape(Vec2(66.f, 62.f), Vec2(88.f, 62.f), 10.f)(q);
        float thumb = Painter::capsule_shape(Vec2(40.f, 80.f), Vec2(26.f, 66.f), 9.f)(q);
        return std::min(std::min(finger, palm), std::min(knuckles, thumb));
    };
    p.fill([&](Vec2 q) { return hand(q - Vec2(3.f, 4.f)); }, Vec2(0.f), Vec2(128.f),
           Paint::solid(Vec4(0.f, 0.f, 0.f, 0.25f)), 4.f);
    p.fill([&](Vec2 q) { return hand(q) - 4.f; }, Vec2(0.f), Vec2(128.f), Paint::solid(rgb(70, 50, 40)));
    p.fill(hand, Vec2(0.f), Vec2(128.f),
           Paint::linear(Vec4(1.f), Vec2(40.f, 30.f), rgb(226, 230, 240), Vec2(90.f, 110.f)));
    p.line(Vec2(66.f, 70.f), Vec2(66.f, 80.f), 2.5f, Paint::solid(rgb(170, 170, 186)));
    p.line(Vec2(78.f, 70.f), Vec2(78.f, 80.f), 2.5f, Paint::solid(rgb(170, 170, 186)));
    for (int i = 0; i < 3; ++i) {
        float a = -2.4f + float(i) * 0.8f;
        Vec2 d(std::cos(a), std::sin(a));
        p.line(Vec2(52.f, 14.f) + d * 6.f, Vec2(52.f, 14.f) + d * 13.f, 3.f, Paint::solid(rgb(255, 220, 90)));
    }
    return img;
}

Bitmap paint_gift() {
    Bitmap img(128, 128);
    Painter p(img);
    Vec4 box = rgb(236, 80, 96), ribbon = rgb(255, 214, 80);
    p.fill(Painter::ellipse_shape(Vec2(64.f, 116.f), Vec2(42.f, 7.f)), Vec2(0.f), Vec2(128.f),
           Paint::solid(Vec4(0.f, 0.f, 0.f, 0.22f)), 5.f);
    p.rounded_rect(Vec2(22.f, 56.f), Vec2(106.f, 114.f), 8.f,
                   Paint::linear(box, Vec2(0.f, 56.f), rgb(196, 52, 74), Vec2(0.f, 114.f)));
    p.rounded_rect(Vec2(16.f, 40.f), Vec2(112.f, 62.f), 7.f, Paint::solid(rgb(250, 110, 120)));
    p.rounded_rect(Vec2(56.f, 40.f), Vec2(72.f, 114.f), 2.f, Paint::solid(ribbon));
    for (float s : {-1.f, 1.f})
        p.fill(Painter::ellipse_shape(Vec2(64.f + s * 17.f, 30.f), Vec2(17.f, 11.f)), Vec2(0.f), Vec2(128.f),
               Paint::solid(ribbon));
    p.circle(Vec2(64.f, 36.f), 8.f, Paint::solid(rgb(240, 180, 50)));
    p.rounded_rect(Vec2(28.f, 66.f), Vec2(40.f, 104.f), 4.f, Paint::solid(Vec4(1.f, 1.f, 1.f, 0.25f)));
    return img;
}

Bitmap paint_merge() {
    // Two coloured pieces meeting in a star: "put two together".
    Bitmap img(128, 128);
    Painter p(img);
    Vec4 a = rgb(90, 190, 255), b = rgb(255, 170, 60);
    p.rounded_rect(Vec2(10.f, 44.f), Vec2(58.f, 92.f), 12.f, Paint::solid(rgb(40, 90, 150)));
    p.rounded_rect(Vec2(13.f, 46.f), Vec2(55.f, 88.f), 10.f, Paint::solid(a));
    p.rounded_rect(Vec2(70.f, 44.f), Vec2(118.f, 92.f), 12.f, Paint::solid(rgb(170, 90, 20)));
    p.rounded_rect(Vec2(73.f, 46.f), Vec2(115.f, 88.f), 10.f, Paint::solid(b));
    p.fill(Painter::star_shape(Vec2(64.f, 66.f), 26.f, 11.f, 5), Vec2(0.f), Vec2(128.f),
           Paint::solid(rgb(150, 110, 20)));
    p.fill(Painter::star_shape(Vec2(64.f, 64.f), 22.f, 9.f, 5), Vec2(0.f), Vec2(128.f),
           Paint::solid(rgb(255, 236, 120)));
    return img;
}

engine::SpriteSheet register_screen_sprites(engine::RenderAssets& a) {
    // Painted into the art's own sheet: one texture for the whole interface.
    engine::SpriteSheet sheet = register_sprites(a, {{"tap_ring", paint_tap_ring()},
                         {"icon_finger", paint_finger()},
                         {"icon_gift", paint_gift()},
                         {"icon_merge", paint_merge()}});
    // The screens name the art's own pictures by names of their own.
    auto alias = [&](const char* name, const std::string& of) {
        if (const engine::Sprite* s = a.sprite(a.find_sprite(of))) a.add_sprite(name, *s);
    };
    alias("icon_play", "icon/play");
    alias("icon_shop", "icon/shop");
    alias("icon_gold", "icon/gold");
    alias("icon_feed", "icon/feed_booster");
    alias("icon_clock", "icon/time_booster");
    for (AnimalKind k : kAllKinds)
        for (int level = 1; level <= 4; ++level)
            alias(("product_" + std::string(kind_name(k)) + "_" + std::to_string(level)).c_str(),
                  product_sprite(index_of(k), level));
    return sheet;
}

// --- the whole registry ---------------------------------------------------------------------

struct Registry : GameArt {
    /// The interface's sprite sheet while the art is made; the fonts' atlases move into it as
    /// they are made, so pictures and texts draw from one texture.
    engine::SpriteSheet sheet;
    std::string error;
    /// How many of the pieces (`kPieces`) have been made (all of them when loaded from the pack).
    std::size_t made = 0;
};

/// Registers a model as one mesh of rigid parts, so an animal is one draw. Only the body casts a
/// shadow: legs, tails and heads would add shadow triangles but no shape a player sees.
engine::MeshId register_parts(engine::RenderAssets& a, const AnimalModel& m) {
    MeshData all;
    for (const AnimalPart& part : m.parts) all.append_part(part.mesh, part.name == "body");
    return a.add_mesh("art/" + m.name + "/parts", std::move(all));
}

// The registry is made a piece at a time: the loading screen's own look first (its font and the
// screens' painted pieces), the rest as steps of the game scene's load. Everything runs on the
// main thread.
void load_font(Registry& r, const char* name, const char* file) {
    std::string error;
    if (auto font = engine::Font::load(std::string(PASTURINE_FONT_DIR) + "/" + file, 48.f, &error))
        r.sheet.add_font(r.assets, r.assets.add_font(name, std::move(font)));
    else if (r.error.empty())
        r.error = error;
}

void make_farm_models(Registry& r) {
    engine::RenderAssets& a = r.assets;
    register_farm_art(a, ground_layout());
    engine::Material ground;
    ground.cast_shadows = false;
    a.add_material(kMatGround, ground);
    engine::Material prop;
    prop.cast_shadows = false;
    a.add_material(kMatProp, prop);
    a.add_mesh("game/shop_sign", build_shop_sign());
    a.add_mesh("game/farm_static", build_farm_static());
    a.add_mesh("game/pen_floor", build_pen_floor());
}

template <AnimalKind K>
void make_animal(Registry& r) {
    r.models[kind_index(K)] = build_animal(K);
    r.meshes[kind_index(K)] = register_parts(r.assets, r.models[kind_index(K)]);
}

struct Piece {
    const char* what;
    void (*make)(Registry&);
    /// Its usual cost, in hundredths of a second of a desktop's work (a font's distance atlas
    /// takes longest).
    float weight;
};

const Piece kPieces[] = {
    {"the bold font", [](Registry& r) { load_font(r, "bold", "DejaVuSans-Bold.ttf"); }, 26.f},
    {"the screens' pieces",
     [](Registry& r) {
         r.sheet = register_screen_sprites(r.assets);
         // The font made before the sheet moves in now.
         r.sheet.add_font(r.assets, r.assets.find_font("bold"));
     },
     2.f},
    {"the plain font",
     [](Registry& r) {
         load_font(r, "sans", "DejaVuSans.ttf");
         // The last picture is in: the sheet is cut to what it holds.
         r.sheet.trim(r.assets);
     },
     26.f},
    {"the farm's models", make_farm_models, 5.f},
    {"the goose", make_animal<AnimalKind::Goose>, 0.1f},
    {"the goat", make_animal<AnimalKind::Goat>, 0.1f},
    {"the ostrich", make_animal<AnimalKind::Ostrich>, 0.1f},
    {"the pig", make_animal<AnimalKind::Pig>, 0.1f},
    {"the cow", make_animal<AnimalKind::Cow>, 0.1f},
    {"the horse", make_animal<AnimalKind::Horse>, 0.1f},
    {"the sheep", make_animal<AnimalKind::Sheep>, 0.1f},
    {"the chicken", make_animal<AnimalKind::Chicken>, 0.1f},
    {"the dog",
     [](Registry& r) {
         r.dog = build_dog();
         r.dog_mesh = register_parts(r.assets, r.dog);
     },
     0.1f},
};
constexpr std::size_t kPieceCount = std::size(kPieces);
/// The pieces the loading screen itself is drawn with.
constexpr std::size_t kLoadingScreenPieces = 2;

/// The pieces a pack's start art holds: the two fonts and the screens' pieces, which cannot be made
/// where the fonts' files are not at hand (a browser) and cost most to make. The rest (the models)
/// is made from code during the game scene's load.
constexpr std::size_t kStartArtPieces = 3;

/// The art of the run's asset pack: whole, or its start art with the rest still to make; null
/// (and one line in the log why) when there is none.
std::unique_ptr<Registry> registry_from_pack() {
    engine::AssetPack* pack = content::game_pack();
    if (!pack) {
        engine::log_line("the art is made from code: no asset pack to load it from");
        return nullptr;
    }
    auto start = std::chrono::steady_clock::now();
    std::string why;
    auto loaded = std::make_unique<Registry>();
    const bool whole = pack->has(content::kArtChunk) || !pack->has(content::kStartArtChunk);
    auto bytes = pack->chunk(whole ? content::kArtChunk : content::kStartArtChunk, &why);
    if (!bytes || !(whole ? read_game_art(*bytes, *loaded, &why)
                          : engine::read_render_assets(*bytes, loaded->assets, &why))) {
        engine::log_line("the art is made from code: " + why);
        return nullptr;
    }
    loaded->made = whole ? kPieceCount : kStartArtPieces;
    char line[96];
    std::snprintf(line, sizeof line, "the %s loaded from the asset pack in %.1f ms", whole ? "art" : "start art",
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    engine::log_line(line);
    return loaded;
}

/// The registry with as many pieces as have been made (the loading screen's at least).
Registry& registry_so_far() {
    static std::unique_ptr<Registry> r = [] {
        if (auto loaded = registry_from_pack()) return loaded;
        auto made = std::make_unique<Registry>();
        for (; made->made < kLoadingScreenPieces; ++made->made) kPieces[made->made].make(*made);
        return made;
    }();
    return *r;
}

void write_model(engine::ByteWriter& w, const AnimalModel& m, engine::MeshId mesh) {
    w.str(m.name);
    w.u32(std::uint32_t(m.parts.size()));
    for (const AnimalPart& p : m.parts) {
        w.str(p.name);
        for (int i = 0; i < 3; ++i) w.f32(p.pivot[i]);
    }
    w.f32(m.height);
    w.f32(m.length);
    w.f32(m.graze_pitch);
    w.f32(m.tail_swing);
    w.f32(m.tail_rate);
    w.u32(mesh);
}

bool read_model(engine::ByteReader& r, const engine::RenderAssets& a, AnimalModel& m, engine::MeshId& mesh) {
    m.name = r.str();
    for (std::uint32_t i = 0, n = r.count(16); i < n && !r.failed(); ++i) {
        AnimalPart p;
        p.name = r.str();
        for (int k = 0; k < 3; ++k) p.pivot[k] = r.f32();
        m.parts.push_back(std::move(p));
    }
    m.height = r.f32();
    m.length = r.f32();
    m.graze_pitch = r.f32();
    m.tail_swing = r.f32();
    m.tail_rate = r.f32();
    mesh = r.u32();
    if (r.failed()) return false;
    // The model's mesh is one of rigid parts, one part for each of the model's.
    const MeshData* data = a.mesh(mesh);
    return data && data->part_count == m.parts.size();
}

/// Makes the pieces up to (not including) `n`.
void make_pieces(std::size_t n) {
    Registry& r = registry_so_far();
    for (; r.made < std::min(n, kPieceCount); ++r.made) kPieces[r.made].make(r);
}

/// The whole registry.
Registry& registry() {
    make_pieces(kPieceCount);
    return registry_so_far();
}

// --- placing things -------------------------------------------------------------------------

struct Materials {
    engine::MaterialId flat, animal, water, glow, ground, prop;
};

Materials materials() {
    engine::RenderAssets& a = game_assets();
    return {a.find_material(kMatFlat),  a.find_material(kMatAnimal),
            a.find_material(kMatWater), a.find_material(kMatGlow),   a.find_material(kMatGround),
            a.find_material(kMatProp)};
}

engine::MeshRenderer& draw(SceneObject& o, const std::string& mesh, engine::MaterialId material,
                           Vec4 tint = Vec4(1.f)) {
    auto& r = o.add<engine::MeshRenderer>();
    r.mesh = game_assets().find_mesh(mesh);
    r.material = material;
    r.tint = tint;
    return r;
}

// A prop at `at` in its parent's frame, turned by `yaw` and scaled.
SceneObject& prop(engine::Scene& s, Transform& parent, const std::string& name, const std::string& mesh,
                  engine::MaterialId material, Vec3 at, float yaw, float scale = 1.f) {
    SceneObject& o = s.create(name, &parent);
    o.transform().local_position = at;
    o.transform().local_rotation = engine::yaw_rotation(yaw);
    o.transform().local_scale = Vec3(scale);
    draw(o, mesh, material);
    return o;
}

// A lamp post with its light, registered with the sun so it shines at night.
// A lamp's glass and light; its post is part of the mesh of the pen or the yard it stands in.
void lamp(engine::Scene& s, Transform& parent, const std::string& name, Vec3 at, Sun* sun,
          const Materials& m) {
    SceneObject& post = s.create(name, &parent);
    post.transform().local_position = at;
    post.transform().local_scale = Vec3(kLampScale);
    SceneObject& glass = s.create(name + "Glass", &post.transform());
    auto& glass_renderer = draw(glass, "art/lamp_glass", m.glow);
    SceneObject& bulb = s.create(name + "Light", &post.transform());
    bulb.transform().local_position = lamp_light_offset();
    auto& light = bulb.add<engine::Light>();
    light.type = engine::Light::Type::Point;
    light.colour = Vec3(1.f, 0.78f, 0.45f);
    light.intensity = 1.5f;
    light.range = 7.5f;
    auto& glow = post.add<LampGlow>();
    glow.light = &light;
    glow.glass = &glass_renderer;
    if (sun) sun->lamps.push_back(&light);
}

// The sign's texts stand on its board, facing the camera so they read from any view, with a
// coin beside the animal's price. The kind's name is painted on the top plank.
void dress_sign(engine::Scene& s, SceneObject& sign, AnimalKind kind, const Materials& m) {
    draw(sign, "game/shop_sign", m.flat);
    std::string k(kind_name(kind));
    auto& title_object = s.create(k + "SignTitle", &sign.transform());
    title_object.transform().local_position = {0.f, layout::kSignTop - 0.28f, 0.1f};
    auto& title = title_object.add<engine::ui::WorldText>();
    title.text = engine::text("kind." + k);
    title.height = 0.45f;
    title.billboard = false;
    title.color = kSignText;
    title.outline = kSignOutline;
    for (engine::ui::WorldText* t : sign.get_all_in_children<engine::ui::WorldText>(true)) {
        if (t == &title) continue;
        t->billboard = true;
        t->color = kSignText;
        t->outline = kSignOutline;
        const std::string& n = t->object().name;
        if (n.find("AnimalPrice") != std::string::npos) {
            // A coin beside the bare price (a paddock's price carries its "$").
            auto& coin = s.create(n + "Coin", t->object().transform().parent());
            coin.transform().local_position = t->transform().local_position;
            auto& sprite = coin.add<engine::SpriteRenderer>();
            sprite.facing_offset = t->facing_offset - Vec2(t->height * 0.55f, 0.f);
            sprite.sprite = "icon_gold";
            sprite.size = Vec2(t->height * 0.9f);
            sprite.billboard = true;
            sprite.on_top = true;
        }
    }
}

// The two leaves of a gate: each hangs at its hinge and reaches half the opening towards the
// other when shut.
void dress_gate(engine::Scene& s, SceneObject& left, SceneObject& right, const Materials& m) {
    float half = glm::length(right.transform().local_position - left.transform().local_position) * 0.5f;
    engine::RenderAssets& a = game_assets();
    for (SceneObject* leaf : {&left, &right}) {
        SceneObject* other = leaf == &left ? &right : &left;
        Quat shut = leaf->transform().local_rotation;
        if (auto* swing = leaf->get<GateLeafSwing>()) shut = engine::yaw_rotation(swing->closed_yaw);
        Vec3 reach = shut * engine::kRight;
        Vec3 towards = other->transform().local_position - leaf->transform().local_position;
        bool mirrored = glm::dot(reach, towards) < 0.f;
        std::string name =
            "game/gate_leaf_" + std::to_string(int(std::round(half * 100.f))) + (mirrored ? "m" : "");
        if (!a.find_mesh(name)) a.add_mesh(name, build_gate_leaf(half, mirrored));
        draw(*leaf, name, m.flat);
    }
}

void dress_paddocks(engine::Scene& s, Sun* sun, const Materials& m) {
    engine::RenderAssets& a = game_assets();
    for (const auto& spot : layout::kPaddocks) {
        std::string k(kind_name(spot.kind));
        SceneObject* paddock = s.find(k + "Paddock");
        if (!paddock) continue;
        Transform& pt = paddock->transform();
        const float h = layout::kPaddockHalf;
        float gate_half = layout::kGateWidth * 0.5f;
        SceneObject* left = s.find(k + "GateLeafLeft");
        SceneObject* right = s.find(k + "GateLeafRight");
        if (left && right) {
            dress_gate(s, *left, *right, m);
            gate_half = glm::length(right->transform().position() - left->transform().position()) * 0.5f;
        }
        std::string fence = "game/paddock_fence_" + std::to_string(int(std::round(gate_half * 100.f)));
        if (!a.find_mesh(fence)) a.add_mesh(fence, build_paddock_fence(h, gate_half));
        draw(s.create(k + "Fence", &pt), fence, m.flat);
        // The floor tells the pens apart at a glance: mud, straw, sand or lush grass.
        SceneObject& floor = s.create(k + "Floor", &pt);
        floor.transform().local_scale = Vec3(h - 0.25f, 1.f, h - 0.25f);
        draw(floor, "game/pen_floor", m.ground, pen_floor_colour(spot.kind));
        // A lamp on the gate's other side from the sign.
        lamp(s, pt, k + "Lamp", pen_lamp_spot(h, gate_half), sun, m);
        if (SceneObject* sign = s.find(k + "Sign")) dress_sign(s, *sign, spot.kind, m);
        if (SceneObject* label = s.find(k + "CountLabel"))
            if (auto* t = label->get<engine::ui::WorldText>()) {
                t->color = Vec4(1.f);
                t->outline = Vec4(0.15f, 0.1f, 0.05f, 0.9f);
            }
    }
}

// Trees, bushes, rocks and flowers round the field, clear of the field, the yard and the
// corner the camera looks from (where they would hide the farm).
void plant(engine::Scene& s, Transform& parent, const Materials& m) {
    const float field = layout::kFieldHalf;
    auto clear = [&](Vec2 p, float margin) {
        if (std::max(std::abs(p.x), std::abs(p.y)) < field + margin) return false;
        if (p.x + p.y < -2.f * field + 2.f && std::max(p.x, p.y) < -field * 0.2f) return false;
        // Nothing grows on the lane.
        if (distance_to_path(ground_layout().paths.back(), p) < layout::kRoadWidth * 0.5f + margin * 0.5f)
            return false;
        return true;
    };
    // The trees sway in a light wind, each at its own pace and heading.
    SceneObject& trees = s.create("Trees", &parent);
    auto& wind = trees.add<TreeSwinger>();
    wind.swingSpeedX = 1.1f;
    wind.swingSpeedRandomnessX = 0.35f;
    wind.swingMaxAngleX = 2.2f;
    wind.swingMaxAngleRandomnessX = 0.9f;
    wind.direction = 0.f;
    wind.directionRandomness = 180.f;
    wind.seed = 17;
    int planted = 0;
    for (int i = 0; i < 260 && planted < 95; ++i) {
        float a0 = hash1(float(i) * 3.1f) * 6.2831f;
        float r = field * 1.2f + hash1(float(i) * 5.7f) * field * 1.6f;
        Vec2 p(std::sin(a0) * r, std::cos(a0) * r);
        if (!clear(p, 4.f)) continue;
        ++planted;
        prop(s, trees.transform(), "Tree" + std::to_string(planted), "art/tree_" + std::to_string(i % 4), m.flat,
             on_ground(p), hash1(float(i)) * 360.f, 0.9f + hash1(float(i) * 9.f) * 0.55f);
    }
    int n = 0;
    for (int i = 0; i < 200 && n < 70; ++i) {
        float a0 = hash1(float(i) * 7.3f + 1.f) * 6.2831f;
        float r = field * 1.06f + hash1(float(i) * 4.1f) * field * 0.9f;
        Vec2 p(std::sin(a0) * r, std::cos(a0) * r);
        if (!clear(p, 1.5f)) continue;
        ++n;
        // One bush and one rock, turned and scaled: fewer kinds of mesh, fewer draws.
        std::string mesh = i % 3 == 0   ? "art/bush_0"
                           : i % 3 == 1 ? "art/flowers_" + std::to_string(i % 3)
                                        : "art/rock_1";
        prop(s, parent, "Shrub" + std::to_string(n), mesh, i % 3 == 0 ? m.flat : m.prop, on_ground(p),
             hash1(float(i)) * 360.f, 0.8f + hash1(float(i) * 1.9f) * 0.5f);
    }
    // Flowers dotted over the field, clear of the gates' aprons and the pond (animals walk
    // through them).
    // They open as the farm wakes: hidden through the opening flight, out when the night's
    // widgets slide in.
    SceneObject& flowers = s.create("FieldFlowers", &parent);
    auto& bloom = flowers.add<DealyedActivation>();
    bloom.delay = 2.5f;
    bloom.seed = 23;
    int f = 0;
    for (int i = 0; i < 120 && f < 26; ++i) {
        Vec2 p((hash1(float(i) * 2.3f + 5.f) - 0.5f) * 2.f * (field - 2.f),
               (hash1(float(i) * 6.1f + 2.f) - 0.5f) * 2.f * (field - 2.f));
        bool in_pen = false;
        for (const auto& pd : layout::kPaddocks)
            in_pen = in_pen || (std::abs(p.x - pd.centre.x) < layout::kPaddockHalf + 4.f &&
                                std::abs(p.y - pd.centre.z) < layout::kPaddockHalf + 4.f);
        Vec2 pond(layout::kPond.centre.x, layout::kPond.centre.z);
        if (in_pen || glm::length(p - pond) < layout::kPond.radius + 2.f) continue;
        if (p.x > layout::kYard.min.x - 1.f && p.y > layout::kYard.min.y - 1.f &&
            p.x < layout::kYard.max.x + 1.f)
            continue;
        ++f;
        prop(s, flowers.transform(), "FieldFlowers" + std::to_string(f), "art/flowers_" + std::to_string(i % 3), m.prop,
             on_ground(p), hash1(float(i) * 3.3f) * 360.f, 0.9f);
    }
    // Reeds and flowers round the pond.
    Vec2 pond(layout::kPond.centre.x, layout::kPond.centre.z);
    for (int i = 0; i < 9; ++i) {
        float a0 = float(i) / 9.f * 6.2831f + 0.3f;
        Vec2 p = pond + Vec2(std::sin(a0), std::cos(a0)) * (layout::kPond.radius + 0.5f);
        prop(s, parent, "PondFlowers" + std::to_string(i), "art/flowers_" + std::to_string(i % 3), m.prop,
             on_ground(p), float(i) * 50.f, 0.8f);
    }
}

void build_yard(engine::Scene& s, Transform& parent, Sun* sun, const Materials& m) {
    for (const layout::Block& b : layout::kBuildings) {
        SceneObject* house = s.find(b.name);
        if (!house) {
            house = &s.create(b.name, &parent);
            house->transform().local_position = b.centre;
            house->transform().local_rotation = engine::yaw_rotation(b.yaw);
        }
        // The model is about 8.4 x 6.4 m with its door on -z; fit it to the block.
        float scale = std::min(b.size.x / 8.4f, b.size.z / 6.4f);
        SceneObject& model = s.create(std::string(b.name) + "Model", &house->transform());
        model.transform().local_scale = Vec3(scale);
        // The building's own object may stand at its middle height: the model stands on the ground.
        model.transform().set_position(on_ground(Vec2(b.centre.x, b.centre.z)));
        draw(model, "art/farmhouse", m.flat);
    }
    int i = 0;
    for (Vec2 at : yard_lamp_spots())
        lamp(s, parent, "YardLamp" + std::to_string(++i), on_ground(at), sun, m);
}

// --- the dressed animals --------------------------------------------------------------------

engine::Template make_dressed(AnimalKind kind) {
    const engine::Template& plain = content::animal_template(kind);
    engine::Template t;
    t.name = plain.name;
    t.build = [&plain, kind](SceneObject& root) {
        if (plain.build) plain.build(root);
        if (!root.scene().engine().headless) dress_animal(root, kind);
    };
    return t;
}

}  // namespace

// ----------------------------------------------------------------------------------------------

std::unique_ptr<GameArt> make_game_art(std::string* error) {
    auto r = std::make_unique<Registry>();
    for (; r->made < kPieceCount; ++r->made) kPieces[r->made].make(*r);
    if (error) *error = r->error;
    auto art = std::make_unique<GameArt>();
    *art = std::move(static_cast<GameArt&>(*r));
    return art;
}

std::string make_start_art(std::string* error) {
    Registry r;
    for (; r.made < kStartArtPieces; ++r.made) kPieces[r.made].make(r);
    if (error) *error = r.error;
    return engine::write_render_assets(r.assets);
}

std::string write_game_art(const GameArt& art) {
    engine::ByteWriter w;
    w.str(engine::write_render_assets(art.assets));
    for (AnimalKind k : kAllKinds) write_model(w, art.models[kind_index(k)], art.meshes[kind_index(k)]);
    write_model(w, art.dog, art.dog_mesh);
    return w.take();
}

bool read_game_art(std::string_view bytes, GameArt& art, std::string* why_not) {
    engine::ByteReader r(bytes);
    std::string_view assets = r.str_view();
    if (r.failed()) {
        if (why_not) *why_not = "the art chunk is truncated";
        return false;
    }
    if (!engine::read_render_assets(assets, art.assets, why_not)) return false;
    bool ok = true;
    for (AnimalKind k : kAllKinds)
        ok = ok && read_model(r, art.assets, art.models[kind_index(k)], art.meshes[kind_index(k)]);
    ok = ok && read_model(r, art.assets, art.dog, art.dog_mesh) && r.done();
    if (!ok && why_not) *why_not = "the animals' models in the art chunk are damaged";
    return ok;
}

engine::RenderAssets& game_assets() {
    return registry().assets;
}

const engine::RenderAssets& game_assets_so_far() {
    return registry_so_far().assets;
}

void release_drawn_art() {
    Registry& r = registry_so_far();
    if (r.made == kPieceCount && !r.assets.cpu_data_released()) r.assets.release_cpu_data();
}

const std::string& game_assets_error() {
    return registry_so_far().error;
}

std::vector<engine::LoadStep> game_art_steps() {
    std::vector<engine::LoadStep> steps;
    for (std::size_t i = registry_so_far().made; i < kPieceCount; ++i)
        steps.push_back({std::string("the art: ") + kPieces[i].what, kPieces[i].weight,
                         [i](engine::Scene&) { make_pieces(i + 1); }});
    return steps;
}

void dress_animal(SceneObject& root, AnimalKind kind) {
    Registry& r = registry();
    dress_model(root, r.models[kind_index(kind)], r.meshes[kind_index(kind)], animal_art(kind).drawn_scale);
}

void dress_dog(SceneObject& root) {
    Registry& r = registry();
    // A little larger than life, like the small birds, so the dogs read from the day view.
    dress_model(root, r.dog, r.dog_mesh, 1.3f);
}

void dress_model(SceneObject& root, const AnimalModel& model, engine::MeshId mesh, float scale) {
    engine::Scene& s = root.scene();
    Materials m = materials();
    // The motions follow the bools the animal's animation switch sets; none of them is idling.
    auto& look = root.add<engine::PartMotion>();
    look.motion_bools = {"Run", "Walk", "Eating"};
    look.pose = [&model](int motion, float time) {
        static constexpr Motion kMotions[] = {Motion::Idle, Motion::Run, Motion::Walk, Motion::Eat};
        return pose_animal(model, kMotions[motion], time);
    };
    SceneObject& body = s.create("Model", &root.transform());
    body.transform().local_scale = Vec3(scale);
    // One draw for the whole animal: the mesh's parts follow the part objects the motions move.
    auto& drawn = body.add<engine::MeshRenderer>();
    drawn.mesh = mesh;
    drawn.material = m.animal;
    auto pose = pose_animal(model, Motion::Idle, 0.f);
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        SceneObject& part = s.create(model.parts[i].name, &body.transform());
        part.transform().local_position = Vec3(pose[i][3]);
        look.parts.push_back(&part.transform());
        drawn.parts.push_back(&part.transform());
    }
}

void dress_farm(engine::Scene& s) {
    if (s.engine().headless) return;
    Materials m = materials();
    Sun* sun = s.find_first<Sun>();
    SceneObject& root = s.create("Scenery");

    // The ground, the pond's water and the fence round the field.
    // The field is level and faces the sun squarely: a deeper green keeps it from glaring.
    draw(s.create("Ground", &root.transform()), "art/ground", m.ground, Vec4(0.84f, 0.87f, 0.8f, 1.f));
    draw(s.create("PondWater", &root.transform()), "art/pond_water", m.water);
    draw(s.create("FarmStatic", &root.transform()), "game/farm_static", m.flat);

    dress_paddocks(s, sun, m);
    // Sparkles and dust where a tap scares, from effects that repeat exactly run after run.
    if (SceneObject* marker = s.find("TapMarker")) {
        marker->add<ScareEffects>();
        marker->add<engine::ParticleSystem>().effects = engine::ParticleEffects(11);
    }
    build_yard(s, root.transform(), sun, m);
    plant(s, root.transform(), m);

    // Sunlight that follows the day, and the sky with it.
    if (sun) {
        SceneObject& o = sun->object();
        auto& light = o.add<engine::Light>();
        light.type = engine::Light::Type::Directional;
        auto& day = o.add<Daylight>();
        day.sun = &light;
        if (sun->_animator) animate_sun(*sun->_animator, day);
    }
}

void dress_feed(SceneObject& root) {
    SceneObject& pile = root.scene().create("Model", &root.transform());
    draw(pile, "art/feed_pile", materials().prop);
}

const engine::Template& dressed_dog_template() {
    static const engine::Template t = [] {
        const engine::Template& plain = content::dog_template();
        engine::Template out;
        out.name = plain.name;
        out.build = [&plain](SceneObject& root) {
            if (plain.build) plain.build(root);
            if (!root.scene().engine().headless) dress_dog(root);
        };
        return out;
    }();
    return t;
}

const engine::Template& dressed_animal_template(AnimalKind kind) {
    static const std::array<engine::Template, kKindCount> templates = [] {
        std::array<engine::Template, kKindCount> out;
        for (AnimalKind k : kAllKinds) out[std::size_t(index_of(k))] = make_dressed(k);
        return out;
    }();
    return templates[std::size_t(index_of(kind))];
}

}  // namespace art
