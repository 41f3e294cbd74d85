// Large meshes in pieces: a mesh of one piece with many triangles (the ground) has its triangles
// sorted into a grid of cells over its extent, each cell a run of the index buffer with a sphere
// round it, so that a single draw of it can leave out the cells no view sees. The GL's copy of
// the mesh is the only one that is sorted; owned by the mesh's entry in the renderer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render/mesh.h"

namespace engine {

/// A run of a mesh's (sorted) index buffer.
struct MeshChunk {
    std::uint32_t first = 0, count = 0;  // indices
    Vec3 centre{0.f};
    float radius = 0.f;
};

/// Meshes of fewer triangles than this are drawn whole.
constexpr std::size_t kChunkedTriangles = 8192;

/// The chunks of `data` and its indices sorted into them; nothing when the mesh is small or
/// made of parts (its indices stay as they are).
std::vector<MeshChunk> chunk_mesh(const MeshData& data, std::vector<std::uint32_t>* sorted);

/// The six planes of what a view-projection matrix sees (inside: dot(xyz, p) + w >= 0).
struct ViewVolume {
    std::array<Vec4, 6> planes;

    explicit ViewVolume(const Mat4& view_proj);
    /// Whether any of the sphere may be seen.
    bool touches(Vec3 centre, float radius) const;
    /// Whether any of a sphere in a model's own frame may be seen from where `model` puts it.
    bool touches(const Mat4& model, Vec3 centre, float radius) const;
    /// Whether the sphere, swept on along `direction` without end (a shadow it casts), may be seen.
    bool touches_swept(Vec3 centre, float radius, Vec3 direction) const;
};

}  // namespace engine
