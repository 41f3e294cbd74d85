// Exact distances and ray entries for the cores of the collision world's shapes.
//
// Every volume of the portable collision world (collision_world_portable.cpp) is a core grown
// by a radius: a sphere is a point, a capsule a segment, a box a smaller box with its edges
// rounded by the box margin. Two volumes touch when the distance between their cores is at
// most the sum of their radii, so the only question the world asks of geometry is that
// distance, between three kinds of core: a point (a segment whose ends coincide), a segment and
// a solid box.
//
// Everything here is double precision and exact up to rounding: no iteration, no tolerance.
// The routines follow two facts about convex shapes:
//  - two segments, or a segment and a box, that do not meet are nearest at an end of one of
//    them or between two edges (a box's edges being segments too);
//  - two boxes overlap exactly when an edge of one meets the other (what the two have in
//    common is a convex solid, and each of its corners lies on an edge of one box inside the
//    other), and when they do not, their nearest points lie on an edge of one of them.
// Parallel edges, touching faces and one shape deep inside another need no special case.
#pragma once

#include <optional>

#include "platform/math.h"

namespace engine::convex {

using DVec3 = glm::dvec3;
using DMat3 = glm::dmat3;

/// The segment from `a` to `b`; a point when both are the same.
struct Segment {
    DVec3 a{0.0};
    DVec3 b{0.0};
};

/// A solid box: its centre, its unit axes as the matrix's columns, and its half extents along
/// them (any of which may be zero: a flat box, a segment or a point).
struct Box {
    DVec3 center{0.0};
    DMat3 axes{1.0};
    DVec3 half{0.0};

    /// `p` in the box's own frame (the box's centre at the origin, its axes x, y and z).
    DVec3 to_local(DVec3 p) const { return glm::transpose(axes) * (p - center); }
};

/// The core of a volume: a segment (or point) or a box.
struct Core {
    bool is_box = false;
    Segment segment;  ///< when !is_box
    Box box;          ///< when is_box
};

/// Squared distance between two segments.
double segment_distance2(const Segment& s, const Segment& t);

/// The point of segment `s` nearest to `p`.
DVec3 closest_on_segment(DVec3 p, const Segment& s);

/// Squared distance from a point to a solid box (zero inside it).
double point_box_distance2(DVec3 p, const Box& box);

/// Whether a segment meets a solid box, its surface included.
bool segment_meets_box(const Segment& s, const Box& box);

/// Distance between a segment and a solid box (zero when they meet).
double segment_box_distance(const Segment& s, const Box& box);

/// Distance between two solid boxes (zero when they overlap or touch).
double box_box_distance(const Box& a, const Box& b);

/// Distance between two cores, whatever their kinds.
double distance(const Core& a, const Core& b);

/// Where a ray meets a solid: the distance along the ray's unit direction and the unit outward
/// normal of the surface there.
struct RayEntry {
    double distance = 0.0;
    DVec3 normal{0.0};
};

/// Where the ray from `origin` along the unit `direction` enters the box, within `max_distance`;
/// nothing when it misses, or when it starts inside the box (a ray starting on its surface and
/// heading in meets it at distance 0). The exact slab test: edges and corners are sharp.
std::optional<RayEntry> ray_box(DVec3 origin, DVec3 direction, double max_distance, const Box& box);

/// The same for a capsule: every point within `radius` of the segment (a sphere when the
/// segment is a point). Exact, on the round caps and the side alike.
std::optional<RayEntry> ray_capsule(DVec3 origin, DVec3 direction, double max_distance, const Segment& axis,
                                    double radius);

}  // namespace engine::convex
