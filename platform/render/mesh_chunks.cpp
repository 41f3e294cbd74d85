/*
 * Splits a big one-piece mesh into at most 64 runs of triangles by where they lie in x and z, and
 * tests spheres against the planes of a view. chunk_mesh puts each triangle in the cell of its
 * centroid, then writes the indices out cell by cell with a sphere round each run. ViewVolume
 * takes its planes from a matrix once, and its tests compare a sphere's signed distance to them
 * with its radius.
 */
#include "platform/render/mesh_chunks.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kCells = 8;  // a side of the grid

}  // namespace

std::vector<MeshChunk> chunk_mesh(const MeshData& data, std::vector<std::uint32_t>* sorted) {
    std::vector<MeshChunk> chunks;
    const std::size_t triangles = data.indices.size() / 3;
    // An early return leaves `sorted` as it was, so a caller must check the chunks before using
    // it.
    if (triangles < kChunkedTriangles || data.part_count > 0 || !data.parts.empty()) return chunks;
    const Bounds b = data.bounds();
    // A mesh flat along an axis would otherwise divide by zero in cell_of.
    const Vec3 size = glm::max(b.size(), Vec3(1e-3f));
    auto cell_of = [&](std::size_t t) {
        const Vec3 c = (data.vertices[data.indices[t * 3]].position + data.vertices[data.indices[t * 3 + 1]].position +
                        data.vertices[data.indices[t * 3 + 2]].position) /
                       3.f;
        // Height plays no part. With min 0 and size 80, a centroid at 25 gives 2.5 and so column
        // 2; one at 80 gives 8 and is clamped to 7.
        const int x = std::clamp(int((c.x - b.min.x) / size.x * kCells), 0, kCells - 1);
        const int z = std::clamp(int((c.z - b.min.z) / size.z * kCells), 0, kCells - 1);
        return z * kCells + x;
    };
    // Triangles keep their order within a cell (coplanar pieces drawn later still win).
    std::vector<std::vector<std::uint32_t>> cells(kCells * kCells);
    for (std::size_t t = 0; t < triangles; ++t) cells[std::size_t(cell_of(t))].push_back(std::uint32_t(t));
    sorted->clear();
    sorted->reserve(triangles * 3);
    for (const auto& cell : cells) {
        if (cell.empty()) continue;
        MeshChunk chunk;
        chunk.first = std::uint32_t(sorted->size());
        // The box grows from vertices rather than the cell's edges, as a triangle may reach past
        // the cell holding its centroid.
        Vec3 lo(1e30f), hi(-1e30f);
        for (std::uint32_t t : cell)
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = data.indices[t * 3 + std::uint32_t(k)];
                sorted->push_back(v);
                lo = glm::min(lo, data.vertices[v].position);
                hi = glm::max(hi, data.vertices[v].position);
            }
        chunk.count = std::uint32_t(sorted->size()) - chunk.first;
        chunk.centre = (lo + hi) * 0.5f;
        chunk.radius = glm::length(hi - lo) * 0.5f;
        chunks.push_back(chunk);
    }
    return chunks;
}

ViewVolume::ViewVolume(const Mat4& m) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x, y, z <= w in clip space, so each plane is the last row plus
    // or minus another.
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With normals of unit length the plane test gives a distance that can be compared with a
    // radius.
    for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
}

bool ViewVolume::touches(Vec3 centre, float radius) const {
    // A sphere near a corner can be outside the volume and still pass, which costs a needless draw
    // but loses nothing.
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

bool ViewVolume::touches_swept(Vec3 centre, float radius, Vec3 direction) const {
    // Outside one plane and moving no nearer to it: the whole sweep stays outside.
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius && glm::dot(Vec3(p), direction) <= 0.f) return false;
    return true;
}

bool ViewVolume::touches(const Mat4& model, Vec3 centre, float radius) const {
    // The longest axis is used so that an uneven scale does not make the sphere too small.
    const float scale =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    // A little slack covers the rounding of the GL's own clipping.
    return touches(Vec3(model * Vec4(centre, 1.f)), radius * scale * 1.01f + 1e-3f);
}

}  // namespace engine
