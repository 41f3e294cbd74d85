// Navigation: a tiled navigation mesh (Recast) with carving obstacles (DetourTileCache), path
// queries (Detour) and agents that walk the mesh and avoid each other (DetourCrowd).
//
// `NavWorld` knows nothing of scenes. It is built ("baked") from input geometry: walkable ground
// triangles plus blocking geometry (boxes, convex areas and solid triangles for fences,
// buildings, water), which is cut out of the walkable area together with a margin of the agent
// radius. Obstacles are oriented boxes carved into the baked mesh at run time; they can be
// switched on and off and moved, and `update` rebuilds the touched tiles before it steps the
// agents, so a change is in effect from the step after it was made.
//
// Every path computation is synchronous: `set_destination` plans the whole way at once, so
// `path_end` reflects the new destination as soon as the call returns.
//
// Positions are world coordinates (y up). Angles at the API are degrees; a positive yaw turns
// +z towards +x, as everywhere in the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

/// Outcome of a path computation.
enum class NavPathStatus {
    Complete,  ///< the path reaches the target (or the mesh point nearest to it)
    Partial,   ///< the target cannot be reached; the path ends as close to it as the mesh allows
    Invalid,   ///< no path: the start is not on the mesh, or there is no mesh
};

/// A planned route: its corners from the start to the end, and its status. A path computed
/// while the mesh had a certain shape can be handed to an agent later (`NavWorld::set_path`);
/// the agent then follows this route, not a new one.
class NavPath {
  public:
    NavPathStatus status = NavPathStatus::Invalid;
    /// The straightened route: the start, every turn, the end.
    std::vector<Vec3> corners;

    bool valid() const { return status != NavPathStatus::Invalid && !corners.empty(); }
    /// The last corner (the origin for an invalid path).
    Vec3 end() const { return corners.empty() ? Vec3(0.f) : corners.back(); }
    /// Length along the corners.
    float length() const;
    void clear();

  private:
    friend class NavWorld;
    std::vector<std::uint32_t> polys_;  // the mesh polygons the route crosses
    std::uint64_t mesh_version_ = 0;    // the mesh shape the polygons belong to
    const void* world_ = nullptr;
};

/// Mesh bake settings. Lengths are metres; the defaults suit a farm of about 60 x 60 m walked by
/// animals up to the size of a horse.
struct NavSettings {
    float cell_size = 0.1f;        ///< horizontal voxel size
    float cell_height = 0.05f;     ///< vertical voxel size
    float agent_radius = 0.3f;     ///< clearance kept from blockers and obstacles
    float agent_height = 1.2f;     ///< headroom needed to walk under something
    float agent_climb = 0.3f;      ///< highest step an agent walks up
    float max_slope = 45.f;        ///< steepest walkable ground, degrees
    int tile_size = 64;            ///< tile side in cells (6.4 m with the default cell size)
    float max_edge_length = 6.f;   ///< longest polygon edge along a border
    float max_edge_error = 1.3f;   ///< border simplification tolerance, in cells
    int max_obstacles = 256;       ///< carving obstacles alive at once
    int max_agents = 256;          ///< agents in the crowd at once
    float max_agent_radius = 1.f;  ///< the largest radius an agent may have
};

/// Input of a bake: walkable ground and the blocking geometry cut out of it.
struct NavGeometry {
    struct Triangles {
        std::vector<Vec3> vertices;
        std::vector<int> indices;  ///< three per triangle
    };
    struct Box {
        Vec3 center{0.f};
        Vec3 half_extents{0.5f};
        float yaw_degrees = 0.f;
    };
    struct Area {
        std::vector<Vec2> outline;  ///< convex polygon in the ground plane (x, z)
        float min_y = 0.f, max_y = 0.f;
    };

    /// Ground an agent may walk on where it is not too steep.
    Triangles ground;
    /// Solid geometry (walls, buildings): rasterised as unwalkable.
    Triangles solids;
    /// Volumes whose ground is cut out: fences, buildings, anything box-shaped.
    std::vector<Box> blocking_boxes;
    /// Footprints whose ground is cut out between two heights: ponds, flower beds.
    std::vector<Area> blocking_areas;

    void add_ground_triangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
    /// A flat rectangle of ground centred on `center`, `size` along x and z, turned by `yaw`.
    void add_ground_rect(Vec3 center, Vec2 size, float yaw_degrees = 0.f);
    void add_solid_triangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
    void add_blocking_box(Vec3 center, Vec3 half_extents, float yaw_degrees = 0.f);
    void add_blocking_area(std::vector<Vec2> outline, float min_y, float max_y);
};

/// The number of the saved mesh's format and of the bake's output. Raise it whenever the bake
/// makes something else from the same input, or the saved layout changes: meshes kept under the
/// old keys are then never found again, and old bytes are refused.
inline constexpr std::uint32_t kNavBakeFormat = 2;

/// The key a baked mesh is kept under: a digest of the format number, Detour's data versions,
/// every setting and every vertex, index, box and area of the geometry, in that order (the
/// README lists it field by field). Floats enter as their exact bits, so the key is the same on
/// every compiler and machine, and any change of the input gives another key.
std::uint64_t nav_bake_key(const NavGeometry& geometry, const NavSettings& settings);

/// How carefully an agent steers around the others.
enum class NavAvoidance { None, Low, Medium, Good, High };

struct NavAgentParams {
    float speed = 3.5f;           ///< top speed, m/s
    float acceleration = 8.f;     ///< m/s²
    float angular_speed = 120.f;  ///< deg/s; the object's turn rate (the crowd does not turn)
    float radius = 0.5f;
    float height = 2.f;
    NavAvoidance avoidance = NavAvoidance::High;
    /// 0 is the most important, 99 the least; less important agents give way more readily.
    int priority = 50;

    bool operator==(const NavAgentParams&) const = default;
};

struct NavAgentId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const NavAgentId&) const = default;
};

/// What a step changes of an agent, read in one go.
struct NavAgentMotion {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    bool has_path = false;
};

struct NavObstacleId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const NavObstacleId&) const = default;
};

class NavWorld {
  public:
    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // --- the mesh ---------------------------------------------------------------------------
    /// Builds the mesh (replacing any earlier one). Obstacles and agents survive a rebake: they
    /// are carved and placed again. Returns false when nothing walkable came out. With `saved`,
    /// the mesh as baked (before any obstacle is carved) is written there, as `save` would.
    bool bake(const NavGeometry& geometry, const NavSettings& settings = {},
              std::vector<std::uint8_t>* saved = nullptr);
    /// Writes the mesh as it was baked or loaded, for `load`: the settings, the bounds, the tile
    /// cache's layers and Detour's tiles. Only while no obstacle has been carved into it (the
    /// carved tiles are not what the bake made); false, with `out` empty, then or without a mesh.
    bool save(std::vector<std::uint8_t>& out) const;
    /// Replaces the mesh with one `save` wrote; the world then answers exactly as after the bake
    /// that made it, and obstacles and agents are carved and placed again as after a bake. The
    /// bytes are checked strictly (magic, format, layout, sizes, digest, every tile): on any
    /// fault the world is left without a mesh, `error` (when given) says why, and it returns
    /// false. Also false when the mesh has nothing walkable, as `bake` is.
    bool load(std::span<const std::uint8_t> data, std::string* error = nullptr);
    bool baked() const;
    const NavSettings& settings() const;

    struct BakeStats {
        double milliseconds = 0.0;  ///< what the bake took (after `load`: what the load took)
        int tiles_x = 0, tiles_z = 0;
        int layers = 0;    ///< compressed tile layers in the cache
        int polygons = 0;  ///< polygons of the built mesh
    };
    const BakeStats& bake_stats() const;

    /// Counts the changes of the mesh's shape (bakes and obstacle rebuilds).
    std::uint64_t mesh_version() const;

    // --- queries ----------------------------------------------------------------------------
    /// The point of the mesh nearest to `point`, if one lies within `max_distance` of it.
    std::optional<Vec3> nearest_point(Vec3 point, float max_distance = 2.f) const;
    /// Plans a path from `from` to `to`; either end off the mesh is moved to the nearest mesh
    /// point first. Fills `out` and returns its status.
    NavPathStatus calculate_path(Vec3 from, Vec3 to, NavPath& out) const;

    // --- obstacles --------------------------------------------------------------------------
    /// An oriented box carved out of the mesh (with the agent radius as margin).
    NavObstacleId add_obstacle(Vec3 center, Vec3 half_extents, float yaw_degrees, bool enabled = true);
    void set_obstacle_pose(NavObstacleId id, Vec3 center, Vec3 half_extents, float yaw_degrees);
    void set_obstacle_enabled(NavObstacleId id, bool enabled);
    bool obstacle_enabled(NavObstacleId id) const;
    void remove_obstacle(NavObstacleId id);
    /// Carves the obstacle changes made so far into the mesh now (`update` does this first).
    void apply_obstacles();

    // --- agents -----------------------------------------------------------------------------
    /// Adds an agent at the mesh point nearest to `position`.
    NavAgentId add_agent(Vec3 position, const NavAgentParams& params = {});
    void remove_agent(NavAgentId id);
    bool has_agent(NavAgentId id) const;
    int agent_count() const;

    const NavAgentParams& agent_params(NavAgentId id) const;
    void set_agent_params(NavAgentId id, const NavAgentParams& params);
    void set_speed(NavAgentId id, float speed);

    /// Plans the way to `target` (clamped to the mesh) and follows it, replacing any current
    /// path. Returns false when no path could be planned; the agent then stands.
    bool set_destination(NavAgentId id, Vec3 target);
    /// Plans a path from the agent to `target` into `out` without following it. Returns whether
    /// a path (complete or partial) exists.
    bool calculate_path(NavAgentId id, Vec3 target, NavPath& out) const;
    /// Follows the given path (from wherever the agent stands, onto the path's route, to its
    /// end). Returns false for an invalid path; the agent then stands.
    bool set_path(NavAgentId id, const NavPath& path);
    /// Drops the path and stops the agent at once.
    void reset_path(NavAgentId id);

    bool has_path(NavAgentId id) const;
    NavPathStatus path_status(NavAgentId id) const;
    /// The end of the current path; the agent's position when it has none.
    Vec3 path_end(NavAgentId id) const;
    /// Distance left along the path (0 without one).
    float remaining_distance(NavAgentId id) const;
    /// The straightened rest of the path: the agent's position, then every corner to the end.
    std::vector<Vec3> path_corners(NavAgentId id) const;

    Vec3 position(NavAgentId id) const;
    Vec3 velocity(NavAgentId id) const;
    /// The position, velocity and whether it follows a path, as the three calls give them.
    NavAgentMotion motion(NavAgentId id) const;
    /// The velocity the agent steers for (before avoidance and acceleration limits).
    Vec3 desired_velocity(NavAgentId id) const;

    /// Moves the agent to the mesh point nearest to `position` and drops its path. Works while
    /// the agent is disabled too (it then starts from there when enabled).
    bool warp(NavAgentId id, Vec3 position);
    /// A disabled agent leaves the crowd (others walk through its place) and loses its path;
    /// enabling puts it back at its position.
    void set_agent_enabled(NavAgentId id, bool enabled);
    bool agent_enabled(NavAgentId id) const;

    /// Carves pending obstacle changes, repairs paths the changes cut, and steps the crowd.
    /// The crowd does only what the herd needs: agents that stand (without a path, or arrived
    /// at its end) stay in it, so the others bump into them and they give way, but they sample
    /// no avoidance and look for neighbours only within reach of a touch; walking agents look
    /// for neighbours only as far as they could go within the avoidance's horizon.
    void update(float dt);

    /// Whether the crowd is lean as above (on by default). Off, every agent is stepped with its
    /// full settings, as a yardstick of what the crowd would cost without.
    void set_lean_crowd(bool on);
    bool lean_crowd() const;
    /// The crowd's own step and nothing else: no carving, no repairs, no settling.
    void step_crowd(float dt);
    /// How many agents in the crowd stand (as of the last step).
    int standing_agent_count() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
