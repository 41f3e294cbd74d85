// Mesh data on the CPU side and builders for the low-poly shapes the farm is made of.
//
// A mesh is a list of vertices (position, normal, colour) and triangles. Colours live in the
// vertices: the game's art is vertex-coloured, untextured geometry. The builders append a shape
// to a mesh, placed by a transform, so a model is written as a short list of shapes.
//
// Winding is looked after here: every triangle is oriented so that it faces the way its
// vertices' normals point, whatever order a builder listed it in. Builders therefore only need
// outward normals to be right.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"

namespace engine {

/// Colour from 0-255 components (display colours, as an artist picks them).
inline Vec4 rgb(int r, int g, int b, int a = 255) {
    return Vec4(float(r), float(g), float(b), float(a)) / 255.f;
}

struct Vertex {
    Vec3 position{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Vec4 colour{1.f};
};

/// The rigid part a vertex of a mesh of parts moves with. A draw of such a mesh carries one
/// matrix per part (part to model), so a whole animal, legs and all, is one draw.
struct VertexPart {
    std::uint16_t index = 0;      ///< the part, 0 .. part_count - 1
    std::uint16_t no_shadow = 0;  ///< 1: the part's triangles are left out of the sun's shadow map
};

struct Bounds {
    Vec3 min{0.f};
    Vec3 max{0.f};
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  ///< three per triangle
    /// A mesh of rigid parts: one entry per vertex. Empty for a mesh of one piece, which draws
    /// with its model matrix alone.
    std::vector<VertexPart> parts;
    std::uint32_t part_count = 0;  ///< parts a draw of this mesh carries matrices for

    std::size_t triangle_count() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    Bounds bounds() const;

    /// Adds a vertex and returns its index.
    std::uint32_t add_vertex(Vec3 position, Vec3 normal, Vec4 colour);
    /// Adds a triangle, turned to face the way its vertices' normals point.
    void add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Adds a flat triangle or quad (3 or 4 corners, convex) with one face normal. The corners
    /// may come in either order; `outward` says which side is the front.
    void add_face(std::initializer_list<Vec3> corners, Vec3 outward, Vec4 colour);
    /// Appends another mesh, its positions and normals moved by `transform`.
    void append(const MeshData& other, const Mat4& transform = Mat4(1.f));
    /// Appends `part` as the next rigid part (its vertices in the part's own frame). A part that
    /// does not `cast_shadow` stays out of the shadow map though its material casts.
    void append_part(const MeshData& part, bool cast_shadow = true);
    /// Multiplies every vertex colour by `colour`.
    void tint(Vec4 colour);
};

// --- transforms for placing shapes -----------------------------------------------------------
/// Translation, rotation (degrees: pitch about x, yaw about y, roll about z) and scale.
Mat4 place(Vec3 position, Vec3 euler_degrees = Vec3(0.f), Vec3 scale = Vec3(1.f));

// --- shapes; each appends to `mesh` at `at` ------------------------------------------------
/// Box centred on the origin with faceted sides.
void add_box(MeshData& mesh, const Mat4& at, Vec3 size, Vec4 colour);
/// Box with its edges cut at 45 degrees by `bevel` (catches light on its edges: the soft
/// low-poly look). `bevel` is clamped to a third of the smallest side.
void add_bevel_box(MeshData& mesh, const Mat4& at, Vec3 size, float bevel, Vec4 colour);
/// Cylinder or frustum along +y from y = 0 to y = `height`; a zero top radius makes a cone.
/// `smooth` shares normals around the side; `caps` closes the ends.
void add_cylinder(MeshData& mesh, const Mat4& at, float radius_bottom, float radius_top, float height,
                  int segments, Vec4 colour, bool smooth = false, bool caps = true);
/// Ellipsoid with radii `radii` around the origin, an icosphere subdivided `detail` times
/// (0: 20 faces, 1: 80, 2: 320). `smooth` shares normals.
void add_ellipsoid(MeshData& mesh, const Mat4& at, Vec3 radii, int detail, Vec4 colour, bool smooth = false);
/// Prism: the polygon `outline` (x, y; convex or star-shaped around its first point's
/// centroid) extruded along z from -depth/2 to +depth/2.
void add_extrusion(MeshData& mesh, const Mat4& at, const std::vector<Vec2>& outline, float depth,
                   Vec4 colour);
/// A height field grid over x in [-size.x/2, size.x/2], z likewise, `cells_x` by `cells_z`
/// cells. `height(x, z)` gives y, `colour(x, z)` the vertex colour; normals are smooth.
void add_grid(MeshData& mesh, const Mat4& at, Vec2 size, int cells_x, int cells_z,
              const std::function<float(float, float)>& height,
              const std::function<Vec4(float, float)>& colour);
/// Flat disc in the xz plane facing +y, `segments` around.
void add_disc(MeshData& mesh, const Mat4& at, float radius, int segments, Vec4 colour);

}  // namespace engine
