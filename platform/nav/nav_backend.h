// What a NavWorld asks of Recast/Detour, and nothing more: the narrow seam between the world's
// bookkeeping and the library that holds the mesh.
//
// Where things live:
// - platform/nav/nav_world_shared.cpp: `NavWorld` itself, in every build. The obstacle and agent
//   tables, the bake's input soup and its tiling, path planning over the polygons (partial ends,
//   routes through a given path's corners), path repair after the mesh changed, the saved mesh's
//   format and its strict checks. Every decision the game can see is made there, once.
// - platform/nav/nav_world.cpp (desktop): this interface on the machine's Recast/Detour, called
//   directly; it edits the crowd's agents in place.
// - platform/web/nav_world_web.cpp (browser): this interface on Recast/Detour compiled to
//   WebAssembly as a module of its own, each call going through web/js/nav_glue.js.
//
// Each build links exactly one of the two and gets it from `make_nav_backend`. The backend holds
// the library's objects (mesh, tile cache, query, crowd) and answers in plain numbers: polygon,
// obstacle, layer and tile references are Detour's 32-bit values, statuses carry Detour's bits,
// and crowd agents are named by their slot in the crowd.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bytes.h"
#include "platform/math.h"
#include "platform/nav/nav_world.h"

namespace engine::nav {

using PolyRef = std::uint32_t;

inline constexpr int kMaxPathPolys = 2048;  // longest planned path, in polygons
inline constexpr int kMaxCorners = 256;
inline constexpr int kQueryNodes = 8192;  // enough to search the whole farm for a partial path
inline constexpr int kLayersPerTile = 4;
inline constexpr int kMaxLayersPerTile = 32;
inline constexpr int kMaxRebuildSteps = 4096;

// Detour's status bits (the desktop backend checks them against its headers).
inline constexpr std::uint32_t kStatusFailure = 1u << 31;
inline constexpr std::uint32_t kStatusBufferTooSmall = 1u << 4;
inline bool status_failed(std::uint32_t st) {
    return (st & kStatusFailure) != 0;
}

// The crowd's update flags, as Detour numbers them.
inline constexpr int kCrowdAnticipateTurns = 1, kCrowdObstacleAvoidance = 2, kCrowdOptimizeVis = 8;

/// The tile cache's parameters (Detour's dtTileCacheParams, field for field).
struct CacheParams {
    float orig[3]{}, cs = 0.f, ch = 0.f;
    int width = 0, height = 0;
    float walkable_height = 0.f, walkable_radius = 0.f, walkable_climb = 0.f, max_simplification_error = 0.f;
    int max_tiles = 0, max_obstacles = 0;
};

/// The mesh's parameters (Detour's dtNavMeshParams, field for field).
struct MeshParams {
    float orig[3]{}, tile_width = 0.f, tile_height = 0.f;
    int max_tiles = 0, max_polys = 0;
};

/// How a bake cuts the bounds into tiles, in cells (Recast's rcConfig figures).
struct BakePlan {
    float cs = 0.f, ch = 0.f;
    int walkable_height = 0, walkable_climb = 0, walkable_radius = 0;
    int tile_size = 0, border_size = 0;
    int width = 0;  // a tile's side with its border, in cells
    int tiles_x = 0, tiles_z = 0;
    Vec3 bmin{0.f}, bmax{0.f};
};

/// The bake's triangle soup: ground first, then the solids; one area id per triangle.
struct BakeSoup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

/// A crowd agent's parameters (Detour's dtCrowdAgentParams, field for field).
struct CrowdParams {
    float radius = 0.f, height = 0.f, max_acceleration = 0.f, max_speed = 0.f;
    float collision_query_range = 0.f, path_optimization_range = 0.f, separation_weight = 0.f;
    int update_flags = 0, obstacle_avoidance_type = 0, query_filter_type = 0;
};

class NavBackend {
  public:
    virtual ~NavBackend() = default;

    // ---- the mesh ------------------------------------------------------------------------
    /// Why the library cannot be used at all (nullptr when it can). Logs the first time.
    virtual const char* unavailable() = 0;
    /// Drops the mesh, the tile cache, the query and the crowd (the agents are already out).
    virtual void release() = 0;
    /// A mesh is set up.
    virtual bool meshed() const = 0;
    /// An empty tile cache and mesh with these parameters, and a query over it. On failure it
    /// names the part that failed ("the tile cache", "the mesh"); the caller releases.
    virtual const char* set_up(const CacheParams& cache, const MeshParams& mesh) = 0;
    /// Recast's walkable-slope marking: `areas` becomes walkable where a triangle is not too steep.
    virtual void mark_walkable(float slope, BakeSoup& soup) = 0;
    /// Rasterises one tile's triangles, cuts the blockers out (`marks`: per footprint its point
    /// count, bottom, top, then the points x y z) and adds the tile's layers to the tile cache.
    /// Returns how many layers were added.
    virtual int bake_tile(int tx, int ty, const float bounds[4], const BakePlan& plan, const BakeSoup& soup,
                          const std::vector<int>& tile_tris, const std::vector<unsigned char>& tile_areas,
                          const std::vector<float>& marks) = 0;
    /// Builds every tile of the mesh from the cache's layers; returns the mesh's polygon count.
    virtual int build_tiles(int tiles_x, int tiles_z) = 0;
    /// Writes the cache's layers, then the mesh's tiles: each list as its count, then per entry
    /// its reference, its size and its bytes, in the order of their slots.
    virtual void write_tiles(ByteWriter& w) const = 0;
    /// Adds a saved layer or tile; `got` is the reference it came back under. nullptr on
    /// success, else why it failed.
    virtual const char* add_layer(const std::uint8_t* data, std::uint32_t size, std::uint32_t& got) = 0;
    virtual const char* add_tile(const std::uint8_t* data, std::uint32_t size, std::uint32_t ref,
                                 std::uint32_t& got) = 0;

    // ---- queries -------------------------------------------------------------------------
    /// The nearest polygon within the box `ext` around `p`, and its nearest point; 0 for none.
    virtual PolyRef nearest(Vec3 p, Vec3 ext, Vec3& out) const = 0;
    /// The polygons from `from` to `to` (A*); their count, 0 on failure.
    virtual int find_path(PolyRef from, PolyRef to, Vec3 start, Vec3 end, PolyRef* out, int max) const = 0;
    virtual bool closest_point(PolyRef ref, Vec3 p, Vec3& out) const = 0;
    /// The straightened corners (x y z each) of a route through `polys`; their count.
    virtual int straight_path(Vec3 start, Vec3 end, const PolyRef* polys, int n, float* out,
                              int max) const = 0;
    virtual bool all_valid(const std::vector<PolyRef>& polys) const = 0;

    // ---- obstacles -----------------------------------------------------------------------
    virtual std::uint32_t add_box(Vec3 center, Vec3 half, float yaw_radians, std::uint32_t& ref) = 0;
    virtual std::uint32_t remove_box(std::uint32_t ref) = 0;
    /// One step of the tile cache's rebuild; true when it is up to date (or failed).
    virtual bool cache_step() = 0;

    // ---- the crowd -----------------------------------------------------------------------
    /// The crowd on the mesh, with the four avoidance qualities and their insistent variants.
    virtual bool crowd_init(int max_agents, float max_agent_radius) = 0;
    virtual bool has_crowd() const = 0;
    /// A crowd slot, or -1 when the crowd is full.
    virtual int agent_add(Vec3 pos, const CrowdParams& params) = 0;
    virtual void agent_params(int idx, const CrowdParams& params) = 0;
    virtual void agent_remove(int idx) = 0;
    /// Puts the agent at a point of the mesh, standing, without a path.
    virtual void agent_place(int idx, PolyRef ref, Vec3 pos) = 0;
    /// Hands a planned route to the agent: from now on it follows exactly these polygons, and
    /// the end polygon is the crowd's target, so the crowd never replans it on its own.
    virtual void agent_follow(int idx, Vec3 end, const std::vector<PolyRef>& polys, bool partial) = 0;
    /// Stops the agent at once and clears its corridor to where it stands.
    virtual void agent_drop(int idx) = 0;
    /// Moves the agent onto a polygon keeping its pace (its tile was rebuilt under it).
    virtual void agent_move_to(int idx, PolyRef ref, Vec3 pos) = 0;
    /// The crowd lost the agent (it stands off the mesh).
    virtual bool agent_invalid(int idx) const = 0;
    /// The polygon the agent stands on is gone. The desktop looks at every step; the browser
    /// only after the mesh changed (`mesh_changed`), since each look is a call into the module.
    virtual bool agent_off_mesh(int idx, bool mesh_changed) const = 0;
    /// Every polygon of the agent's corridor is still there.
    virtual bool agent_path_valid(int idx) const = 0;
    /// The corners ahead of the agent along its corridor (x y z each); their count.
    virtual int agent_corners(int idx, float* out, int max) const = 0;
    virtual Vec3 agent_position(int idx) const = 0;
    virtual Vec3 agent_velocity(int idx) const = 0;
    virtual Vec3 agent_desired_velocity(int idx) const = 0;
    virtual PolyRef agent_first_poly(int idx) const = 0;
    virtual void crowd_update(float dt) = 0;
};

/// The build's backend: Detour in this program, or the browser's navigation module.
std::unique_ptr<NavBackend> make_nav_backend();

}  // namespace engine::nav
