/*
 * Turns a fixed table of paddocks and a fixed ground layout into the draw lists of one frame:
 * meshes, sign texts, lamp lights, particles and sprites. The registry must have gone through
 * `register_showcase` first, because `showcase_frame` finds its meshes, materials, sprites and
 * font by name. Both share `showcase_layout`, so what `at_ground` places stands on the same
 * terrain the ground mesh was made from. Scatter comes from a hash of running numbers, not from
 * stored positions, so objects keep their places from frame to frame while `time` moves the
 * animals and effects.
 */
#include "content/art/showcase.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/sprites.h"
#include "platform/render/particles.h"

#ifndef PASTURINE_FONT_DIR
#define PASTURINE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace art {

using engine::Mat4;
using engine::MeshDraw;
using engine::RenderFrame;

namespace {

// Positions and sizes lie in the ground plane, so the second component of each Vec2 is the world's
// z, not a height.
struct Paddock {
    Vec2 centre;
    Vec2 size;
    bool gate_on_east;  // the gate faces +x (else -x)
    AnimalKind kind;
    float gate_open;  // degrees the leaves stand open
};

// Centres are 11 apart in z and paddocks 9 deep, which leaves gaps of 2 between neighbours: the
// cows end at z -9.5 and the sheep begin at -7.5. The gate sides stand at x -5.5 and 5.5, with the
// main path between them.
const Paddock kPaddocks[] = {
    {{-11.f, -14.f}, {11.f, 9.f}, true, AnimalKind::Cow, 0.f},
    {{-11.f, -3.f}, {11.f, 9.f}, true, AnimalKind::Sheep, 80.f},
    {{-11.f, 8.f}, {11.f, 9.f}, true, AnimalKind::Pig, 0.f},
    {{11.f, -14.f}, {11.f, 9.f}, false, AnimalKind::Horse, 0.f},
    {{11.f, -3.f}, {11.f, 9.f}, false, AnimalKind::Goat, 0.f},
    {{11.f, 8.f}, {11.f, 9.f}, false, AnimalKind::Chicken, 0.f},
    {{-11.f, 19.f}, {11.f, 9.f}, true, AnimalKind::Goose, 0.f},
    {{11.f, 19.f}, {11.f, 9.f}, false, AnimalKind::Ostrich, 0.f},
};

// The second path starts at (0, 30), where the first one ends, and the third starts at (0, -24),
// on the straight first stretch. Moving the main path means moving these starting points with it.
GroundLayout make_layout() {
    GroundLayout l;
    l.paths.push_back({{{0.f, -60.f}, {0.f, -20.f}, {0.5f, 10.f}, {0.f, 30.f}}, 4.f});
    l.paths.push_back({{{0.f, 30.f}, {-8.f, 33.f}, {-22.f, 30.f}}, 2.6f});
    l.paths.push_back({{{0.f, -24.f}, {-18.f, -26.f}, {-34.f, -22.f}}, 2.2f});
    l.pond_centre = Vec2(-31.f, 10.f);
    l.pond_radii = Vec2(8.f, 6.f);
    return l;
}

// A repeatable pseudo-random fraction from 0 up to 1. Subtracting the floor also brings negative
// values into that range: -3.25 becomes 0.75.
float hash1(float x) {
    float h = std::sin(x * 91.7f) * 43758.5453f;
    return h - std::floor(h);
}

// `p.y` is a height above the ground, not a world height. The matrix scales first, then turns,
// then moves, so `scale` changes the object's size without shifting where it stands.
Mat4 at_ground(Vec3 p, float yaw, float scale = 1.f) {
    p.y += ground_height(showcase_layout(), p.x, p.z);
    Mat4 m = glm::translate(Mat4(1.f), p) * glm::mat4_cast(engine::yaw_rotation(yaw));
    return glm::scale(m, Vec3(scale));
}

// Material ids looked up once per frame and shared by the draws. `showcase_frame` fills them by
// position, so the field order must match its initialiser.
struct Ids {
    engine::MaterialId flat, smooth, animal, water, glow, leaves;
};

void add(RenderFrame& f, const engine::RenderAssets& a, const char* mesh, engine::MaterialId mat,
         const Mat4& m, Vec4 tint = Vec4(1.f)) {
    f.meshes.push_back({a.find_mesh(mesh), mat, m, tint});
}

// Draws an animal as one mesh per rigid part. `pose[i]` belongs to `model.parts[i]`, and
// multiplying by `root` on the left carries the posed part from the animal's own space to its
// place on the farm.
void add_animal(RenderFrame& f, const engine::RenderAssets& a, const Ids& ids, AnimalKind kind, Vec3 pos,
                float yaw, Motion motion, float time) {
    // Models are rebuilt once and kept: posing only needs the part layout.
    static AnimalModel models[kAnimalKindCount];
    static bool built = false;
    if (!built) {
        // The kind's number doubles as the index into `models`, so the kinds must run from 0
        // without gaps. The first animal drawn pays for building the whole set.
        for (int k = 0; k < kAnimalKindCount; ++k) models[k] = build_animal(AnimalKind(k));
        built = true;
    }
    const AnimalModel& model = models[int(kind)];
    Mat4 root = at_ground(pos, yaw);
    auto pose = pose_animal(model, motion, time);
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        // The name must be spelled as `register_animals` registered it, such as "art/", the kind's
        // name, "/" and the part's name.
        std::string name = std::string("art/") + animal_name(kind) + "/" + model.parts[i].name;
        f.meshes.push_back({a.find_mesh(name), ids.animal, root * pose[i], Vec4(1.f)});
    }
}

void add_fence_run(RenderFrame& f, const engine::RenderAssets& a, const Ids& ids, Vec2 from, Vec2 to) {
    Vec2 d = to - from;
    float len = glm::length(d);
    // `posts` counts the gaps, so one more post than that is placed. A side of 11 gives 5 gaps of
    // 2.2, and a side of 9 gives 4 gaps of 2.25. The minimum of 1 keeps very short runs from
    // dividing by zero.
    int posts = std::max(1, int(std::round(len / 2.2f)));
    // Yaw 0 runs along +z, hence x before z in the arctangent: a run towards +x gives 90 degrees.
    float yaw = glm::degrees(std::atan2(d.x, d.y));
    for (int i = 0; i <= posts; ++i) {
        Vec2 p = from + d * (float(i) / float(posts));
        add(f, a, "art/fence_post", ids.flat, at_ground(Vec3(p.x, 0.f, p.y), 0.f));
        if (i < posts) {
            Vec2 q = from + d * (float(i + 1) / float(posts));
            float seg = glm::length(q - p);
            Mat4 m = at_ground(Vec3(p.x, 0.f, p.y), yaw);
            // Scaling on the right stretches the rail along its own z before it is turned, so it
            // spans exactly one gap whatever the run's direction. It lies level, at the ground
            // height of its first post.
            m = glm::scale(m, Vec3(1.f, 1.f, seg));
            add(f, a, "art/fence_rail", ids.flat, m);
        }
    }
}

}  // namespace

// Built on the first call and kept for the rest of the program, so callers may hold on to the
// reference.
const GroundLayout& showcase_layout() {
    static const GroundLayout layout = make_layout();
    return layout;
}

// Stops at the first font that fails to load, with the reason left in `error`. The meshes
// registered before that stay in `assets`, and the sprites are then not registered.
bool register_showcase(engine::RenderAssets& assets, std::string* error) {
    register_farm_art(assets, showcase_layout());
    register_animals(assets);
    for (auto [name, file] :
         {std::pair{"sans", "DejaVuSans.ttf"}, std::pair{"bold", "DejaVuSans-Bold.ttf"}}) {
        auto font = engine::Font::load(std::string(PASTURINE_FONT_DIR) + "/" + file, 48.f, error);
        if (!font) return false;
        assets.add_font(name, std::move(font));
    }
    register_sprites(assets);
    return true;
}

RenderFrame showcase_frame(const engine::RenderAssets& a, const ShowcaseOptions& o) {
    RenderFrame f;
    Ids ids{a.find_material(kMatFlat),  a.find_material(kMatSmooth), a.find_material(kMatAnimal),
            a.find_material(kMatWater), a.find_material(kMatGlow),   a.find_material(kMatLeaves)};

    f.camera.position = Vec3(0.f, 27.f, -44.f);
    // `look_rotation` takes a direction, so the position must be set first: here the camera looks
    // along (0, -26, 46). The same order holds for the other views.
    f.camera.rotation = engine::look_rotation(Vec3(0.f, 1.f, 2.f) - f.camera.position);
    f.camera.fov_y = 42.f;
    if (o.view == 1) {
        f.camera.position = Vec3(-2.f, 13.f, -24.f);
        f.camera.rotation = engine::look_rotation(Vec3(-1.f, 0.f, -4.f) - f.camera.position);
    } else if (o.view == 2) {
        f.camera.position = Vec3(0.f, 3.4f, -30.f);
        f.camera.rotation = engine::look_rotation(Vec3(0.f, 0.9f, -43.f) - f.camera.position);
        f.camera.fov_y = 40.f;
    }
    f.camera.near_plane = 0.5f;
    f.camera.far_plane = 400.f;
    engine::Environment& env = f.environment;
    // Night replaces the sun, ambient, sky and fog colours. Day sets just the sun and leaves the
    // others at the Environment's defaults. The direction points down from the sun, hence the
    // negative y.
    if (o.night) {
        env.sun_direction = glm::normalize(Vec3(-0.6f, -0.5f, 0.4f));
        env.sun_colour = Vec3(0.45f, 0.5f, 0.8f);
        env.sun_intensity = 0.35f;
        env.ambient_sky = Vec3(0.22f, 0.26f, 0.42f);
        env.ambient_ground = Vec3(0.12f, 0.12f, 0.16f);
        env.sky_top = Vec3(0.07f, 0.09f, 0.22f);
        env.sky_horizon = Vec3(0.30f, 0.26f, 0.42f);
        env.fog_colour = Vec3(0.22f, 0.22f, 0.34f);
    } else {
        env.sun_direction = glm::normalize(Vec3(0.55f, -1.0f, 0.45f));
        env.sun_colour = Vec3(1.f, 0.93f, 0.80f);
        env.sun_intensity = 1.05f;
    }

    if (o.view == 2) {
        // Every animal side by side on the path, the dog last.
        for (int k = 0; k < kAnimalKindCount; ++k) {
            // Kind 0 stands at x -6.2 and kind 4 at 0. Odd kinds stand 0.6 further from the
            // camera, so neighbours overlap less.
            float x = (float(k) - 4.f) * 1.55f;
            add_animal(f, a, ids, AnimalKind(k), Vec3(x, 0.f, -40.f - 0.6f * float(k % 2)), 35.f,
                       Motion(o.motion), o.time);
        }
    }

    // Ground, pond, buildings.
    add(f, a, "art/ground", ids.flat, Mat4(1.f));
    add(f, a, "art/pond_water", ids.water, Mat4(1.f));
    add(f, a, "art/farmhouse", ids.flat, at_ground(Vec3(-6.f, 0.f, 36.f), 180.f + 12.f));
    add(f, a, "art/barn", ids.flat, at_ground(Vec3(10.f, 0.f, 38.f), 180.f - 8.f));
    add(f, a, "art/hay_bale", ids.flat, at_ground(Vec3(4.5f, 0.f, 32.f), 20.f));
    add(f, a, "art/hay_bale", ids.flat, at_ground(Vec3(5.8f, 0.f, 31.f), 70.f));

    // Paddocks: fences with a gap for the two-leaf gate, a sign by the gate, a trough.
    const float gate = 3.2f;
    for (const Paddock& p : kPaddocks) {
        Vec2 h = p.size * 0.5f;
        Vec2 c = p.centre;
        Vec2 sw = c + Vec2(-h.x, -h.y), se = c + Vec2(h.x, -h.y), ne = c + Vec2(h.x, h.y),
             nw = c + Vec2(-h.x, h.y);
        add_fence_run(f, a, ids, sw, se);
        add_fence_run(f, a, ids, nw, ne);
        if (p.gate_on_east)
            add_fence_run(f, a, ids, sw, nw);
        else
            add_fence_run(f, a, ids, se, ne);
        // For the cows the gate side is x -5.5, with the gate from z -15.6 to -12.4. The two fence
        // runs beside it are 2.9 long each.
        float gx = p.gate_on_east ? se.x : sw.x;
        // The gate side: two runs with the gate between.
        Vec2 g0(gx, c.y - gate * 0.5f), g1(gx, c.y + gate * 0.5f);
        add_fence_run(f, a, ids, Vec2(gx, c.y - h.y), g0);
        add_fence_run(f, a, ids, g1, Vec2(gx, c.y + h.y));
        float out = p.gate_on_east ? 1.f : -1.f;
        // Leaves hinge on the gate posts and swing outwards.
        float base_yaw = -90.f;  // leaf along +x turned to run along +z
        add(f, a, "art/gate_leaf_left", ids.flat,
            at_ground(Vec3(g0.x, 0.f, g0.y), base_yaw - out * p.gate_open));
        add(f, a, "art/gate_leaf_right", ids.flat,
            at_ground(Vec3(g1.x, 0.f, g1.y), base_yaw + out * p.gate_open));
        add(f, a, "art/paddock_sign", ids.flat,
            at_ground(Vec3(gx + out * 1.2f, 0.f, c.y - gate * 0.5f - 1.6f), 0.f));
        // The trough stands 1.2 inside the fence opposite the gate, at x -15.3 for the cows.
        add(f, a, "art/trough", ids.flat, at_ground(Vec3(c.x - out * (h.x - 1.2f), 0.f, c.y + 2.f), 90.f));
    }

    // Animals: a handful per paddock, grazing, idling and walking; a few strays on the path.
    int seed = 0;
    for (const Paddock& p : kPaddocks) {
        int count = p.kind == AnimalKind::Cow || p.kind == AnimalKind::Horse ? 3 : 4;
        for (int i = 0; i < count; ++i) {
            // The number runs on across paddocks, so animals at the same index in two paddocks get
            // different places, headings and phases.
            ++seed;
            float rx = hash1(float(seed) * 1.3f) - 0.5f, rz = hash1(float(seed) * 2.7f + 4.f) - 0.5f;
            // Taking 3 off each dimension keeps the animal's origin at least 1.5 from the fences:
            // in x it strays at most 4 from the centre.
            Vec3 pos(p.centre.x + rx * (p.size.x - 3.f), 0.f, p.centre.y + rz * (p.size.y - 3.f));
            // Remainders 0, 1 and 2 give eating, idling and walking; running is left to the stray
            // sheep below.
            Motion m = Motion(seed % 3 == 0 ? 3 : seed % 3 == 1 ? 0 : 1);
            add_animal(f, a, ids, p.kind, pos, hash1(float(seed)) * 360.f, m, o.time + float(seed) * 0.37f);
        }
    }
    add_animal(f, a, ids, AnimalKind::Sheep, Vec3(-1.5f, 0.f, -5.f), 110.f, Motion::Run, o.time);
    add_animal(f, a, ids, AnimalKind::Sheep, Vec3(1.2f, 0.f, -7.5f), 150.f, Motion::Walk, o.time + 0.4f);
    add_animal(f, a, ids, AnimalKind::Dog, Vec3(1.5f, 0.f, 26.f), 200.f, Motion::Walk, o.time);
    add_animal(f, a, ids, AnimalKind::Dog, Vec3(-3.f, 0.f, 29.f), 120.f, Motion::Idle, o.time);

    // Lamps along the path.
    for (float z : {-19.f, -8.5f, 2.5f, 13.5f, 25.f}) {
        for (float x : {-2.8f}) {
            Mat4 m = at_ground(Vec3(x, 0.f, z), 0.f);
            add(f, a, "art/lamp_post", ids.flat, m);
            Vec4 glass = o.night ? Vec4(1.f) : Vec4(0.75f, 0.72f, 0.62f, 1.f);
            add(f, a, "art/lamp_glass", ids.glow, m, glass);
            // The offset is multiplied with w = 1 so that the post's position applies to it,
            // putting the light at the lamp and not near the origin.
            if (o.night)
                f.lights.push_back(
                    {Vec3(m * Vec4(lamp_light_offset(), 1.f)), Vec3(1.f, 0.78f, 0.45f), 2.2f, 9.f});
        }
    }

    // Trees, bushes, rocks and flowers around the edges.
    for (int i = 0; i < 70; ++i) {
        // Trees are spread by angle and distance, 30 to 64 from the middle and a tenth wider in x.
        // Those landing on the path, pond or yard are dropped, so fewer than 70 may be drawn.
        float a0 = hash1(float(i) * 3.1f) * 6.2831f;
        float r = 30.f + hash1(float(i) * 5.7f) * 34.f;
        Vec3 p(std::sin(a0) * r * 1.1f, 0.f, std::cos(a0) * r);
        if (std::abs(p.x) < 4.f) continue;  // keep the path clear
        if (glm::length(Vec2(p.x, p.z) - showcase_layout().pond_centre) < 10.f) continue;
        if (p.z > 28.f && p.z < 46.f && p.x > -14.f && p.x < 18.f) continue;  // the yard
        std::string tree = "art/tree_" + std::to_string(i % 4);
        add(f, a, tree.c_str(), ids.flat,
            at_ground(p, hash1(float(i)) * 360.f, 0.85f + hash1(float(i) * 9.f) * 0.5f));
    }
    for (int i = 0; i < 40; ++i) {
        float x = (hash1(float(i) * 7.3f) - 0.5f) * 70.f, z = (hash1(float(i) * 4.1f) - 0.5f) * 80.f;
        // Keeps the path and the paddock blocks clear: (10, 0) is skipped, while (10, 30) lies
        // beyond the paddocks and is kept.
        if (std::abs(x) < 3.f || (std::abs(x) > 4.f && std::abs(x) < 18.f && z > -20.f && z < 25.f)) continue;
        std::string m = (i % 3 == 0)   ? "art/bush_" + std::to_string(i % 3)
                        : (i % 3 == 1) ? "art/flowers_" + std::to_string(i % 3)
                                       : "art/rock_" + std::to_string(i % 3);
        add(f, a, m.c_str(), ids.flat, at_ground(Vec3(x, 0.f, z), hash1(float(i)) * 360.f));
    }
    for (int i = 0; i < 14; ++i) {
        float a0 = float(i) / 14.f * 6.2831f;
        // The ring's radii are 1.5 more than the pond's 8 and 6, so the plants stand around the
        // water's edge.
        Vec2 c = showcase_layout().pond_centre + Vec2(std::sin(a0) * 9.5f, std::cos(a0) * 7.5f);
        add(f, a, (i % 2 ? "art/bush_1" : "art/flowers_1"), ids.flat,
            at_ground(Vec3(c.x, 0.f, c.y), float(i) * 50.f, 0.8f));
    }

    // Labels on the signs; a glow over the tapped point.
    engine::FontId bold = a.find_font("bold");
    for (const Paddock& p : kPaddocks) {
        float out = p.gate_on_east ? 1.f : -1.f;
        // Repeats the sign's placing from the paddock loop, 1.2 outside the fence and 3.2 before
        // the centre in z. Change both together or the label leaves its board.
        Vec3 base(p.centre.x + (p.gate_on_east ? p.size.x * 0.5f : -p.size.x * 0.5f) + out * 1.2f, 0.f,
                  p.centre.y - 1.6f - 1.6f);
        base.y = ground_height(showcase_layout(), base.x, base.z);
        engine::TextDraw t;
        t.text = animal_name(p.kind);
        t.text[0] = char(std::toupper(t.text[0]));
        t.font = bold;
        // Painted on the board, read from the front.
        t.position = base + paddock_sign_face() + Vec3(0.f, 0.f, -0.02f);
        t.size = 0.42f;
        t.billboard = false;
        t.colour = engine::rgb(255, 250, 236);
        t.outline_colour = engine::rgb(90, 56, 30);
        t.outline = 0.14f;
        f.texts.push_back(t);
    }
    {
        // A tap on the path with its marker and sparkles; a feed booster glowing in the field.
        Vec3 tap(-1.5f, 0.f, -3.f);
        tap.y += ground_height(showcase_layout(), tap.x, tap.z);
        engine::ParticleEffects fx(7);
        fx.set_density(o.particle_density);
        fx.tap_marker(tap, Vec4(1.f), 2.6f, 1.2f);
        engine::BurstSettings sparks;
        sparks.count = 24;
        fx.burst(tap + Vec3(0.f, 0.3f, 0.f), sparks);
        Vec3 feed(1.5f, 0.f, 6.f);
        feed.y += ground_height(showcase_layout(), feed.x, feed.z);
        fx.start_glow(feed + Vec3(0.f, 0.4f, 0.f), Vec4(1.f, 0.85f, 0.4f, 0.6f), 2.2f);
        // The effects are made anew for each frame and stepped to the wanted age, so nothing
        // carries over between calls. At time 1.5 the limit is 0.5 * 0.8 + 0.15 = 0.55 seconds,
        // reached in 17 steps of a thirtieth.
        for (float t = 0.f; t < std::fmod(o.time, 1.f) * 0.8f + 0.15f; t += 1.f / 30.f) fx.update(1.f / 30.f);
        fx.append_to(f.particles);
        engine::SpriteDraw icon;
        icon.sprite = a.find_sprite("icon/feed_booster");
        // The icon bobs between 0.1 and 0.3 above the ground.
        icon.position = feed + Vec3(0.f, 0.2f + 0.1f * std::sin(o.time * 3.f), 0.f);
        icon.size = Vec2(1.4f);
        f.sprites.push_back(icon);
    }

    if (o.interface) showcase_interface(f, a, o.width, o.height);
    return f;
}

}  // namespace art
