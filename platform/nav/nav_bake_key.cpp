// The key of a bake: a digest of everything it reads, the same on every compiler and machine.
#include "platform/nav/nav_world.h"

#include "platform/bytes.h"
#include "platform/nav/nav_detour_data.h"

#ifndef __EMSCRIPTEN__
#include <DetourNavMesh.h>
#include <DetourTileCacheBuilder.h>

// The browser build has no Detour headers and names these numbers itself; they must be Detour's.
static_assert(engine::detour_data::kNavMeshMagic == DT_NAVMESH_MAGIC);
// The versions are fields of the key, so a differing number would give this build other keys for
// the same input.
static_assert(engine::detour_data::kNavMeshVersion == DT_NAVMESH_VERSION);
static_assert(engine::detour_data::kTileCacheMagic == DT_TILECACHE_MAGIC);
static_assert(engine::detour_data::kTileCacheVersion == DT_TILECACHE_VERSION);
static_assert(engine::detour_data::kVertsPerPolygon == DT_VERTS_PER_POLYGON);
// These sizes cover the structures whose bytes are laid out in a saved tile; a header that adds or
// widens a field stops the build here.
static_assert(engine::detour_data::kMeshHeaderSize == sizeof(dtMeshHeader));
static_assert(engine::detour_data::kPolySize == sizeof(dtPoly));
static_assert(engine::detour_data::kLinkSize == sizeof(dtLink));
static_assert(engine::detour_data::kPolyDetailSize == sizeof(dtPolyDetail));
static_assert(engine::detour_data::kBVNodeSize == sizeof(dtBVNode));
static_assert(engine::detour_data::kOffMeshConnectionSize == sizeof(dtOffMeshConnection));
static_assert(engine::detour_data::kTileCacheLayerHeaderSize == sizeof(dtTileCacheLayerHeader));
static_assert(engine::detour_data::kPolyRefSize == sizeof(dtPolyRef));
#endif

namespace engine {

namespace {

// Writes each list's length before its items, so two meshes that split the same numbers
// differently still give different streams. Order counts too: the same triangles listed in another
// order make another key.
void triangles(ByteWriter& d, const NavGeometry::Triangles& t) {
    d.u64(t.vertices.size());
    for (const Vec3& v : t.vertices) {
        d.f32(v.x);
        d.f32(v.y);
        d.f32(v.z);
    }
    d.u64(t.indices.size());
    for (int i : t.indices) d.i64(i);
}

}  // namespace

// Two inputs share a key when their fields match bit for bit. A new field of NavGeometry or
// NavSettings that affects the bake has to be written here as well, or a stale mesh would be found
// for the changed input.
std::uint64_t nav_bake_key(const NavGeometry& g, const NavSettings& s) {
    // Everything goes into one stream of little-endian fields, hashed once at the end.
    ByteWriter d;
    // Raising this constant changes the stream for every input, which retires the meshes kept
    // under earlier keys.
    d.u32(kNavBakeFormat);
    d.u32(detour_data::kNavMeshVersion);
    d.u32(detour_data::kTileCacheVersion);
    for (float f : {s.cell_size, s.cell_height, s.agent_radius, s.agent_height, s.agent_climb, s.max_slope})
        d.f32(f);
    // Integer settings are widened to 64 bits, so the stream does not depend on the width of int.
    d.i64(s.tile_size);
    d.f32(s.max_edge_length);
    d.f32(s.max_edge_error);
    d.i64(s.max_obstacles);
    d.i64(s.max_agents);
    d.f32(s.max_agent_radius);
    triangles(d, g.ground);
    triangles(d, g.solids);
    d.u64(g.blocking_boxes.size());
    for (const NavGeometry::Box& b : g.blocking_boxes)
        for (float f : {b.center.x, b.center.y, b.center.z, b.half_extents.x, b.half_extents.y, b.half_extents.z,
                        b.yaw_degrees})
            d.f32(f);
    d.u64(g.blocking_areas.size());
    for (const NavGeometry::Area& a : g.blocking_areas) {
        // Without the point count, the last points of one outline could pass for the height range
        // or the start of the next area.
        d.u64(a.outline.size());
        for (const Vec2& p : a.outline) {
            d.f32(p.x);
            d.f32(p.y);
        }
        d.f32(a.min_y);
        d.f32(a.max_y);
    }
    return hash_bytes(d.bytes().data(), d.bytes().size());
}

}  // namespace engine
