/*
 * Builds the farm's scenery and animals as meshes put together from simple solids, and poses the
 * animals over time. A GroundLayout drives the terrain: ground_height gives the shape,
 * build_ground samples and colours it, and build_pond_water lays a surface over the hollow it
 * leaves. register_farm_art runs the scenery builders and stores their results and the materials
 * under fixed names. Animals take another path: build_animal or build_dog makes a model of named
 * parts, and pose_animal turns that model, a motion and a time into one matrix per part. The part
 * names tie those two steps together, and nothing is remembered between calls.
 */
#include "content/art/farm_art.h"
#include "content/farm_rooms.h"

#include "content/art/animal_art.h"
#include "content/art/model_kit.h"
#include "content/art/palette.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

namespace art {

using engine::add_bevel_box;
using engine::add_box;
using engine::add_cylinder;
using engine::add_disc;
using engine::add_ellipsoid;
using engine::add_extrusion;
using engine::Mat4;
using engine::place;
using engine::rgb;

namespace {

using namespace palette;

// Repeatable pseudo-random value from 0 to 1 for a grid point: the same x and z give the same
// result, so neighbouring cells agree on their shared corners. Subtracting the floor rather than
// truncating keeps negative values in range, as -0.3 becomes 0.7.
float hash2(float x, float z) {
    float h = std::sin(x * 127.1f + z * 311.7f) * 43758.5453f;
    return h - std::floor(h);
}

// Smooth value noise in [0, 1].
float value_noise(float x, float z) {
    float ix = std::floor(x), iz = std::floor(z);
    float fx = x - ix, fz = z - iz;
    // Easing the fractions makes the slope zero at the cell edges; plain linear blending would
    // show the grid as creases. For example 0.25 becomes about 0.156.
    fx = fx * fx * (3.f - 2.f * fx);
    fz = fz * fz * (3.f - 2.f * fz);
    float a = hash2(ix, iz), b = hash2(ix + 1.f, iz), c = hash2(ix, iz + 1.f), d = hash2(ix + 1.f, iz + 1.f);
    return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fz);
}

// Gives 0 up to e0, 1 from e1 on and an eased curve between them; halfway gives 0.5. The two edges
// must differ, or the division is by zero.
float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

}  // namespace

// Shortest distance from q to the path's centre line, with the width left to the caller. A path
// with fewer than two points has no segment and gives 1e9, so build_ground paints nothing for it.
float distance_to_path(const GroundPath& p, Vec2 q) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < p.points.size(); ++i) {
        Vec2 a = p.points[i], b = p.points[i + 1];
        Vec2 ab = b - a;
        // Projects q onto the segment and clamps to its ends. From (0,0) to (10,0), the point
        // (13,4) gives 1.3, clamped to 1, so the distance is measured from the end and is 5. The
        // small floor makes two equal points act as a single point instead of dividing by zero.
        float t = std::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.f, 1.f);
        best = std::min(best, glm::length(q - (a + ab * t)));
    }
    return best;
}

namespace {

// Scales the colour but not its alpha; the clamp is needed because callers pass factors above 1 to
// lighten.
Vec4 shade(Vec4 c, float k) {
    return Vec4(glm::clamp(Vec3(c) * k, Vec3(0.f), Vec3(1.f)), c.w);
}

}  // namespace

// ----------------------------------------------------------------------------------------------
float ground_height(const GroundLayout& l, float x, float z) {
    // The order of the steps below matters: rolls and edge rise first, then the levelling that
    // multiplies them away, and the pond last so that a level area cannot fill it in.
    float h = 0.22f * std::sin(x * 0.09f) * std::cos(z * 0.11f) + 0.12f * std::sin(x * 0.21f + z * 0.17f);
    // The middle of the field stays flatter where paddocks stand.
    float r = glm::length(Vec2(x, z)) / (0.5f * std::max(l.size.x, l.size.y));
    // The rolls keep 35 percent of their height within a quarter of the half-size and reach full
    // height at 0.7 of it.
    h *= 0.35f + 0.65f * smoothstep(0.25f, 0.7f, r);
    // Gentle rise towards the far edges frames the farm.
    h += 2.5f * smoothstep(0.72f, 1.0f, r);
    if (l.level_half.x > 0.f && l.level_half.y > 0.f) {
        // Level inside the rectangle, easing into the rolls over a few metres outside it.
        float out = std::max(std::abs(x) - l.level_half.x, std::abs(z) - l.level_half.y);
        // Inside the rectangle the distance is negative, so the factor is 0 and the ground is
        // exactly flat. With level_half (20, 15), the point (23, 0) is 3 outside and keeps half
        // its height; from 6 outside the rolls are untouched.
        h *= smoothstep(0.f, 6.f, out);
    }
    // A pond_radii.x of zero means no pond. With a pond, pond_radii.y must be above zero too,
    // because the offset is divided by both.
    if (l.pond_radii.x > 0.f) {
        float d = glm::length((Vec2(x, z) - l.pond_centre) / l.pond_radii);
        // The distance is counted in pond radii, so 1 is the nominal edge. The bed has its full
        // depth up to 0.6, half of it at 0.9, and the bank runs out at 1.2, a little beyond the
        // edge.
        h -= l.pond_depth * (1.f - smoothstep(0.6f, 1.2f, d));
    }
    return h;
}

// Samples height and colour over one grid. Heights come from ground_height, so whatever is placed
// with that function and the same layout follows this terrain.
MeshData build_ground(const GroundLayout& l) {
    MeshData m;
    auto height = [&](float x, float z) { return ground_height(l, x, z); };
    auto colour = [&](float x, float z) {
        // Broad and fine noise are weighted 0.65 and 0.35; the weights add up to 1, so the blend
        // factor stays between 0 and 1.
        float n = value_noise(x * 0.12f, z * 0.12f) * 0.65f + value_noise(x * 0.5f, z * 0.5f) * 0.35f;
        Vec4 grass = glm::mix(rgb(112, 172, 66), rgb(146, 196, 84), n);
        grass = glm::mix(grass, rgb(166, 196, 88),
                         smoothstep(0.72f, 0.95f, value_noise(x * 0.07f + 9.f, z * 0.07f)));
        Vec2 q(x, z);
        float path = 0.f;
        // Taking the strongest path rather than a sum keeps crossings from going past full earth
        // colour.
        for (const GroundPath& p : l.paths) {
            float d = distance_to_path(p, q);
            // Shifts the path's edge by up to 0.25 either way, so the border looks worn rather
            // than ruled.
            float wobble = (value_noise(x * 0.6f, z * 0.6f) - 0.5f) * 0.5f;
            // Before the wobble, a path 2 wide is pure earth up to 0.6 from its centre line and
            // gone at 1.3. Below a width of 0.8 even the centre keeps some grass.
            path = std::max(path, 1.f - smoothstep(p.width * 0.5f - 0.4f, p.width * 0.5f + 0.3f, d + wobble));
        }
        Vec4 earth = glm::mix(rgb(214, 180, 122), rgb(226, 196, 140), value_noise(x * 0.8f, z * 0.8f));
        Vec4 c = glm::mix(grass, earth, path);
        if (l.pond_radii.x > 0.f) {
            float d = glm::length((q - l.pond_centre) / l.pond_radii);
            Vec4 shore = rgb(206, 190, 140), bed = rgb(92, 128, 104);
            // Shore goes on before bed, since the bed must cover it in the middle: up to 0.7 radii
            // all is bed, a sandy ring is left around the edge, and it fades into grass by 1.25.
            c = glm::mix(c, shore, 1.f - smoothstep(1.0f, 1.25f, d));
            c = glm::mix(c, bed, 1.f - smoothstep(0.7f, 0.95f, d));
        }
        return c;
    };
    engine::add_grid(m, Mat4(1.f), l.size, l.cells, l.cells, height, colour);
    return m;
}

// Without a pond this returns an empty mesh, which register_farm_art still stores under its usual
// name.
MeshData build_pond_water(const GroundLayout& l) {
    MeshData m;
    if (l.pond_radii.x <= 0.f) return m;
    // The water level is fixed at -0.28, and the disc reaches 1.1 radii so that the bank hides its
    // rim. On level ground with a depth of 1, the bank there is only about 0.07 down, well above
    // the water.
    Mat4 at = place(Vec3(l.pond_centre.x, -0.28f, l.pond_centre.y), Vec3(0.f),
                    Vec3(l.pond_radii.x * 1.1f, 1.f, l.pond_radii.y * 1.1f));
    add_disc(m, at, 1.f, 40, rgb(110, 180, 214, 190));
    return m;
}

MeshData build_fence_post() {
    MeshData m;
    // Boxes are placed by their centre and cylinders by their base: this one is 1.1 high and
    // centred at 0.55, so its foot is at zero.
    add_bevel_box(m, place(Vec3(0.f, 0.55f, 0.f)), Vec3(0.16f, 1.1f, 0.16f), 0.025f, kWoodDark);
    // A four-sided cone turned 45 degrees forms a pyramid cap in line with the post. Its radius of
    // 0.113 is half the post's 0.16 width times the square root of two, the distance from centre
    // to corner.
    add_cylinder(m, place(Vec3(0.f, 1.1f, 0.f), Vec3(0.f, 45.f, 0.f)), 0.113f, 0.f, 0.12f, 4, kWoodDark);
    return m;
}

// The rails start at the origin and run along +z to length, so the origin belongs at one post and
// +z should point to the next.
MeshData build_fence_rail(float length) {
    MeshData m;
    add_bevel_box(m, place(Vec3(0.f, 0.45f, length * 0.5f)), Vec3(0.07f, 0.13f, length), 0.02f, kWood);
    add_bevel_box(m, place(Vec3(0.f, 0.88f, length * 0.5f)), Vec3(0.07f, 0.13f, length), 0.02f,
                  shade(kWood, 1.06f));
    return m;
}

// The hinge side is at x = 0 and the leaf extends to +w, or to -w when mirrored. Mirroring flips
// positions and angles by s instead of scaling by -1, which would reverse the triangles' winding.
MeshData build_gate_leaf(float w, bool mirrored) {
    MeshData m;
    float s = mirrored ? -1.f : 1.f;
    const Vec4 paint = rgb(232, 226, 210), frame = rgb(170, 66, 50);
    add_bevel_box(m, place(Vec3(s * 0.06f, 0.6f, 0.f)), Vec3(0.1f, 1.15f, 0.1f), 0.02f, frame);
    add_bevel_box(m, place(Vec3(s * (w - 0.06f), 0.6f, 0.f)), Vec3(0.1f, 1.15f, 0.1f), 0.02f, frame);
    for (float y : {0.25f, 0.62f, 1.0f})
        add_bevel_box(m, place(Vec3(s * w * 0.5f, y, 0.f)), Vec3(w - 0.1f, 0.1f, 0.07f), 0.015f, paint);
    // The brace spans the 0.75 between the lowest and highest bars. For a width of 1.6 the
    // diagonal is about 1.77, shortened to 1.57 to stay within the frame, at an angle of about
    // 26.6 degrees.
    float diag = std::sqrt(w * w + 0.75f * 0.75f);
    float angle = glm::degrees(std::atan2(0.75f, w - 0.1f));
    add_bevel_box(m, place(Vec3(s * w * 0.5f, 0.62f, 0.f), Vec3(0.f, 0.f, s * angle)),
                  Vec3(diag - 0.2f, 0.09f, 0.06f), 0.015f, paint);
    return m;
}

MeshData build_farmhouse() {
    MeshData m;
    const float w = 8.f, d = 6.f, h = 3.2f;
    add_bevel_box(m, place(Vec3(0.f, 0.25f, 0.f)), Vec3(w + 0.4f, 0.5f, d + 0.4f), 0.05f, kStone);
    add_bevel_box(m, place(Vec3(0.f, 0.5f + h * 0.5f, 0.f)), Vec3(w, h, d), 0.06f, kCream);
    // Roof: a prism along x with eaves.
    float rh = 2.4f, top = 0.5f + h;
    // The gable profile is drawn across the depth with 0.6 of eaves on each side; the 90 degree
    // turn below then makes the ridge run along x.
    std::vector<Vec2> gable = {{-d * 0.5f - 0.6f, 0.f}, {d * 0.5f + 0.6f, 0.f}, {0.f, rh}};
    MeshData roof;
    add_extrusion(roof, place(Vec3(0.f, top - 0.05f, 0.f), Vec3(0.f, 90.f, 0.f)), gable, w + 0.8f, kRoofRed);
    // Gable ends are painted wall, not tiles.
    paint_faces(roof, [&](Vec3 c, Vec4& col) {
        // The roof is 8.8 long, so its end faces lie at x 4.4 while the centres of the sloping
        // faces are much nearer the middle; the limit of 4.3 picks out just the ends. The roof
        // stays a mesh of its own until this is done, so the test cannot recolour other parts of
        // the house.
        if (std::abs(c.x) > w * 0.5f + 0.3f) {
            col = shade(kCream, 0.97f);
            return true;
        }
        return false;
    });
    m.append(roof);
    // The chimney starts at y 4.4, well below the roof surface, so the slope leaves no gap beneath
    // it, and ends at 6.2, just over the ridge.
    add_bevel_box(m, place(Vec3(2.2f, top + 1.6f, 0.8f)), Vec3(0.7f, 1.8f, 0.7f), 0.04f, rgb(150, 96, 80));
    add_bevel_box(m, place(Vec3(2.2f, top + 2.55f, 0.8f)), Vec3(0.85f, 0.15f, 0.85f), 0.03f, kStone);
    // Door, windows and window boxes on the front (-z).
    float fz = -d * 0.5f - 0.03f;
    add_bevel_box(m, place(Vec3(0.f, 0.5f + 1.05f, fz)), Vec3(1.2f, 2.1f, 0.12f), 0.03f, rgb(120, 72, 44));
    add_box(m, place(Vec3(0.f, 0.5f + 2.2f, fz - 0.05f)), Vec3(1.5f, 0.12f, 0.2f), kWhitePaint);
    for (float x : {-2.6f, 2.6f}) {
        add_bevel_box(m, place(Vec3(x, 0.5f + 1.8f, fz)), Vec3(1.3f, 1.2f, 0.12f), 0.03f, kWhitePaint);
        // Each layer reaches further out than the one behind: the frame to 0.06 in front of fz,
        // the glass to 0.09 and the bars to 0.13. Equal depths would flicker.
        add_box(m, place(Vec3(x, 0.5f + 1.8f, fz - 0.04f)), Vec3(1.05f, 0.95f, 0.1f), rgb(140, 190, 220));
        add_box(m, place(Vec3(x, 0.5f + 1.8f, fz - 0.1f)), Vec3(0.08f, 0.95f, 0.06f), kWhitePaint);
        add_box(m, place(Vec3(x, 0.5f + 1.8f, fz - 0.1f)), Vec3(1.05f, 0.08f, 0.06f), kWhitePaint);
        add_bevel_box(m, place(Vec3(x, 0.5f + 1.12f, fz - 0.2f)), Vec3(1.3f, 0.25f, 0.3f), 0.03f, kWood);
        for (int k = 0; k < 5; ++k) {
            Vec4 fl = k % 2 ? rgb(240, 110, 120) : rgb(250, 210, 80);
            add_ellipsoid(m, place(Vec3(x - 0.5f + 0.25f * float(k), 0.5f + 1.32f, fz - 0.2f)), Vec3(0.11f),
                          0, fl);
        }
    }
    for (float x : {-2.6f, 2.6f}) {
        // On the back wall outwards is +z, so the offsets change sign.
        float bz = d * 0.5f + 0.03f;
        add_bevel_box(m, place(Vec3(x, 0.5f + 1.8f, bz)), Vec3(1.3f, 1.2f, 0.12f), 0.03f, kWhitePaint);
        add_box(m, place(Vec3(x, 0.5f + 1.8f, bz + 0.04f)), Vec3(1.05f, 0.95f, 0.1f), rgb(140, 190, 220));
    }
    // Porch step.
    add_bevel_box(m, place(Vec3(0.f, 0.15f, fz - 0.6f)), Vec3(2.f, 0.3f, 1.f), 0.04f, kStone);
    return m;
}

MeshData build_barn() {
    MeshData m;
    const float w = 8.f, d = 10.f, h = 4.f;
    add_bevel_box(m, place(Vec3(0.f, h * 0.5f, 0.f)), Vec3(w, h, d), 0.08f, kBarnRed);
    // A five-point barn profile, steep up to 1.6 and flatter to the ridge at 2.6. It is not
    // turned, so this ridge runs along z, unlike the farmhouse's.
    std::vector<Vec2> gable = {
        {-w * 0.5f - 0.4f, 0.f}, {w * 0.5f + 0.4f, 0.f}, {w * 0.32f, 1.6f}, {0.f, 2.6f}, {-w * 0.32f, 1.6f}};
    MeshData roof;
    add_extrusion(roof, place(Vec3(0.f, h - 0.05f, 0.f)), gable, d + 0.6f, rgb(92, 84, 82));
    paint_faces(roof, [&](Vec3 c, Vec4& col) {
        // The same test as on the farmhouse, along z: the ends lie at 5.3 and the limit is 5.2.
        if (std::abs(c.z) > d * 0.5f + 0.2f) {
            col = kBarnRed;
            return true;
        }
        return false;
    });
    m.append(roof);
    float fz = -d * 0.5f - 0.04f;
    add_box(m, place(Vec3(0.f, 1.6f, fz)), Vec3(3.2f, 3.2f, 0.1f), rgb(150, 46, 38));
    add_box(m, place(Vec3(0.f, 1.6f, fz - 0.06f)), Vec3(3.4f, 0.18f, 0.08f), kWhitePaint);
    add_box(m, place(Vec3(0.f, 3.2f, fz - 0.06f)), Vec3(3.4f, 0.18f, 0.08f), kWhitePaint);
    for (float x : {-1.65f, 0.f, 1.65f})
        add_box(m, place(Vec3(x, 1.6f, fz - 0.06f)), Vec3(0.16f, 3.3f, 0.08f), kWhitePaint);
    // Two crossed braces on each door leaf. They reach 0.01 further out than the white boards they
    // meet, so the overlapping faces do not share a plane.
    for (float sx : {-1.f, 1.f}) {
        add_box(m, place(Vec3(sx * 0.82f, 1.6f, fz - 0.08f), Vec3(0.f, 0.f, 45.f)), Vec3(2.2f, 0.14f, 0.06f),
                kWhitePaint);
        add_box(m, place(Vec3(sx * 0.82f, 1.6f, fz - 0.08f), Vec3(0.f, 0.f, -45.f)), Vec3(2.2f, 0.14f, 0.06f),
                kWhitePaint);
    }
    // The roof sticks out to z -5.3, so the loft hatch must sit in front of that rather than at
    // the wall; at fz it would be buried in the roof.
    add_box(m, place(Vec3(0.f, h + 1.1f, fz - 0.4f)), Vec3(1.2f, 1.0f, 0.1f), kWhitePaint);
    add_box(m, place(Vec3(0.f, h + 1.1f, fz - 0.45f)), Vec3(0.9f, 0.75f, 0.1f), rgb(60, 40, 30));
    return m;
}

MeshData build_lamp_post() {
    MeshData m;
    add_cylinder(m, place(Vec3(0.f)), 0.2f, 0.16f, 0.3f, 8, kStone);
    add_cylinder(m, place(Vec3(0.f, 0.3f, 0.f)), 0.07f, 0.05f, 2.7f, 8, kMetal, true);
    add_cylinder(m, place(Vec3(0.f, 2.95f, 0.f)), 0.2f, 0.05f, 0.12f, 6, kMetal);
    add_cylinder(m, place(Vec3(0.f, 3.45f, 0.f)), 0.26f, 0.f, 0.26f, 6, kMetal);
    // Three struts, 120 degrees apart, fill the height from the base plate at 2.95 to the cap at
    // 3.45.
    for (int k = 0; k < 3; ++k) {
        float a = 120.f * float(k);
        float s = std::sin(glm::radians(a)) * 0.17f, c = std::cos(glm::radians(a)) * 0.17f;
        add_box(m, place(Vec3(s, 3.2f, c)), Vec3(0.035f, 0.5f, 0.035f), kMetal);
    }
    return m;
}

// The glass is a mesh apart from the post so that it can have a material of its own. It fills the
// space between base plate and cap, so a change to either has to be matched here.
MeshData build_lamp_glass() {
    MeshData m;
    add_cylinder(m, place(Vec3(0.f, 2.97f, 0.f)), 0.15f, 0.18f, 0.48f, 6, rgb(255, 226, 150));
    return m;
}

// Near the middle of the glass, which spans y 2.97 to 3.45; keep it there if the lamp's height
// changes.
Vec3 lamp_light_offset() {
    return Vec3(0.f, 3.2f, 0.f);
}

MeshData build_tree(int variant) {
    MeshData m;
    // Adding 4 before the second remainder brings negative variants into 0 to 3, since C++ keeps
    // the sign: -1 becomes 3, the birch.
    switch (((variant % 4) + 4) % 4) {
        case 0:
        case 1: {
            float s = variant == 0 ? 1.f : 0.8f;
            add_cylinder(m, place(Vec3(0.f)), 0.28f * s, 0.18f * s, 2.2f * s, 7, kBark);
            add_cylinder(m, place(Vec3(0.f, 1.6f * s, 0.f), Vec3(0.f, 0.f, 35.f)), 0.1f * s, 0.06f * s,
                         1.1f * s, 5, kBark);
            Vec4 a = variant == 0 ? kLeafA : kLeafB;
            add_ellipsoid(m, place(Vec3(0.f, 3.3f * s, 0.f), Vec3(0.f, 20.f, 0.f)),
                          Vec3(1.6f, 1.35f, 1.6f) * s, 1, a);
            add_ellipsoid(m, place(Vec3(0.9f * s, 2.7f * s, 0.3f * s)), Vec3(1.05f, 0.9f, 1.05f) * s, 1,
                          shade(a, 0.9f));
            add_ellipsoid(m, place(Vec3(-0.8f * s, 2.8f * s, -0.4f * s)), Vec3(1.1f, 0.95f, 1.f) * s, 1,
                          shade(a, 1.07f));
            add_ellipsoid(m, place(Vec3(0.1f * s, 4.2f * s, -0.2f * s)), Vec3(0.9f, 0.8f, 0.9f) * s, 1,
                          shade(a, 1.12f));
            break;
        }
        case 2: {
            add_cylinder(m, place(Vec3(0.f)), 0.22f, 0.14f, 1.2f, 6, kBark);
            for (int k = 0; k < 4; ++k) {
                // Four cones, each 1.7 high but only 1.05 above the last, so they overlap by 0.65
                // and hide the trunk between them. Radii shrink from 1.7 to 0.62 and the tip is at
                // y 5.75.
                float y = 0.9f + float(k) * 1.05f, r = 1.7f - float(k) * 0.36f;
                add_cylinder(m, place(Vec3(0.f, y, 0.f), Vec3(0.f, float(k) * 17.f, 0.f)), r, 0.f, 1.7f, 8,
                             shade(kPine, 1.f + float(k) * 0.06f));
            }
            break;
        }
        default: {
            Vec4 birch = rgb(232, 228, 218);
            add_cylinder(m, place(Vec3(0.f)), 0.16f, 0.1f, 3.4f, 6, birch);
            for (float y : {0.7f, 1.5f, 2.3f})
                add_cylinder(m, place(Vec3(0.f, y, 0.f)), 0.15f, 0.14f, 0.12f, 6, kBlack, false, false);
            add_ellipsoid(m, place(Vec3(0.f, 3.6f, 0.f)), Vec3(1.1f, 1.6f, 1.1f), 1, rgb(150, 190, 76));
            add_ellipsoid(m, place(Vec3(0.5f, 3.0f, 0.2f)), Vec3(0.7f, 0.9f, 0.7f), 1, rgb(134, 180, 70));
            break;
        }
    }
    return m;
}

MeshData build_bush(int variant) {
    MeshData m;
    Vec4 c = variant % 2 ? kLeafC : kLeafA;
    add_ellipsoid(m, place(Vec3(0.f, 0.45f, 0.f)), Vec3(0.8f, 0.6f, 0.7f), 1, c);
    add_ellipsoid(m, place(Vec3(0.55f, 0.35f, 0.2f)), Vec3(0.5f, 0.45f, 0.5f), 1, shade(c, 1.1f));
    add_ellipsoid(m, place(Vec3(-0.5f, 0.32f, -0.1f)), Vec3(0.5f, 0.4f, 0.5f), 1, shade(c, 0.92f));
    // Berries depend on the remainder by 3 and leaf colour on the remainder by 2, so they vary
    // separately: of variants 0 to 2 only 0 has berries, and only 1 has the other leaf colour.
    if (variant % 3 == 0)
        for (int k = 0; k < 5; ++k)
            add_ellipsoid(m,
                          place(Vec3(std::sin(float(k) * 2.3f) * 0.6f, 0.65f + 0.1f * float(k % 2),
                                     std::cos(float(k) * 2.3f) * 0.5f)),
                          Vec3(0.08f), 0, rgb(236, 90, 100));
    return m;
}

MeshData build_paddock_sign() {
    MeshData m;
    for (float x : {-0.75f, 0.75f})
        add_bevel_box(m, place(Vec3(x, 0.95f, 0.f)), Vec3(0.12f, 1.9f, 0.12f), 0.02f, kWoodDark);
    add_bevel_box(m, place(Vec3(0.f, 1.45f, 0.f)), Vec3(1.8f, 1.0f, 0.1f), 0.03f, kWood);
    // The light panel is moved towards -z, so it stands 0.02 proud of the board on that side and
    // stays sunk in it on the other; -z is the side to write on.
    add_bevel_box(m, place(Vec3(0.f, 1.45f, -0.03f)), Vec3(1.6f, 0.82f, 0.08f), 0.02f, kWoodLight);
    add_bevel_box(m, place(Vec3(0.f, 2.0f, 0.f)), Vec3(1.9f, 0.1f, 0.18f), 0.02f, kWoodDark);
    return m;
}

MeshData build_hay_bale() {
    MeshData m;
    // Rolling the cylinder by -90 degrees lays it along +x, so a base at -0.6 centres the 1.2
    // length on the origin. Its height equals its radius, which rests it on the ground.
    add_cylinder(m, place(Vec3(-0.6f, 0.55f, 0.f), Vec3(0.f, 0.f, -90.f)), 0.55f, 0.55f, 1.2f, 10,
                 rgb(228, 196, 100));
    paint_faces(m, [](Vec3 c, Vec4& col) {
        // The end faces lie at 0.6 and the centres of the side faces are much closer to zero, so
        // only the ends get the darker straw.
        if (std::abs(c.x) > 0.58f) {
            col = rgb(212, 176, 86);
            return true;
        }
        return false;
    });
    return m;
}

MeshData build_feed_pile() {
    MeshData m;
    // A low sack, opened, with its grain spilled round it in a flat heap.
    add_ellipsoid(m, place(Vec3(0.f, 0.08f, 0.f)), Vec3(0.75f, 0.16f, 0.7f), 0, rgb(226, 184, 92));
    add_ellipsoid(m, place(Vec3(0.f, 0.42f, 0.12f)), Vec3(0.32f, 0.42f, 0.28f), 0, rgb(196, 160, 110));
    add_ellipsoid(m, place(Vec3(0.f, 0.78f, 0.12f)), Vec3(0.26f, 0.07f, 0.22f), 0, rgb(240, 200, 100));
    // Five small heaps, 72 degrees apart, sit near the rim of the main heap and break up its
    // smooth outline.
    for (int i = 0; i < 5; ++i) {
        float a = glm::radians(72.f * float(i) + 20.f);
        add_ellipsoid(m, place(Vec3(std::cos(a) * 0.62f, 0.05f, std::sin(a) * 0.58f)), Vec3(0.2f, 0.08f, 0.18f), 0,
                      rgb(236, 196, 96));
    }
    return m;
}

MeshData build_trough() {
    MeshData m;
    add_bevel_box(m, place(Vec3(0.f, 0.3f, 0.f)), Vec3(1.8f, 0.5f, 0.6f), 0.04f, kWood);
    add_box(m, place(Vec3(0.f, 0.52f, 0.f)), Vec3(1.6f, 0.06f, 0.42f), rgb(110, 170, 200));
    for (float x : {-0.7f, 0.7f}) add_box(m, place(Vec3(x, 0.05f, 0.f)), Vec3(0.12f, 0.1f, 0.7f), kWoodDark);
    return m;
}

MeshData build_rock(int variant) {
    MeshData m;
    // Three sizes, 0.6, 0.85 and 1.1, repeat with the variant, while the turn and the shade change
    // on their own cycles. Variants are meant to start at zero: -2 would shrink the rock to 0.1.
    float s = 0.6f + 0.25f * float(variant % 3);
    add_ellipsoid(m, place(Vec3(0.f, 0.2f * s, 0.f), Vec3(0.f, float(variant) * 40.f, 0.f)),
                  Vec3(0.7f, 0.45f, 0.55f) * s, 0, shade(kStone, 0.95f + 0.05f * float(variant % 2)));
    add_ellipsoid(m, place(Vec3(0.4f * s, 0.12f * s, 0.3f * s)), Vec3(0.35f, 0.25f, 0.3f) * s, 0,
                  shade(kStone, 1.05f));
    return m;
}

MeshData build_flower_patch(int variant) {
    MeshData m;
    Vec4 colours[] = {rgb(250, 245, 240), rgb(250, 210, 70), rgb(236, 110, 140), rgb(160, 130, 230)};
    for (int k = 0; k < 9; ++k) {
        // Stepping by the golden angle, about 137.5 degrees, with a square-root radius spreads the
        // flowers evenly without visible rows. They lie between 0.25 and about 0.72 from the
        // centre.
        float a = float(k) * 2.39996f, r = 0.25f + 0.5f * std::sqrt(float(k) / 9.f);
        Vec3 p(std::sin(a) * r, 0.f, std::cos(a) * r);
        add_cylinder(m, place(p), 0.015f, 0.015f, 0.25f, 3, rgb(90, 150, 60), false, false);
        // The variant shifts which colour comes first. It must not be negative here, because the
        // remainder would then index before the array.
        add_ellipsoid(m, place(p + Vec3(0.f, 0.28f, 0.f)), Vec3(0.07f, 0.04f, 0.07f), 0,
                      colours[(k + variant) % 4]);
    }
    return m;
}

// ----------------------------------------------------------------------------------------------
int AnimalModel::part(const std::string& name) const {
    // Returns the first part with this name, or -1 if there is none, so check before indexing. The
    // index also fits the matrices from pose_animal, which keep the order of the parts.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return int(i);
    return -1;
}

AnimalModel build_animal(AnimalKind kind) {
    AnimalModel model = animal_art(kind).model();
    // Appends to the model's name, so the animal's own builder should leave it empty. The cast is
    // needed because tolower is undefined for negative char values.
    for (char c : kind_name(kind)) model.name += char(std::tolower(static_cast<unsigned char>(c)));
    return model;
}

// The dog names itself and is built directly, without going through animal_art, but it uses the
// same part names, so pose_animal works on it as on the others.
AnimalModel build_dog() {
    Builder b;
    b.model.name = "dog";
    const Vec4 coat = rgb(212, 146, 72), ear = rgb(140, 86, 44), chest = rgb(246, 228, 196);
    AnimalPart& body = b.part("body", Vec3(0.f, 0.52f, 0.f));
    add_ellipsoid(body.mesh, Builder::at(body, Vec3(0.f, 0.52f, 0.f)), Vec3(0.2f, 0.22f, 0.42f), 1, coat);
    add_ellipsoid(body.mesh, Builder::at(body, Vec3(0.f, 0.5f, 0.3f)), Vec3(0.16f, 0.17f, 0.14f), 1, chest);
    AnimalPart& head = b.part("head", Vec3(0.f, 0.62f, 0.34f));
    add_ellipsoid(head.mesh, Builder::at(head, Vec3(0.f, 0.76f, 0.45f)), Vec3(0.17f, 0.16f, 0.17f), 1, coat);
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 0.7f, 0.62f)), Vec3(0.14f, 0.12f, 0.18f), 0.04f,
                  chest);
    add_ellipsoid(head.mesh, Builder::at(head, Vec3(0.f, 0.74f, 0.72f)), Vec3(0.045f, 0.035f, 0.03f), 0,
                  kBlack);
    add_cylinder(head.mesh, Builder::at(head, Vec3(0.f, 0.58f, 0.38f), Vec3(-20.f, 0.f, 0.f)), 0.15f, 0.15f,
                 0.06f, 10, rgb(220, 50, 50), false);
    for (float s : {-1.f, 1.f})
        add_bevel_box(head.mesh, Builder::at(head, Vec3(s * 0.17f, 0.74f, 0.42f), Vec3(0.f, 0.f, s * 15.f)),
                      Vec3(0.06f, 0.2f, 0.12f), 0.02f, ear);
    eyes(head.mesh, head, Vec3(0.f, 0.82f, 0.58f), 0.075f, 0.03f);
    quad_legs(b, 0.38f, 0.11f, 0.26f, -0.26f, 0.09f, coat, chest, true);
    AnimalPart& tail = b.part("tail", Vec3(0.f, 0.62f, -0.38f));
    // A pitch of -140 degrees points the tail down and back from its pivot, with the tip near y
    // 0.37 and z -0.59.
    add_cylinder(tail.mesh, Builder::at(tail, Vec3(0.f, 0.62f, -0.38f), Vec3(-140.f, 0.f, 0.f)), 0.045f,
                 0.02f, 0.32f, 5, coat);
    b.model.height = 0.95f;
    b.model.length = 1.f;
    // A happy dog wags hard.
    b.model.tail_swing = 30.f;
    // In radians per second, so 12 is nearly two full wags a second.
    b.model.tail_rate = 12.f;
    return b.model;
}

// Returns one matrix per part, in the order of model.parts. Parts have no parent: each is placed
// in the model's own space, which is why body, head and tail all add the same bob. The result
// depends on the arguments alone, so time should run on smoothly or the limbs will jump.
std::vector<Mat4> pose_animal(const AnimalModel& model, Motion motion, float time) {
    float speed = motion == Motion::Run ? 11.f : motion == Motion::Walk ? 6.f : 0.f;
    float swing = motion == Motion::Run ? 38.f : motion == Motion::Walk ? 22.f : 0.f;
    float phase = time * speed;
    // Bigger animals step more slowly.
    float scale = std::clamp(1.f / std::sqrt(std::max(model.length, 0.3f)), 0.6f, 1.6f);
    // A length of 1 leaves the pace as it is, 1.3 slows it to about 0.88, and 4 would give 0.5 but
    // is held at 0.6. The floor of 0.3 guards against a length of zero.
    phase *= scale;
    // Standing animals breathe gently at a fixed rate. Moving ones rise twice in each leg cycle,
    // because the absolute sine has two peaks, and by an amount that grows with their height.
    float bob = motion == Motion::Idle || motion == Motion::Eat
                    ? 0.008f * std::sin(time * 2.f)
                    : std::abs(std::sin(phase)) * 0.04f * model.height;
    float body_pitch = motion == Motion::Run ? std::sin(phase * 2.f) * 4.f : 0.f;
    std::vector<Mat4> out;
    out.reserve(model.parts.size());
    for (const AnimalPart& p : model.parts) {
        float pitch = 0.f, yaw = 0.f;
        Vec3 offset(0.f);
        const std::string& n = p.name;
        if (n == "body") {
            offset.y = bob;
            pitch = body_pitch;
        } else if (n == "head") {
            offset.y = bob;
            if (motion == Motion::Eat) {
                // The large constant pitch brings the head down to the grass and the small fast
                // sine nibbles around it.
                pitch = model.graze_pitch + 6.f * std::sin(time * 5.f);
            } else if (motion == Motion::Idle)
                yaw = 12.f * std::sin(time * 0.7f), pitch = 4.f * std::sin(time * 1.3f);
            else
                pitch = 5.f * std::sin(phase * 2.f);
        } else if (n == "tail") {
            offset.y = bob;
            // The tail follows the clock and not the step phase, so it keeps swinging when the
            // animal stands still.
            yaw = model.tail_swing * std::sin(time * model.tail_rate);
        } else if (n.rfind("leg", 0) == 0) {
            // Diagonal pairs move together; birds alternate left and right.
            bool front = n == "leg_fl" || n == "leg_fr";
            bool left = n == "leg_fl" || n == "leg_bl" || n == "leg_l";
            float ph =
                (n == "leg_l" || n == "leg_r") ? (left ? 0.f : 3.14159f) : ((front == left) ? 0.f : 3.14159f);
            // With four legs, front left and back right share phase 0 while the other two are half
            // a cycle behind. The swing is zero when idle or eating, which leaves the legs
            // straight.
            pitch = swing * std::sin(phase + ph);
        }
        // The rotation applies first and the move to the pivot second, so a part turns round its
        // own joint. That relies on meshes built relative to their pivot. A part with none of the
        // names above just stays at its pivot.
        Mat4 m = glm::translate(Mat4(1.f), p.pivot + offset) *
                 glm::mat4_cast(engine::euler_degrees(pitch, yaw, 0.f));
        out.push_back(m);
    }
    return out;
}

// ----------------------------------------------------------------------------------------------
void register_farm_art(engine::RenderAssets& assets, const GroundLayout& layout) {
    // Each material starts from a fresh default and changes only what sets it apart, so no setting
    // carries over to the next one.
    engine::Material flat;
    assets.add_material(kMatFlat, flat);
    engine::Material smooth;
    smooth.flat_shading = false;
    assets.add_material(kMatSmooth, smooth);
    engine::Material animal;
    animal.rim = 0.35f;
    assets.add_material(kMatAnimal, animal);
    engine::Material water;
    // Matches the water's colour, whose alpha of 190 lets the bed show through.
    water.transparent = true;
    water.flat_shading = false;
    water.specular = 0.9f;
    water.shininess = 80.f;
    water.cast_shadows = false;
    assets.add_material(kMatWater, water);
    engine::Material glow;
    glow.unlit = true;
    glow.cast_shadows = false;
    assets.add_material(kMatGlow, glow);
    engine::Material leaves;
    leaves.double_sided = true;
    assets.add_material(kMatLeaves, leaves);

    // Use the same layout for later ground_height calls, or objects will float above this mesh or
    // sink into it.
    assets.add_mesh("art/ground", build_ground(layout));
    assets.add_mesh("art/pond_water", build_pond_water(layout));
    assets.add_mesh("art/fence_post", build_fence_post());
    // The rail is stored with length 1, so a scale along z equals the wanted length.
    assets.add_mesh("art/fence_rail", build_fence_rail(1.f));
    assets.add_mesh("art/gate_leaf_left", build_gate_leaf(1.6f, false));
    assets.add_mesh("art/gate_leaf_right", build_gate_leaf(1.6f, true));
    assets.add_mesh("art/farmhouse", build_farmhouse());
    assets.add_mesh("art/barn", build_barn());
    assets.add_mesh("art/lamp_post", build_lamp_post());
    assets.add_mesh("art/lamp_glass", build_lamp_glass());
    // The number in each name is the variant passed to the builder; code that picks a variant must
    // stay within these loop limits to find its mesh.
    for (int v = 0; v < 4; ++v) assets.add_mesh("art/tree_" + std::to_string(v), build_tree(v));
    for (int v = 0; v < 3; ++v) assets.add_mesh("art/bush_" + std::to_string(v), build_bush(v));
    for (int v = 0; v < 3; ++v) assets.add_mesh("art/rock_" + std::to_string(v), build_rock(v));
    for (int v = 0; v < 3; ++v) assets.add_mesh("art/flowers_" + std::to_string(v), build_flower_patch(v));
    assets.add_mesh("art/paddock_sign", build_paddock_sign());
    assets.add_mesh("art/hay_bale", build_hay_bale());
    assets.add_mesh("art/trough", build_trough());
    assets.add_mesh("art/feed_pile", build_feed_pile());
}

}  // namespace art
