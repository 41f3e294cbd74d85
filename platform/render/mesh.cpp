/*
 * Builds triangle meshes from simple shapes. A builder assembles its shape around the origin in a
 * local MeshData, through add_vertex, add_triangle and add_face, then hands it to append, which
 * moves it into the target mesh. The winding is settled by add_triangle from the vertex normals,
 * and append runs it again after the transform, so a mirroring matrix does not turn a shape inside
 * out. Indices count within their own mesh, so joining two meshes shifts the incoming ones by the
 * old vertex count. The parts list is either empty or as long as the vertex list.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// The result's w is dropped without a divide, so the matrix has to be affine, as those from
// place() are.
Vec3 xform_point(const Mat4& m, Vec3 p) {
    return Vec3(m * Vec4(p, 1.f));
}

// Uses the inverse transpose so that normals stay perpendicular under uneven scale. Scaling x by 2
// turns the direction (1, 1, 0) into (0.5, 1, 0), not (2, 1, 0). The matrix must be invertible, so
// no axis may be scaled to zero.
Vec3 xform_normal(const Mat4& m, Vec3 n) {
    glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(m)));
    Vec3 r = normal_matrix * n;
    float len = glm::length(r);
    // A vanishing result falls back to straight up instead of being divided by a length near zero.
    return len > 1e-12f ? r / len : Vec3(0.f, 1.f, 0.f);
}

}  // namespace

Bounds MeshData::bounds() const {
    Bounds b;
    // An empty mesh reports a zero-sized box at the origin.
    if (vertices.empty()) return b;
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    b.min = b.max = vertices.front().position;
    for (const Vertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

std::uint32_t MeshData::add_vertex(Vec3 position, Vec3 normal, Vec4 colour) {
    vertices.push_back({position, normal, colour});
    // Once the mesh has parts, a new vertex needs its own entry too; the default one puts it in
    // part 0, casting shadow.
    if (!parts.empty()) parts.push_back({});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

// The three vertices must exist already, with their normals set, because the normals decide the
// order. For (0,0,0), (1,0,0), (0,1,0) with normals along +z, the cross product is also +z, so the
// last two indices are swapped.
void MeshData::add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex& va = vertices[a];
    const Vertex& vb = vertices[b];
    const Vertex& vc = vertices[c];
    Vec3 facing = glm::cross(vb.position - va.position, vc.position - va.position);
    Vec3 normal = va.normal + vb.normal + vc.normal;
    // In this left-handed frame a triangle seen counter-clockwise has its cross product pointing
    // away from the viewer, so the front side is the one opposite to `facing`.
    if (glm::dot(facing, normal) > 0.f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

void MeshData::add_face(std::initializer_list<Vec3> corners, Vec3 outward, Vec4 colour) {
    // The direction may have any length except zero, which cannot be normalised.
    Vec3 n = glm::normalize(outward);
    std::uint32_t first = static_cast<std::uint32_t>(vertices.size());
    for (Vec3 p : corners) add_vertex(p, n, colour);
    std::uint32_t count = static_cast<std::uint32_t>(corners.size());
    // Fans out from the first corner: four corners give the triangles 0-1-2 and 0-2-3, which is
    // why the face has to be convex.
    for (std::uint32_t i = 1; i + 1 < count; ++i) add_triangle(first, first + i, first + i + 1);
}

void MeshData::append(const MeshData& other, const Mat4& transform) {
    // Taken before the vertices are added, since the incoming indices and the parts padding below
    // both start from the old count.
    std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
    for (const Vertex& v : other.vertices)
        vertices.push_back({xform_point(transform, v.position), xform_normal(transform, v.normal), v.colour});
    // Parts stay attached to their vertices whichever side has them.
    if (!parts.empty() || !other.parts.empty()) {
        // Gives the vertices already here a default entry if the mesh had no parts until now, so
        // that the incoming entries line up with their vertices.
        parts.resize(base);
        if (other.parts.size() == other.vertices.size())
            parts.insert(parts.end(), other.parts.begin(), other.parts.end());
        else
            parts.resize(vertices.size());
        // Part numbers are merged unshifted: part 2 of the other mesh joins part 2 here, so the
        // larger count covers both. To add a mesh as a new part, use append_part.
        part_count = std::max(part_count, other.part_count);
    }
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3)
        add_triangle(base + other.indices[i], base + other.indices[i + 1], base + other.indices[i + 2]);
}

// Vertices are copied untransformed, because the part's matrix is applied at draw time. The
// incoming mesh becomes a single part, whatever its own parts list says.
void MeshData::append_part(const MeshData& part, bool cast_shadow) {
    std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
    std::uint16_t index = static_cast<std::uint16_t>(part_count);
    vertices.insert(vertices.end(), part.vertices.begin(), part.vertices.end());
    // The first resize pads older vertices that lack an entry with part 0; the second tags just
    // the newly added ones.
    parts.resize(base);
    parts.resize(vertices.size(), VertexPart{index, std::uint16_t(cast_shadow ? 0 : 1)});
    // The part's triangles are already turned the right way.
    for (std::uint32_t i : part.indices) indices.push_back(base + i);
    part_count = index + 1u;
}

void MeshData::tint(Vec4 colour) {
    for (Vertex& v : vertices) v.colour *= colour;
}

// A point is scaled first, then rotated, then moved, so the scale acts along the shape's own axes
// and the position is not scaled.
Mat4 place(Vec3 position, Vec3 euler, Vec3 scale) {
    Mat4 m = glm::translate(Mat4(1.f), position);
    m = m * glm::mat4_cast(euler_degrees(euler.x, euler.y, euler.z));
    return glm::scale(m, scale);
}

void add_box(MeshData& mesh, const Mat4& at, Vec3 size, Vec4 colour) {
    // A zero bevel leaves just the six main faces.
    add_bevel_box(mesh, at, size, 0.f, colour);
}

void add_bevel_box(MeshData& mesh, const Mat4& at, Vec3 size, float bevel, Vec4 colour) {
    MeshData local;
    Vec3 h = size * 0.5f;
    // The limit of a third keeps the main faces from shrinking away. For size (3, 6, 9) and bevel
    // 2, the bevel becomes 1, the half size is (1.5, 3, 4.5) and the inset half size is (0.5, 2,
    // 3.5).
    float b = std::clamp(bevel, 0.f, std::min({size.x, size.y, size.z}) / 3.f);
    Vec3 in = h - Vec3(b);
    // The six main faces.
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.f, 1.f}) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // A main face sits at the full half size along its own axis but reaches only the inset
            // size along the other two, leaving room for the bevel.
            auto corner = [&](float su, float sv) {
                Vec3 p;
                p[axis] = s * h[axis];
                p[u] = su * in[u];
                p[v] = sv * in[v];
                return p;
            };
            Vec3 n(0.f);
            n[axis] = s;
            local.add_face({corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)}, n, colour);
        }
    }
    if (b > 0.f) {
        // Twelve edge strips and eight corner triangles.
        for (int axis = 0; axis < 3; ++axis) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (float su : {-1.f, 1.f})
                for (float sv : {-1.f, 1.f}) {
                    // A strip runs along one axis and joins the rims of two neighbouring main
                    // faces: on_u picks the rim of the u face, otherwise that of the v face. Both
                    // rims are inset by the same amount, hence the 45 degree normal.
                    auto pt = [&](float along, bool on_u) {
                        Vec3 p;
                        p[axis] = along * in[axis];
                        p[u] = su * (on_u ? h[u] : in[u]);
                        p[v] = sv * (on_u ? in[v] : h[v]);
                        return p;
                    };
                    Vec3 n(0.f);
                    n[u] = su;
                    n[v] = sv;
                    local.add_face({pt(-1, true), pt(1, true), pt(1, false), pt(-1, false)}, n, colour);
                }
        }
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f})
                for (float sz : {-1.f, 1.f}) {
                    Vec3 s(sx, sy, sz);
                    // The three points are the nearest corners of the three main faces that meet
                    // here, so the triangle closes the gap left between the strips.
                    Vec3 a = s * Vec3(h.x, in.y, in.z);
                    Vec3 bb = s * Vec3(in.x, h.y, in.z);
                    Vec3 c = s * Vec3(in.x, in.y, h.z);
                    local.add_face({a, bb, c}, s, colour);
                }
    }
    mesh.append(local, at);
}

void add_cylinder(MeshData& mesh, const Mat4& at, float r0, float r1, float height, int segments, Vec4 colour,
                  bool smooth, bool caps) {
    MeshData local;
    segments = std::max(segments, 3);
    const float tau = 6.28318530718f;
    // Angle 0 points along +z and a quarter turn along +x.
    auto ring = [&](int i, float r, float y) {
        float a = tau * float(i) / float(segments);
        return Vec3(std::sin(a) * r, y, std::cos(a) * r);
    };
    // Side normal tilts with the slope of the side.
    float slope = (r0 - r1) / std::max(height, 1e-6f);
    auto side_normal = [&](float a) { return glm::normalize(Vec3(std::sin(a), slope, std::cos(a))); };
    for (int i = 0; i < segments; ++i) {
        float a0 = tau * float(i) / float(segments), a1 = tau * float(i + 1) / float(segments);
        Vec3 p00 = ring(i, r0, 0.f), p01 = ring(i + 1, r0, 0.f);
        Vec3 p10 = ring(i, r1, height), p11 = ring(i + 1, r1, height);
        // Neighbouring segments keep separate vertices; the side looks smooth because both use the
        // same normal at their common edge.
        if (smooth) {
            auto v00 = local.add_vertex(p00, side_normal(a0), colour);
            auto v01 = local.add_vertex(p01, side_normal(a1), colour);
            auto v10 = local.add_vertex(p10, side_normal(a0), colour);
            auto v11 = local.add_vertex(p11, side_normal(a1), colour);
            local.add_triangle(v00, v01, v11);
            // On a cone both top points coincide at the tip, so the second triangle would have no
            // area.
            if (r1 > 0.f) local.add_triangle(v00, v11, v10);
        } else {
            // The flat side takes the normal at the middle of its segment.
            Vec3 n = side_normal((a0 + a1) * 0.5f);
            if (r1 > 0.f)
                local.add_face({p00, p01, p11, p10}, n, colour);
            else
                local.add_face({p00, p01, p10}, n, colour);
        }
    }
    if (caps) {
        // The caps have vertices of their own, so their vertical normals leave a hard edge against
        // the side. An end of zero radius needs no cap.
        for (int end = 0; end < 2; ++end) {
            float r = end ? r1 : r0;
            if (r <= 0.f) continue;
            float y = end ? height : 0.f;
            Vec3 n(0.f, end ? 1.f : -1.f, 0.f);
            auto centre = local.add_vertex(Vec3(0.f, y, 0.f), n, colour);
            std::uint32_t first = static_cast<std::uint32_t>(local.vertices.size());
            for (int i = 0; i < segments; ++i) local.add_vertex(ring(i, r, y), n, colour);
            for (int i = 0; i < segments; ++i)
                local.add_triangle(centre, first + std::uint32_t(i),
                                   first + std::uint32_t((i + 1) % segments));
        }
    }
    mesh.append(local, at);
}

void add_ellipsoid(MeshData& mesh, const Mat4& at, Vec3 radii, int detail, Vec4 colour, bool smooth) {
    // The golden ratio places the twelve corners of an icosahedron, which are then pulled onto the
    // unit sphere. Radii are applied only at the end, so subdivision works on a true sphere.
    const float t = (1.f + std::sqrt(5.f)) * 0.5f;
    std::vector<Vec3> pts = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : pts) p = glm::normalize(p);
    std::vector<glm::uvec3> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                     {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                     {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                     {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Each pass splits a face into four; the cap of 4 passes limits the result to 5120 faces.
    for (int d = 0; d < std::clamp(detail, 0, 4); ++d) {
        std::map<std::pair<unsigned, unsigned>, unsigned> mid;
        auto midpoint = [&](unsigned a, unsigned b) {
            // Ordering the pair lets the two faces beside an edge find the same midpoint. One pass
            // therefore adds 30 points, one per edge, rather than 60.
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            pts.push_back(glm::normalize(pts[a] + pts[b]));
            unsigned idx = unsigned(pts.size() - 1);
            mid[key] = idx;
            return idx;
        };
        std::vector<glm::uvec3> next;
        for (auto f : faces) {
            unsigned a = midpoint(f.x, f.y), b = midpoint(f.y, f.z), c = midpoint(f.z, f.x);
            next.insert(next.end(), {{f.x, a, c}, {f.y, b, a}, {f.z, c, b}, {a, b, c}});
        }
        faces = std::move(next);
    }
    MeshData local;
    if (smooth) {
        // Dividing by the radii gives the ellipsoid's true normal, which leans towards the shorter
        // axes; the radii must not be zero.
        for (Vec3 p : pts) local.add_vertex(p * radii, glm::normalize(p / radii), colour);
        for (auto f : faces) local.add_triangle(f.x, f.y, f.z);
    } else {
        for (auto f : faces) {
            Vec3 a = pts[f.x] * radii, b = pts[f.y] * radii, c = pts[f.z] * radii;
            // The corner sum points from the origin through the face's middle, so it serves as the
            // outward direction.
            local.add_face({a, b, c}, (a + b + c), colour);
        }
    }
    mesh.append(local, at);
}

void add_extrusion(MeshData& mesh, const Mat4& at, const std::vector<Vec2>& outline, float depth,
                   Vec4 colour) {
    // Fewer than three points enclose no area, and the mesh is left unchanged.
    if (outline.size() < 3) return;
    MeshData local;
    // The average of the outline points is the hub of both end caps, so it must see the whole
    // outline.
    Vec2 c(0.f);
    for (Vec2 p : outline) c += p;
    c /= float(outline.size());
    float hz = depth * 0.5f;
    for (float s : {-1.f, 1.f}) {
        Vec3 n(0.f, 0.f, s);
        auto centre = local.add_vertex(Vec3(c, s * hz), n, colour);
        std::uint32_t first = static_cast<std::uint32_t>(local.vertices.size());
        for (Vec2 p : outline) local.add_vertex(Vec3(p, s * hz), n, colour);
        std::uint32_t count = std::uint32_t(outline.size());
        for (std::uint32_t i = 0; i < count; ++i)
            local.add_triangle(centre, first + i, first + (i + 1) % count);
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        Vec2 d = b - a;
        // A perpendicular of the edge, flipped if it points towards the centre, so the outline may
        // run either way round. Consecutive points must differ, or the normal has no length.
        Vec2 n2(d.y, -d.x);
        if (glm::dot(n2, (a + b) * 0.5f - c) < 0.f) n2 = -n2;
        local.add_face({Vec3(a, -hz), Vec3(b, -hz), Vec3(b, hz), Vec3(a, hz)}, Vec3(n2, 0.f), colour);
    }
    mesh.append(local, at);
}

void add_grid(MeshData& mesh, const Mat4& at, Vec2 size, int cells_x, int cells_z,
              const std::function<float(float, float)>& height,
              const std::function<Vec4(float, float)>& colour) {
    MeshData local;
    cells_x = std::max(cells_x, 1);
    cells_z = std::max(cells_z, 1);
    float dx = size.x / float(cells_x), dz = size.y / float(cells_z);
    auto pos = [&](int i, int j) {
        float x = -size.x * 0.5f + float(i) * dx, z = -size.y * 0.5f + float(j) * dz;
        return Vec3(x, height(x, z), z);
    };
    for (int j = 0; j <= cells_z; ++j)
        for (int i = 0; i <= cells_x; ++i) {
            Vec3 p = pos(i, j);
            // Central differences give a smooth normal of the height field.
            float e = 0.25f * std::min(dx, dz);
            float hx = height(p.x + e, p.z) - height(p.x - e, p.z);
            float hz = height(p.x, p.z + e) - height(p.x, p.z - e);
            Vec3 n = glm::normalize(Vec3(-hx, 2.f * e, -hz));
            local.add_vertex(p, n, colour(p.x, p.z));
        }
    // Matches the row-by-row order in which the vertices were added: with 4 cells across, a row
    // holds 5 vertices and (2, 1) is vertex 7.
    auto idx = [&](int i, int j) { return std::uint32_t(j * (cells_x + 1) + i); };
    for (int j = 0; j < cells_z; ++j)
        for (int i = 0; i < cells_x; ++i) {
            // Alternate the diagonal so the facets do not all lean one way.
            if ((i + j) % 2 == 0) {
                local.add_triangle(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1));
                local.add_triangle(idx(i, j), idx(i + 1, j + 1), idx(i, j + 1));
            } else {
                local.add_triangle(idx(i, j), idx(i + 1, j), idx(i, j + 1));
                local.add_triangle(idx(i + 1, j), idx(i + 1, j + 1), idx(i, j + 1));
            }
        }
    mesh.append(local, at);
}

void add_disc(MeshData& mesh, const Mat4& at, float radius, int segments, Vec4 colour) {
    MeshData local;
    segments = std::max(segments, 3);
    Vec3 n(0.f, 1.f, 0.f);
    auto centre = local.add_vertex(Vec3(0.f), n, colour);
    for (int i = 0; i < segments; ++i) {
        float a = 6.28318530718f * float(i) / float(segments);
        local.add_vertex(Vec3(std::sin(a) * radius, 0.f, std::cos(a) * radius), n, colour);
    }
    for (int i = 0; i < segments; ++i)
        local.add_triangle(centre, std::uint32_t(1 + i), std::uint32_t(1 + (i + 1) % segments));
    mesh.append(local, at);
}

}  // namespace engine
