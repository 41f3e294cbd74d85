// The portable collision world (the browser's) answers as the desktop's Bullet world does: one
// seeded table of a few hundred volume pairs, each with rays and sphere probes, put to both.
// Where a case's geometry gives the answer exactly (a gap measured off a face, an edge or a
// corner), both must also give that answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/collision_world.h"
#include "platform/physics_agreement.h"

using namespace engine;
using agreement::Case;

namespace {

// A small generator of our own, so that the table is the same on every machine.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    float uniform(float lo, float hi) { return lo + (hi - lo) * float(next() >> 40) / float(1 << 24); }
    int below(int n) { return int(next() % std::uint64_t(n)); }
    Vec3 in_box(float half) { return {uniform(-half, half), uniform(-half, half), uniform(-half, half)}; }
    Quat rotation() {
        Quat q(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
        return glm::length(q) < 0.1f ? identity_rotation() : glm::normalize(q);
    }
    Vec3 unit() {
        Vec3 v = in_box(1.f);
        return glm::length(v) < 0.1f ? Vec3(0, 1, 0) : glm::normalize(v);
    }
};

constexpr float kMargin = 0.001f;  // a box's edges are rounded by this much
// The gaps the exact cases are placed at: well inside, just inside, just apart, apart.
constexpr float kGaps[] = {-0.3f, -0.0005f, 0.0005f, 0.002f};

VolumeDesc trigger(Shape shape, Vec3 position, Quat rotation = identity_rotation()) {
    VolumeDesc d;
    d.shape = shape;
    d.pose.position = position;
    d.pose.rotation = rotation;
    d.is_trigger = true;
    return d;
}

VolumeDesc body(Shape shape, Vec3 position, Quat rotation = identity_rotation()) {
    VolumeDesc d = trigger(shape, position, rotation);
    d.is_trigger = false;
    d.has_body = true;
    return d;
}

// The world centre of a volume's shape.
Vec3 centre_of(const VolumeDesc& d) {
    return d.pose.position + glm::normalize(d.pose.rotation) * (d.shape.center * d.pose.scale);
}

// A random box trigger, sometimes scaled, sometimes with its shape off its origin.
VolumeDesc random_box(Random& r, Vec3 position) {
    VolumeDesc d = trigger(Shape::box({r.uniform(0.3f, 2.f), r.uniform(0.3f, 2.f), r.uniform(0.3f, 2.f)}), position,
                           r.rotation());
    if (r.below(2)) d.shape.center = r.in_box(0.5f);
    if (r.below(2)) d.pose.scale = {r.uniform(0.5f, 1.5f), r.uniform(0.5f, 1.5f), -r.uniform(0.5f, 1.5f)};
    return d;
}

// Rays from far off at points near the pair, and spheres around it; none starts inside.
void add_queries(Random& r, Case& c) {
    const Vec3 mid = (centre_of(c.a) + centre_of(c.b)) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        agreement::Ray ray;
        ray.origin = mid + r.unit() * 15.f;
        Vec3 target = (i % 2 ? centre_of(c.a) : centre_of(c.b)) + r.in_box(0.4f);
        ray.direction = (target - ray.origin) * r.uniform(0.5f, 2.f);
        ray.max_distance = i == 3 ? r.uniform(10.f, 16.f) : 100.f;
        if (i == 2) ray.triggers = TriggerHits::ignore;
        c.rays.push_back(ray);
    }
    for (int i = 0; i < 3; ++i) c.probes.push_back({mid + r.in_box(2.f), r.uniform(0.05f, 1.5f)});
}

// Something on a face of a (rotated, scaled) box, `gap` from it: a sphere, a capsule lying
// along the face or standing on it, or a box face to face, turned about the face's normal.
Case on_face(Random& r, float gap) {
    Case c;
    c.a = random_box(r, r.in_box(1.f));
    const Vec3 k = glm::abs(c.a.pose.scale);
    const Vec3 half = c.a.shape.half_extents * k;
    const Quat q = glm::normalize(c.a.pose.rotation);
    const int n = r.below(3), t1 = (n + 1) % 3, t2 = (n + 2) % 3;
    const float side = r.below(2) ? 1.f : -1.f;
    Vec3 local_normal(0.f);
    local_normal[n] = side;
    const Vec3 normal = q * local_normal;
    // Somewhere over the flat middle of the face.
    const float room = std::min(half[t1], half[t2]);
    Vec3 along(0.f);
    along[t1] = r.uniform(-0.3f, 0.3f) * half[t1];
    along[t2] = r.uniform(-0.3f, 0.3f) * half[t2];
    const Vec3 face_point = centre_of(c.a) + normal * half[n] + q * along;
    float depth;  // how far the second volume reaches back along the normal from its centre
    switch (r.below(4)) {
        case 0: {
            float radius = r.uniform(0.05f, 0.6f);
            float scale = r.uniform(0.5f, 2.f);
            c.b = body(Shape::sphere(radius / scale), {});
            c.b.pose.scale = Vec3(scale * r.uniform(0.5f, 1.f), scale, scale * r.uniform(0.5f, 1.f));
            depth = radius;
            c.what = "sphere on a face";
            break;
        }
        case 1: {
            float radius = r.uniform(0.05f, 0.4f);
            float length = r.uniform(0.f, 0.5f) * room;  // between the caps' centres
            float angle = r.uniform(0.f, 6.2832f);
            Vec3 dir(0.f);
            dir[t1] = std::cos(angle);
            dir[t2] = std::sin(angle);
            c.b = body(Shape::capsule(radius, length + 2 * radius), {}, q * glm::rotation(Vec3(0, 1, 0), dir));
            depth = radius;
            c.what = "capsule along a face";
            break;
        }
        case 2: {
            float radius = r.uniform(0.05f, 0.4f);
            float length = r.uniform(0.f, 1.f);
            c.b = body(Shape::capsule(radius, length + 2 * radius), {},
                       q * glm::rotation(Vec3(0, 1, 0), local_normal));
            depth = radius + length / 2;
            c.what = "capsule standing on a face";
            break;
        }
        default: {
            Vec3 b_half{r.uniform(0.1f, 0.3f), r.uniform(0.1f, 0.3f), r.uniform(0.1f, 0.3f)};
            b_half[t1] = std::min(b_half[t1], 0.3f * half[t1]);
            b_half[t2] = std::min(b_half[t2], 0.3f * half[t2]);
            Vec3 axis(0.f);
            axis[n] = 1.f;
            c.b = body(Shape::box(b_half), {}, q * angle_axis(r.uniform(0.f, 360.f), axis));
            depth = b_half[n];
            c.what = "box face to face";
            break;
        }
    }
    const float g = std::max(gap, -(half[n] + depth));  // deep, but not out through the far side
    c.b.pose.position = face_point + normal * (depth + g);
    c.touching = g <= 0.f;
    c.what += " at " + std::to_string(gap);
    return c;
}

// A sphere off a box's rounded corner or edge, `gap` from the rounding: with sharp edges the
// just-apart ones would touch.
Case off_corner(Random& r, float gap) {
    Case c;
    c.a = trigger(Shape::box({r.uniform(0.2f, 1.5f), r.uniform(0.2f, 1.5f), r.uniform(0.2f, 1.5f)}), r.in_box(1.f),
                  r.rotation());
    const Quat q = c.a.pose.rotation;
    const bool corner = r.below(2);
    Vec3 signs{r.below(2) ? 1.f : -1.f, r.below(2) ? 1.f : -1.f, r.below(2) ? 1.f : -1.f};
    if (!corner) signs[r.below(3)] = 0.f;  // the middle of an edge
    const Vec3 core_point = (c.a.shape.half_extents - Vec3(kMargin)) * signs;
    const float radius = r.uniform(0.05f, 0.5f);
    c.b = body(Shape::sphere(radius), c.a.pose.position + q * (core_point + glm::normalize(signs) * (kMargin + radius + gap)));
    c.touching = gap <= 0.f;
    c.what = std::string(corner ? "sphere off a corner" : "sphere off an edge") + " at " + std::to_string(gap);
    return c;
}

// Two capsules side by side (parallel) or crossing, `gap` apart, turned any way.
Case capsules(Random& r, float gap) {
    Case c;
    const Quat q = r.rotation();
    const float ra = r.uniform(0.1f, 0.6f), rb = r.uniform(0.1f, 0.6f);
    const float la = r.uniform(0.f, 2.f), lb = r.uniform(0.f, 2.f);
    const bool parallel = r.below(2);
    c.a = trigger(Shape::capsule(ra, la + 2 * ra), r.in_box(1.f), q);
    const Quat qb = parallel ? q : q * angle_axis(90.f, {1, 0, 0});  // crossing: local y onto z
    // Across both axes: local x is perpendicular to a's axis (y) and to b's (y or z).
    const Vec3 across = q * Vec3(1, 0, 0);
    const Vec3 slide = parallel ? q * Vec3(0, 1, 0) * (r.uniform(-0.4f, 0.4f) * std::min(la, lb)) : Vec3(0.f);
    c.b = body(Shape::capsule(rb, lb + 2 * rb), c.a.pose.position + across * (ra + rb + gap) + slide, qb);
    c.touching = gap <= 0.f;
    c.what = std::string(parallel ? "parallel capsules" : "crossing capsules") + " at " + std::to_string(gap);
    return c;
}

// Touching exactly, in sizes and places that floats hold exactly: axis-aligned, in halves and
// quarters.
std::vector<Case> exactly_touching() {
    std::vector<Case> out;
    auto add = [&out](const char* what, VolumeDesc a, VolumeDesc b) {
        Case c;
        c.what = what;
        c.a = a;
        c.b = b;
        c.touching = true;
        c.exact_touch = true;
        out.push_back(c);
    };
    const VolumeDesc box = trigger(Shape::box({1.f, 0.5f, 0.75f}), {0.5f, 1.f, -0.25f});
    add("sphere on the +x face", box, body(Shape::sphere(0.25f), {1.75f, 1.25f, 0.f}));
    add("sphere under the -y face", box, body(Shape::sphere(0.5f), {0.f, 0.f, -0.5f}));
    add("capsule lying on top", box, body(Shape::capsule(0.25f, 1.f), {0.5f, 1.75f, 0.f}, angle_axis(90.f, {1, 0, 0})));
    add("capsule standing on top", box, body(Shape::capsule(0.25f, 1.5f), {1.f, 2.25f, 0.f}));
    add("box on top", box, body(Shape::box({0.25f, 0.5f, 0.25f}), {0.75f, 2.f, 0.f}));
    add("box beside, faces flush", box, body(Shape::box({0.5f, 0.5f, 0.75f}), {2.f, 1.f, -0.25f}));
    add("spheres", trigger(Shape::sphere(0.5f), {0.f, 0.f, 0.f}), body(Shape::sphere(0.25f), {0.f, 0.75f, 0.f}));
    add("upright capsules side by side", trigger(Shape::capsule(0.5f, 2.f), {0.f, 0.f, 0.f}),
        body(Shape::capsule(0.25f, 3.f), {0.75f, 0.5f, 0.f}));
    add("capsule cap to cap", trigger(Shape::capsule(0.5f, 2.f), {0.f, 0.f, 0.f}),
        body(Shape::capsule(0.25f, 1.f), {0.f, 1.5f, 0.f}));
    return out;
}

// Anything near anything: shapes, sizes, scales (a mirrored axis too), offsets and turns at
// random, close enough that about half of them meet.
Case anything(Random& r) {
    auto shape = [&r]() {
        switch (r.below(3)) {
            case 0: return Shape::box({r.uniform(0.001f, 1.5f), r.uniform(0.01f, 1.5f), r.uniform(0.1f, 1.5f)}, r.in_box(0.3f));
            case 1: return Shape::sphere(r.uniform(0.f, 1.f), r.in_box(0.3f));
            default: return Shape::capsule(r.uniform(0.05f, 0.8f), r.uniform(0.f, 3.f), r.in_box(0.3f));
        }
    };
    Case c;
    c.a = trigger(shape(), r.in_box(1.f), r.rotation());
    c.b = body(shape(), r.in_box(1.f) + Vec3(r.uniform(0.f, 2.5f), 0, 0), r.rotation());
    for (VolumeDesc* d : {&c.a, &c.b})
        if (r.below(3) == 0) d->pose.scale = {r.uniform(0.3f, 2.f), r.uniform(0.3f, 2.f), r.below(2) ? 1.f : -1.f};
    c.what = "anything";
    return c;
}

std::vector<Case> table() {
    Random r{20251223};
    std::vector<Case> out = exactly_touching();
    for (int i = 0; i < 30; ++i)
        for (float gap : kGaps) out.push_back(on_face(r, gap));
    for (int i = 0; i < 10; ++i)
        for (float gap : {-0.0005f, 0.0005f}) out.push_back(off_corner(r, gap));
    for (int i = 0; i < 10; ++i)
        for (float gap : kGaps) out.push_back(capsules(r, gap));
    for (int i = 0; i < 150; ++i) out.push_back(anything(r));
    for (Case& c : out) add_queries(r, c);
    return out;
}

}  // namespace

// Two allowances for the Bullet world, both its own rounding, not the portable world's:
//  - volumes that touch exactly may come out a hair apart in Bullet, which works in floats and
//    grows each box's core back by its margin; the portable world must say they touch;
//  - Bullet finds where a ray enters a sphere or a capsule by stepping towards the surface and
//    stops once within a millimetre of it: its hit may lie short of the exact one, up to a
//    millimetre off the surface, and a ray that passes within a millimetre of the surface
//    without entering counts as a hit (and so may hide a box just behind). Wherever Bullet hits
//    a sphere or a capsule, its hit point must lie within that millimetre of the volume, as the
//    portable world measures it, and not beyond the exact hit. Boxes are met exactly by both.
constexpr float kBulletCastReach = 1.1e-3f;

TEST(PhysicsAgreement, ThePortableWorldAnswersAsTheBulletWorldDoes) {
    const std::vector<Case> cases = table();
    const auto bullet = agreement::answer<CollisionWorld>(cases);
    const auto portable = agreement::portable_answers(cases);
    ASSERT_EQ(bullet.size(), cases.size());
    ASSERT_EQ(portable.size(), cases.size());
    auto curved = [](const Case& c, int volume) { return (volume == 0 ? c.a : c.b).shape.type != ShapeType::box; };
    // Bullet's hits on spheres and capsules, each a tiny probe of the portable world.
    std::vector<Case> near_surface = cases;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        near_surface[i].rays.clear();
        near_surface[i].probes.clear();
        for (const agreement::RayAnswer& r : bullet[i].rays)
            near_surface[i].probes.push_back({r.point, kBulletCastReach});
    }
    const auto surface = agreement::portable_answers(near_surface);
    int touching = 0, hits = 0, found = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.what);
        const agreement::Answers& x = bullet[i];
        const agreement::Answers& y = portable[i];
        if (c.touching) {
            EXPECT_EQ(y.touching, *c.touching) << "portable";
        }
        if (!c.exact_touch) {
            EXPECT_EQ(x.touching, y.touching) << "Bullet says " << x.touching;
            if (c.touching) {
                EXPECT_EQ(x.touching, *c.touching) << "Bullet";
            }
        }
        touching += y.touching;

        for (std::size_t k = 0; k < c.rays.size(); ++k) {
            SCOPED_TRACE("ray " + std::to_string(k));
            const agreement::RayAnswer& xr = x.rays[k];
            const agreement::RayAnswer& yr = y.rays[k];
            if (xr.volume >= 0 && curved(c, xr.volume)) {
                EXPECT_TRUE(surface[i].probes[k] & (1 << xr.volume)) << "Bullet's hit is off the surface";
                if (yr.volume >= 0) {
                    EXPECT_LE(xr.distance, yr.distance + 1e-4f) << "Bullet's hit lies beyond the exact one";
                }
                if (xr.volume != yr.volume) continue;
            } else {
                EXPECT_EQ(xr.volume, yr.volume);
                if (xr.volume < 0 || xr.volume != yr.volume) continue;
                EXPECT_NEAR(xr.distance, yr.distance, 1e-4f);
            }
            ++hits;
            EXPECT_GT(glm::dot(xr.normal, yr.normal), 0.999f)
                << "Bullet's normal " << xr.normal.x << " " << xr.normal.y << " " << xr.normal.z << ", portable "
                << yr.normal.x << " " << yr.normal.y << " " << yr.normal.z;
        }
        for (std::size_t k = 0; k < c.probes.size(); ++k) {
            EXPECT_EQ(x.probes[k], y.probes[k]) << "probe " << k;
            found += y.probes[k] != 0;
        }
    }
    // The table is worth its name only if it holds both answers in good numbers.
    EXPECT_GT(touching, int(cases.size()) / 4);
    EXPECT_LT(touching, int(cases.size()) * 3 / 4);
    EXPECT_GT(hits, int(cases.size()));
    EXPECT_GT(found, int(cases.size()));
}

TEST(PhysicsAgreement, BothWorldsReportTheSameWhenEveryPairSharesOneWorld) {
    std::vector<Case> cases = table();
    std::erase_if(cases, [](const Case& c) { return c.exact_touch; });  // see above
    const auto bullet = agreement::answer_crowd<CollisionWorld>(cases);
    const auto portable = agreement::portable_crowd(cases);
    ASSERT_EQ(bullet.size(), 2u);
    ASSERT_EQ(portable.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        EXPECT_GT(portable[s].size(), cases.size() / 8);
        EXPECT_EQ(bullet[s], portable[s]);
    }
}

TEST(PhysicsAgreement, AHerdWalkingThroughTheZonesIsReportedAlikeStepByStep) {
    const int steps = 400;
    const auto bullet = agreement::answer_walk<CollisionWorld>(steps);
    const auto portable = agreement::portable_walk(steps);
    std::size_t reports = 0;
    for (int s = 0; s < steps; ++s) {
        EXPECT_EQ(bullet[std::size_t(s)], portable[std::size_t(s)]) << "step " << s;
        reports += portable[std::size_t(s)].size();
    }
    EXPECT_GT(reports, std::size_t(steps) / 2);
}
