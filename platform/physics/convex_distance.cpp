#include "platform/physics/convex_distance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::convex {

namespace {

double length2(DVec3 v) {
    return glm::dot(v, v);
}

// Calls `visit(edge)` for each of the box's twelve edges: four along each of its axes.
template <class Visit>
void for_each_edge(const Box& box, Visit&& visit) {
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        const DVec3 along = box.axes[i] * box.half[i];
        for (double sj : {-1.0, 1.0})
            for (double sk : {-1.0, 1.0}) {
                const DVec3 mid = box.center + box.axes[j] * (sj * box.half[j]) + box.axes[k] * (sk * box.half[k]);
                visit(Segment{mid - along, mid + along});
            }
    }
}

}  // namespace

// The nearest points of two segments s(u) = s.a + u (s.b - s.a) and t(v) = t.a + v (t.b - t.a),
// u and v in [0, 1]. The nearest points of the two lines come first; where one falls outside
// its segment it is held at the segment's end and the other is found again for that end.
// Parallel segments have no single nearest pair of line points: any u will do (we take 0), and
// clamping v and then u again still finds the true distance.
double segment_distance2(const Segment& s, const Segment& t) {
    const DVec3 d1 = s.b - s.a, d2 = t.b - t.a, r = s.a - t.a;
    const double a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    double u = 0.0, v = 0.0;
    if (a == 0.0 && e == 0.0) return length2(r);  // two points
    if (a == 0.0) {
        v = std::clamp(f / e, 0.0, 1.0);  // s is a point: its nearest point on t
    } else {
        const double c = glm::dot(d1, r);
        if (e == 0.0) {
            u = std::clamp(-c / a, 0.0, 1.0);  // t is a point: its nearest point on s
        } else {
            const double b = glm::dot(d1, d2);
            const double denom = a * e - b * b;  // |d1 x d2|^2: zero for parallel segments
            u = denom > 0.0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            v = (b * u + f) / e;
            if (v < 0.0) {
                v = 0.0;
                u = std::clamp(-c / a, 0.0, 1.0);
            } else if (v > 1.0) {
                v = 1.0;
                u = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return length2((s.a + d1 * u) - (t.a + d2 * v));
}

DVec3 closest_on_segment(DVec3 p, const Segment& s) {
    const DVec3 d = s.b - s.a;
    const double len2 = glm::dot(d, d);
    if (len2 == 0.0) return s.a;
    return s.a + d * std::clamp(glm::dot(p - s.a, d) / len2, 0.0, 1.0);
}

// In the box's frame the box is [-half, half] on every axis; the point's distance outside each
// slab adds up as the sides of a right angle.
double point_box_distance2(DVec3 p, const Box& box) {
    const DVec3 outside = glm::max(glm::abs(box.to_local(p)) - box.half, DVec3(0.0));
    return length2(outside);
}

// The segment clipped by each slab of the box in turn (its own frame): what is left of [0, 1]
// after all three is where it is inside. Touching counts, so the comparisons include equality.
bool segment_meets_box(const Segment& s, const Box& box) {
    const DVec3 from = box.to_local(s.a);
    const DVec3 d = box.to_local(s.b) - from;
    double enter = 0.0, leave = 1.0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0) {
            if (std::abs(from[i]) > box.half[i]) return false;  // beside the slab, parallel to it
            continue;
        }
        double t0 = (-box.half[i] - from[i]) / d[i];
        double t1 = (box.half[i] - from[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// Apart, a segment and a box are nearest at one of the segment's ends (against the box's solid)
// or between the segment and one of the box's edges.
double segment_box_distance(const Segment& s, const Box& box) {
    if (segment_meets_box(s, box)) return 0.0;
    double best = std::min(point_box_distance2(s.a, box), point_box_distance2(s.b, box));
    for_each_edge(box, [&](const Segment& edge) { best = std::min(best, segment_distance2(s, edge)); });
    return std::sqrt(best);
}

// The distance of two boxes is the smallest distance of an edge of either to the other box.
// That is zero exactly when they overlap (see the header), and otherwise their nearest points
// are a corner of one and a point of the other (the corner lies on an edge) or a point on an
// edge of each.
double box_box_distance(const Box& a, const Box& b) {
    double best = std::numeric_limits<double>::infinity();
    auto edges_against = [&best](const Box& edges_of, const Box& solid) {
        for_each_edge(edges_of, [&](const Segment& edge) {
            if (best > 0.0) best = std::min(best, segment_box_distance(edge, solid));
        });
    };
    edges_against(a, b);
    edges_against(b, a);
    return best;
}

double distance(const Core& a, const Core& b) {
    if (a.is_box && b.is_box) return box_box_distance(a.box, b.box);
    if (a.is_box) return segment_box_distance(b.segment, a.box);
    if (b.is_box) return segment_box_distance(a.segment, b.box);
    return std::sqrt(segment_distance2(a.segment, b.segment));
}

// ---- rays -------------------------------------------------------------------------------------

// The slab test in the box's frame: the ray is inside the box between the latest of its
// entries into the three slabs and the earliest of its exits. The slab entered last is the face
// it comes through.
std::optional<RayEntry> ray_box(DVec3 origin, DVec3 direction, double max_distance, const Box& box) {
    const DVec3 from = box.to_local(origin);
    const DVec3 d = glm::transpose(box.axes) * direction;
    double enter = -std::numeric_limits<double>::infinity();
    double leave = std::numeric_limits<double>::infinity();
    int axis = -1;
    double side = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0) {
            if (std::abs(from[i]) > box.half[i]) return std::nullopt;  // beside the slab, parallel to it
            continue;
        }
        double t_near = (-box.half[i] - from[i]) / d[i];
        double t_far = (box.half[i] - from[i]) / d[i];
        double facing = -1.0;  // the face met first: the -i face when the ray runs towards +i
        if (t_near > t_far) {
            std::swap(t_near, t_far);
            facing = 1.0;
        }
        if (t_near > enter) {
            enter = t_near;
            axis = i;
            side = facing;
        }
        leave = std::min(leave, t_far);
        if (enter > leave) return std::nullopt;
    }
    // A negative entry means the ray starts inside (or the box lies behind it).
    if (axis < 0 || enter < 0.0 || enter > max_distance) return std::nullopt;
    return RayEntry{enter, box.axes[axis] * side};
}

namespace {

// The nearer root of |m + t d|^2 = r^2 (a = d.d, b = m.d, c = m.m - r^2) for a start `m`
// outside or on the sphere: none when it starts inside (c < 0), heads away or passes by. Written as
// c / (-b + sqrt(disc)), which loses no digits when the ray grazes the surface.
std::optional<double> enter_quadric(double a, double b, double c) {
    if (!(a > 0.0) || c < 0.0 || b >= 0.0) return std::nullopt;
    const double disc = b * b - a * c;
    if (disc < 0.0) return std::nullopt;
    return c / (-b + std::sqrt(disc));
}

}  // namespace

// A capsule is the union of a ball at each end of its segment and the cylinder between them,
// so a ray from outside enters it where it first enters one of the three: the balls by the
// sphere equation, the cylinder by its side (an entry through the cylinder's flat end would lie
// inside a ball, which the ray has then entered first). The normal points from the nearest
// point of the segment to the entry point.
std::optional<RayEntry> ray_capsule(DVec3 origin, DVec3 direction, double max_distance, const Segment& axis,
                                    double radius) {
    const double r2 = radius * radius;
    if (length2(origin - closest_on_segment(origin, axis)) < r2) return std::nullopt;  // starts inside

    double best = std::numeric_limits<double>::infinity();
    auto keep = [&best](std::optional<double> t) {
        if (t && *t < best) best = *t;
    };
    for (DVec3 end : {axis.a, axis.b}) {
        const DVec3 m = origin - end;
        keep(enter_quadric(glm::dot(direction, direction), glm::dot(m, direction), glm::dot(m, m) - r2));
    }
    const DVec3 along = axis.b - axis.a;
    const double len = std::sqrt(length2(along));
    if (len > 0.0) {
        // The side: the same equation across the axis, the part of each vector along it removed.
        const DVec3 u = along / len;
        const DVec3 m = origin - axis.a;
        const DVec3 m_across = m - u * glm::dot(m, u);
        const DVec3 d_across = direction - u * glm::dot(direction, u);
        auto t = enter_quadric(glm::dot(d_across, d_across), glm::dot(m_across, d_across),
                               glm::dot(m_across, m_across) - r2);
        if (t) {
            const double s = glm::dot(m + direction * *t, u);
            if (s >= 0.0 && s <= len) keep(t);
        }
    }
    if (!(best <= max_distance)) return std::nullopt;
    const DVec3 point = origin + direction * best;
    const DVec3 out = point - closest_on_segment(point, axis);
    const double out_len = std::sqrt(length2(out));
    // The entry lies on the surface, a radius from the axis; a radius too small to give a
    // direction leaves the normal facing the ray.
    const DVec3 normal = out_len > 0.0 ? out / out_len : -direction;
    return RayEntry{best, normal};
}

}  // namespace engine::convex
