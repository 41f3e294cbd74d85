// Detour's data versions and the shapes of the structures its tiles are made of, as plain
// numbers. The bake's key and the saved mesh's layout value are made from them, so every build
// finds the meshes the others keep; the browser build's Detour is a separate module without
// headers, so the code both builds share (nav_world_shared.cpp) uses these. The desktop build
// checks every number against Detour's own headers (nav_bake_key.cpp, nav_world.cpp): a library
// whose data differ fails to compile instead of keeping meshes under keys no other build would
// look for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::detour_data {

inline constexpr std::uint32_t kNavMeshMagic = 'D' << 24 | 'N' << 16 | 'A' << 8 | 'V';
inline constexpr std::uint32_t kNavMeshVersion = 7;
inline constexpr std::uint32_t kTileCacheMagic = 'D' << 24 | 'T' << 16 | 'L' << 8 | 'R';
inline constexpr std::uint32_t kTileCacheVersion = 1;
inline constexpr int kVertsPerPolygon = 6;

// Sizes in bytes, the same on 32- and 64-bit machines (none of them holds a pointer).
inline constexpr std::size_t kMeshHeaderSize = 100;
inline constexpr std::size_t kPolySize = 32;
inline constexpr std::size_t kLinkSize = 12;
inline constexpr std::size_t kPolyDetailSize = 12;
inline constexpr std::size_t kBVNodeSize = 16;
inline constexpr std::size_t kOffMeshConnectionSize = 36;
inline constexpr std::size_t kTileCacheLayerHeaderSize = 56;
inline constexpr std::size_t kPolyRefSize = 4;

// The structures a saved mesh's layers and tiles begin with, as Detour lays them out: the checks
// of a load read them from the bytes (the sizes are checked against Detour's headers too).

/// A tile cache layer's header.
struct LayerHeader {
    std::int32_t magic, version, tx, ty, tlayer;
    float bmin[3], bmax[3];
    std::uint16_t hmin, hmax;
    std::uint8_t width, height, minx, maxx, miny, maxy;
};
static_assert(sizeof(LayerHeader) == kTileCacheLayerHeaderSize);

/// The parts of a Detour tile that a load checks.
struct MeshHeader {
    std::int32_t magic, version, x, y, layer;
    std::uint32_t user_id;
    std::int32_t poly_count, vert_count, max_link_count, detail_mesh_count, detail_vert_count, detail_tri_count,
        bv_node_count, off_mesh_con_count, off_mesh_base;
    float walkable_height, walkable_radius, walkable_climb;
    float bmin[3], bmax[3];
    float bv_quant_factor;
};
static_assert(sizeof(MeshHeader) == kMeshHeaderSize);
struct Poly {
    std::uint32_t first_link;
    std::uint16_t verts[kVertsPerPolygon], neis[kVertsPerPolygon];
    std::uint16_t flags;
    std::uint8_t vert_count, area_and_type;
};
static_assert(sizeof(Poly) == kPolySize);
struct PolyDetail {
    std::uint32_t vert_base, tri_base;
    std::uint8_t vert_count, tri_count;
};
static_assert(sizeof(PolyDetail) == kPolyDetailSize);
struct BVNode {
    std::uint16_t bmin[3], bmax[3];
    std::int32_t i;
};
static_assert(sizeof(BVNode) == kBVNodeSize);
inline constexpr std::uint16_t kExtLink = 0x8000;
inline constexpr int kPolyTypeGround = 0;

}  // namespace engine::detour_data
