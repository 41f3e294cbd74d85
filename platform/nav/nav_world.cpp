// The desktop's navigation backend: the machine's Recast/Detour (DetourTileCache, DetourCrowd),
// called directly. NavWorld itself (its tables, planning, repair, the saved mesh) is
// platform/nav/nav_world_shared.cpp; this file holds only what the library does for it, behind
// the interface of platform/nav/nav_backend.h. The browser build leaves this file out and puts
// platform/web/nav_world_web.cpp in its place.
//
// The crowd's agents are edited in place: a path is set into an agent's corridor directly, so
// the crowd's own asynchronous path queue is never used.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/nav/nav_backend.h"
#include "platform/nav/nav_detour_data.h"

namespace engine::nav {

// The crowd's agents are edited in place (synchronous paths, warps), so the struct layout of
// the headers must be the one the library was built with.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "Detour built with 32-bit polygon refs");
// add_box() and remove_box() pass obstacle references through the interface as plain 32-bit
// numbers.
static_assert(sizeof(dtObstacleRef) == sizeof(std::uint32_t));
// 0x270 is 624 bytes. This catches a changed size, not two fields that trade places within the
// same size.
static_assert(sizeof(dtCrowdAgent) == 0x270, "DetourCrowd headers do not match the library");
// The shared code speaks Detour's numbers without its headers.
static_assert(kStatusFailure == DT_FAILURE && kStatusBufferTooSmall == DT_BUFFER_TOO_SMALL);
// crowd_params() copies the update flags over as a bare number, so each bit has to mean the same
// on both sides.
static_assert(kCrowdAnticipateTurns == DT_CROWD_ANTICIPATE_TURNS &&
              kCrowdObstacleAvoidance == DT_CROWD_OBSTACLE_AVOIDANCE &&
              kCrowdOptimizeVis == DT_CROWD_OPTIMIZE_VIS);
static_assert(detour_data::kExtLink == DT_EXT_LINK && detour_data::kPolyTypeGround == DT_POLYTYPE_GROUND);
static_assert(RC_NULL_AREA == 0);

namespace {

constexpr int kCorridorPolys = 255;  // the crowd's corridors hold 256 polygons, minus one
// MeshProcess puts this flag on polygons, and both the query filter and the crowd's filter ask for
// it. It must not be zero: a Detour filter rejects a polygon that shares no bit with its include
// flags.
constexpr unsigned short kWalkFlag = 1;

// Detour takes points as three floats in a row, which is how x, y and z lie in the vector. The
// pointer lives only as long as `v`.
float* fp(Vec3& v) {
    return &v.x;
}

/// Tiles are kept as they are: a layer of a 64-cell tile is a few kilobytes, and the farm has a
/// hundred of them, so compressing buys nothing worth its time.
struct PassThroughCompressor final : dtTileCacheCompressor {
    // Detour sizes its output buffer from this; a plain copy never grows, so the input size is
    // enough.
    int maxCompressedSize(const int size) override { return size; }
    dtStatus compress(const unsigned char* in, const int size, unsigned char* out, const int capacity,
                      int* out_size) override {
        // Checked before the copy, so a short buffer is reported and left unwritten.
        if (size > capacity) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(out, in, static_cast<std::size_t>(size));
        *out_size = size;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* in, const int size, unsigned char* out, const int capacity,
                        int* out_size) override {
        // Unpacking is the same copy, with the same capacity check.
        return compress(in, size, out, capacity, out_size);
    }
};

/// Every polygon left after carving is walkable ground.
struct MeshProcess final : dtTileCacheMeshProcess {
    // Detour calls this for each tile it builds from a cached layer, so tiles rebuilt around an
    // obstacle get their flags again. A polygon with the null area gets 0, which the filters
    // refuse.
    void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
        for (int i = 0; i < params->polyCount; ++i)
            flags[i] = areas[i] == DT_TILECACHE_NULL_AREA ? 0 : kWalkFlag;
    }
};

// Recast's objects have to go back through Recast's own free functions. As deleters of unique_ptr,
// these release them on each early return of bake_tile().
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// Owns the Detour mesh, tile cache, query and crowd. set_up() comes first, then either bake_tile()
// with build_tiles(), or add_layer() and add_tile() for a saved mesh; crowd_init() needs the mesh.
// Most methods use the pointers unchecked, so they may be called only once meshed() or has_crowd()
// holds. set_up() overwrites the pointers without freeing them, so release() must come before a
// second one.
class DetourBackend final : public NavBackend {
  public:
    DetourBackend() { filter.setIncludeFlags(kWalkFlag); }
    // Runs before the members are destroyed, while the allocator, compressor and process that the
    // cache points to still exist.
    ~DetourBackend() override { release(); }

    // ---- the mesh ------------------------------------------------------------------------
    const char* unavailable() override { return nullptr; }

    // The crowd and the query hold pointers to the mesh, so they go before it. Detour's free
    // functions accept null, so this also works after a set_up() that stopped halfway, and the
    // nulls make a second call harmless.
    void release() override {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        cache = nullptr;
        mesh = nullptr;
    }

    bool meshed() const override { return mesh != nullptr; }

    // Returns null on success, or a name for the part that failed. What was allocated by then
    // stays in the members until release().
    const char* set_up(const CacheParams& c, const MeshParams& m) override {
        dtTileCacheParams tcp{};
        for (int k = 0; k < 3; ++k) tcp.orig[k] = c.orig[k];
        tcp.cs = c.cs;
        tcp.ch = c.ch;
        tcp.width = c.width;
        tcp.height = c.height;
        tcp.walkableHeight = c.walkable_height;
        tcp.walkableRadius = c.walkable_radius;
        tcp.walkableClimb = c.walkable_climb;
        tcp.maxSimplificationError = c.max_simplification_error;
        tcp.maxTiles = c.max_tiles;
        tcp.maxObstacles = c.max_obstacles;
        // The cache keeps the addresses of these three members, so the backend must stay where it
        // is in memory while the cache lives.
        cache = dtAllocTileCache();
        if (!cache || dtStatusFailed(cache->init(&tcp, &alloc, &compressor, &process)))
            return "the tile cache";

        dtNavMeshParams mp{};
        for (int k = 0; k < 3; ++k) mp.orig[k] = m.orig[k];
        mp.tileWidth = m.tile_width;
        mp.tileHeight = m.tile_height;
        mp.maxTiles = m.max_tiles;
        mp.maxPolys = m.max_polys;
        mesh = dtAllocNavMesh();
        query = dtAllocNavMeshQuery();
        // The order of the tests matters: the query is initialised on a mesh that is already
        // initialised. kQueryNodes bounds the nodes a search can use, so a longer search gives a
        // partial path.
        if (!mesh || dtStatusFailed(mesh->init(&mp)) || !query ||
            dtStatusFailed(query->init(mesh, kQueryNodes)))
            return "the mesh";
        return nullptr;
    }

    // Recast marks the triangles flatter than `slope` degrees and leaves the other entries alone,
    // so soup.areas must already hold one value per triangle. 12 floats and 6 indices mean 4
    // vertices, 2 triangles and 2 areas. The context is made with logging and timers off.
    void mark_walkable(float slope, BakeSoup& soup) override {
        rcContext ctx(false);
        rcMarkWalkableTriangles(&ctx, slope, soup.verts.data(), static_cast<int>(soup.verts.size() / 3),
                                soup.tris.data(), static_cast<int>(soup.tris.size() / 3), soup.areas.data());
    }

    int bake_tile(int tx, int ty, const float bounds[4], const BakePlan& plan, const BakeSoup& soup,
                  const std::vector<int>& tile_tris, const std::vector<unsigned char>& tile_areas,
                  const std::vector<float>& marks) override;

    // Run after the layers are in the cache, since each grid cell's mesh tiles are made from them.
    // The return value counts polygons over the whole mesh; 0 means nothing walkable came out.
    int build_tiles(int tiles_x, int tiles_z) override {
        for (int ty = 0; ty < tiles_z; ++ty)
            for (int tx = 0; tx < tiles_x; ++tx) cache->buildNavMeshTilesAt(tx, ty, mesh);
        int polygons = 0;
        // The const pointer picks the public getTile(); on a non-const mesh the private overload
        // would be chosen and the call would not compile.
        const dtNavMesh* cmesh = mesh;
        for (int i = 0; i < cmesh->getMaxTiles(); ++i)
            if (const dtMeshTile* t = cmesh->getTile(i); t && t->header) polygons += t->header->polyCount;
        return polygons;
    }

    // Writes the cache layers and then the mesh tiles, each list as a count followed by reference,
    // size and raw bytes per entry. Unused slots have no header. The counting loops must skip the
    // same slots as the writing loops, or a reader would lose its place. The references go along
    // because add_tile() needs them to restore a tile's identity.
    void write_tiles(ByteWriter& w) const override {
        std::uint32_t layers = 0;
        for (int i = 0; i < cache->getTileCount(); ++i)
            if (cache->getTile(i)->header) ++layers;
        w.u32(layers);
        for (int i = 0; i < cache->getTileCount(); ++i) {
            const dtCompressedTile* t = cache->getTile(i);
            if (!t->header) continue;
            w.u32(static_cast<std::uint32_t>(cache->getTileRef(t)));
            w.u32(static_cast<std::uint32_t>(t->dataSize));
            w.raw(t->data, static_cast<std::size_t>(t->dataSize));
        }
        const dtNavMesh* cm = mesh;
        std::uint32_t tiles = 0;
        for (int i = 0; i < cm->getMaxTiles(); ++i)
            if (cm->getTile(i)->header) ++tiles;
        w.u32(tiles);
        for (int i = 0; i < cm->getMaxTiles(); ++i) {
            const dtMeshTile* t = cm->getTile(i);
            if (!t->header) continue;
            w.u32(static_cast<std::uint32_t>(cm->getTileRef(t)));
            w.u32(static_cast<std::uint32_t>(t->dataSize));
            w.raw(t->data, static_cast<std::size_t>(t->dataSize));
        }
    }

    // Returns null on success, else the reason, and then `got` is left alone. The bytes are copied
    // because the cache takes ownership and frees them with dtFree, so they must come from
    // dtAlloc.
    const char* add_layer(const std::uint8_t* data, std::uint32_t size, std::uint32_t& got) override {
        auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!copy) return "out of memory";
        std::memcpy(copy, data, size);
        dtCompressedTileRef ref = 0;
        if (dtStatusFailed(cache->addTile(copy, static_cast<int>(size), DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
            // A refused layer has not changed owner, so the copy is still freed here.
            dtFree(copy);
            return "the tile cache refused a layer";
        }
        got = static_cast<std::uint32_t>(ref);
        return nullptr;
    }

    // Passing the saved `ref` asks Detour for the same tile slot and salt. Polygon references
    // contain both, so without it the references in this and other saved data would no longer
    // match. `got` reports the reference actually given.
    const char* add_tile(const std::uint8_t* data, std::uint32_t size, std::uint32_t ref,
                         std::uint32_t& got) override {
        auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!copy) return "out of memory";
        std::memcpy(copy, data, size);
        dtTileRef result = 0;
        if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(size), DT_TILE_FREE_DATA, ref, &result))) {
            dtFree(copy);
            return "Detour refused a tile";
        }
        got = static_cast<std::uint32_t>(result);
        return nullptr;
    }

    // ---- queries -------------------------------------------------------------------------
    PolyRef nearest(Vec3 p, Vec3 ext, Vec3& out) const override {
        dtPolyRef ref = 0;
        Vec3 pt = out;
        // Detour reports success with reference 0 when no polygon lies within `ext`, so both are
        // tested. Working on `pt` leaves `out` unchanged when nothing is found.
        if (dtStatusFailed(query->findNearestPoly(fp(p), fp(ext), &filter, &ref, fp(pt))) || !ref) return 0;
        out = pt;
        return ref;
    }

    int find_path(PolyRef from, PolyRef to, Vec3 start, Vec3 end, PolyRef* out, int max) const override {
        int n = 0;
        // An unreachable goal is not a failure: Detour then returns the path to the polygon
        // nearest to it. The path is complete only if its last polygon is `to`.
        if (dtStatusFailed(query->findPath(from, to, fp(start), fp(end), &filter, out, &n, max))) return 0;
        return n;
    }

    bool closest_point(PolyRef ref, Vec3 p, Vec3& out) const override {
        return dtStatusSucceed(query->closestPointOnPoly(ref, fp(p), fp(out), nullptr));
    }

    int straight_path(Vec3 start, Vec3 end, const PolyRef* polys, int n, float* out, int max) const override {
        int count = 0;
        // The status is not read; `count` starts at 0 and stays there if the call fails. `out`
        // needs room for 3 * max floats. With options 0 the result has the turning points, without
        // a point at each polygon edge crossed.
        query->findStraightPath(fp(start), fp(end), polys, n, out, nullptr, nullptr, &count, max, 0);
        return count;
    }

    // A reference fails when its tile has been rebuilt or removed, or when the filter refuses the
    // polygon. An empty list is valid.
    bool all_valid(const std::vector<PolyRef>& polys) const override {
        for (dtPolyRef p : polys)
            if (!query->isValidPolyRef(p, &filter)) return false;
        return true;
    }

    // ---- obstacles -----------------------------------------------------------------------
    std::uint32_t add_box(Vec3 center, Vec3 half, float yaw_radians, std::uint32_t& ref) override {
        dtObstacleRef r = 0;
        // This only queues the box; the mesh changes in later cache_step() calls. The raw status
        // is returned so the caller can tell a full queue, DT_BUFFER_TOO_SMALL, from other
        // failures.
        dtStatus st = cache->addBoxObstacle(fp(center), fp(half), yaw_radians, &r);
        ref = r;
        return st;
    }
    // Removal is queued as well, and its status returned in the same way.
    std::uint32_t remove_box(std::uint32_t ref) override { return cache->removeObstacle(ref); }
    // One call does a limited part of the pending rebuild, and true means nothing is left. A
    // failure also gives true, so a caller that repeats until done does not loop forever.
    bool cache_step() override {
        bool up_to_date = false;
        if (dtStatusFailed(cache->update(0.f, mesh, &up_to_date))) return true;
        return up_to_date;
    }

    // ---- the crowd -----------------------------------------------------------------------
    bool crowd_init(int max_agents, float max_agent_radius) override {
        crowd = dtAllocCrowd();
        if (!crowd || !crowd->init(max_agents, max_agent_radius, mesh)) {
            // Freed and nulled at once, so has_crowd() stays false and release() has nothing left
            // to free.
            dtFreeCrowd(crowd);
            crowd = nullptr;
            return false;
        }
        // The crowd searches with its own filters, apart from `filter`, so filter 0 gets the same
        // walk flag.
        crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
        // Avoidance qualities Low, Medium, Good, High (slots 0-3), and the same for important agents.
        const unsigned char divs[] = {5, 5, 7, 7}, rings[] = {2, 2, 2, 3}, depth[] = {1, 2, 3, 3};
        // Each quality fills two slots. Quality 2 has 7 divisions, 2 rings and depth 3 in both
        // slot 2 and slot 6. The remaining parameters keep the crowd's defaults, because `p`
        // starts as a copy of them.
        for (int q = 0; q < 4; ++q) {
            dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(q);
            p.velBias = 0.5f;
            p.adaptiveDivs = divs[q];
            p.adaptiveRings = rings[q];
            p.adaptiveDepth = depth[q];
            crowd->setObstacleAvoidanceParams(q, &p);
            // Slot q already has its own copy, so these changes reach only slot q + 4: half the
            // weight on time to impact and a quarter more on the desired velocity.
            p.weightToi *= 0.5f;
            p.weightDesVel *= 1.25f;
            crowd->setObstacleAvoidanceParams(q + 4, &p);
        }
        return true;
    }

    bool has_crowd() const override { return crowd != nullptr; }

    int agent_add(Vec3 pos, const CrowdParams& params) override {
        dtCrowdAgentParams cp = crowd_params(params);
        // Gives the agent's index, or -1 when the crowd is full.
        return crowd->addAgent(fp(pos), &cp);
    }
    // Replaces the whole parameter set, so `params` must be complete and not just the changed
    // fields.
    void agent_params(int idx, const CrowdParams& params) override {
        dtCrowdAgentParams cp = crowd_params(params);
        crowd->updateAgentParameters(idx, &cp);
    }
    void agent_remove(int idx) override { crowd->removeAgent(idx); }

    // Puts an agent somewhere as if new: one-polygon corridor, no neighbours or corners, no speed
    // and no target. A `ref` of 0 marks the agent invalid, which agent_invalid() reports.
    void agent_place(int idx, PolyRef ref, Vec3 pos) override {
        dtCrowdAgent* ag = crowd->getEditableAgent(idx);
        ag->corridor.reset(ref, fp(pos));
        // The boundary caches wall segments near the old position, which would wrongly steer the
        // agent at the new one.
        ag->boundary.reset();
        ag->partial = false;
        ag->topologyOptTime = 0.f;
        ag->targetReplanTime = 0.f;
        ag->nneis = 0;
        ag->ncorners = 0;
        ag->desiredSpeed = 0.f;
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->disp, 0, 0, 0);
        // The position is stored both here and in the corridor, and the two have to agree.
        dtVcopy(ag->npos, fp(pos));
        ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
        stop(ag);
    }

    // Gives the agent a path planned elsewhere. `polys` must not be empty, since its last entry is
    // read, and should begin at the polygon the agent stands on.
    void agent_follow(int idx, Vec3 end, const std::vector<PolyRef>& polys, bool partial) override {
        dtCrowdAgent* ag = crowd->getEditableAgent(idx);
        // The corridor must stay below its capacity. Of 300 polygons the first 255 go in, while
        // the target remains the 300th.
        int n = std::min(static_cast<int>(polys.size()), kCorridorPolys);
        ag->corridor.setCorridor(fp(end), polys.data(), n);
        ag->boundary.reset();
        ag->partial = partial;
        // The end polygon is the target: the crowd sees a complete path and never replans it on
        // its own (a corridor cut short above its capacity is extended by the crowd's replan).
        ag->targetRef = polys.back();
        dtVcopy(ag->targetPos, fp(end));
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0.f;
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    }

    // Ends the current path but leaves the agent where it is: the corridor shrinks to the polygon
    // under it and its speeds drop to zero. State, neighbours and boundary are kept, unlike in
    // agent_place().
    void agent_drop(int idx) override {
        dtCrowdAgent* ag = crowd->getEditableAgent(idx);
        stop(ag);
        ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
        ag->partial = false;
        ag->ncorners = 0;
        ag->desiredSpeed = 0.f;
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->vel, 0, 0, 0);
    }

    // Shifts the agent but keeps its velocity and target. The corridor now holds a single polygon,
    // so a path that should go on has to be set again with agent_follow().
    void agent_move_to(int idx, PolyRef ref, Vec3 pos) override {
        dtCrowdAgent* ag = crowd->getEditableAgent(idx);
        ag->corridor.reset(ref, fp(pos));
        ag->boundary.reset();
        dtVcopy(ag->npos, fp(pos));
    }

    bool agent_invalid(int idx) const override {
        return crowd->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID;
    }
    bool agent_off_mesh(int idx, bool) const override {
        // Tests the polygon under the agent, which carving may have replaced. An empty corridor
        // gives reference 0, which is invalid too. The unnamed argument has no effect.
        return !query->isValidPolyRef(crowd->getAgent(idx)->corridor.getFirstPoly(), &filter);
    }
    bool agent_path_valid(int idx) const override {
        // The check does not change the corridor; its interface is not const.
        dtPathCorridor& c = crowd->getEditableAgent(idx)->corridor;
        // Looking ahead by the full path count checks the whole corridor, not just the stretch
        // near the agent.
        return c.isValid(c.getPathCount(), query, &filter);
    }

    int agent_corners(int idx, float* out, int max) const override {
        // Scratch space for values findCorners() writes beside each corner; they are dropped on
        // return. `out` needs 3 * max floats.
        std::vector<unsigned char> flags(static_cast<std::size_t>(max));
        std::vector<dtPolyRef> polys(static_cast<std::size_t>(max));
        // The corridor's corner search does not change the agent; its interface is not const.
        dtCrowdAgent* ag = crowd->getEditableAgent(idx);
        return ag->corridor.findCorners(out, flags.data(), polys.data(), max, query, &filter);
    }

    Vec3 agent_position(int idx) const override { return vec(crowd->getAgent(idx)->npos); }
    Vec3 agent_velocity(int idx) const override { return vec(crowd->getAgent(idx)->vel); }
    // The velocity the agent wants before avoidance; agent_velocity() gives the one it really has.
    Vec3 agent_desired_velocity(int idx) const override { return vec(crowd->getAgent(idx)->dvel); }
    PolyRef agent_first_poly(int idx) const override { return crowd->getAgent(idx)->corridor.getFirstPoly(); }

    void crowd_update(float dt) override { crowd->update(dt, nullptr); }

  private:
    static Vec3 vec(const float* v) { return Vec3(v[0], v[1], v[2]); }

    // The value-initialised struct leaves fields not set here at zero.
    static dtCrowdAgentParams crowd_params(const CrowdParams& p) {
        dtCrowdAgentParams c{};
        c.radius = p.radius;
        c.height = p.height;
        c.maxAcceleration = p.max_acceleration;
        c.maxSpeed = p.max_speed;
        c.collisionQueryRange = p.collision_query_range;
        c.pathOptimizationRange = p.path_optimization_range;
        c.separationWeight = p.separation_weight;
        // Narrowed to one byte, as are the two types below, so values must stay under 256.
        c.updateFlags = static_cast<unsigned char>(p.update_flags);
        c.obstacleAvoidanceType = static_cast<unsigned char>(p.obstacle_avoidance_type);
        c.queryFilterType = static_cast<unsigned char>(p.query_filter_type);
        return c;
    }

    // Clears the target alone; callers deal with the corridor and velocities. Without a target the
    // crowd no longer steers the agent along its corridor.
    static void stop(dtCrowdAgent* ag) {
        ag->targetState = DT_CROWDAGENT_TARGET_NONE;
        ag->targetRef = 0;
        dtVset(ag->targetPos, 0, 0, 0);
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
    }

    dtTileCacheAlloc alloc;
    PassThroughCompressor compressor;
    MeshProcess process;
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
};

// Turns one tile's triangles into cache layers: rasterise, filter, compact, cut out the blockers,
// erode by the agent radius, split into layers. Returns how many layers were added; 0 means an
// empty tile or a failed step. Mesh polygons come later, in build_tiles().
int DetourBackend::bake_tile(int tx, int ty, const float bounds[4], const BakePlan& plan,
                             const BakeSoup& soup, const std::vector<int>& tile_tris,
                             const std::vector<unsigned char>& tile_areas, const std::vector<float>& marks) {
    rcContext ctx(false);
    rcConfig tc{};
    tc.cs = plan.cs;
    tc.ch = plan.ch;
    tc.walkableHeight = plan.walkable_height;
    tc.walkableClimb = plan.walkable_climb;
    tc.walkableRadius = plan.walkable_radius;
    tc.tileSize = plan.tile_size;
    tc.borderSize = plan.border_size;
    tc.width = plan.width;
    // Tiles are square, so the width serves for both sides.
    tc.height = plan.width;
    // `bounds` holds min x, min z, max x, max z. The heights come from the whole plan, so
    // neighbouring tiles measure height from the same level.
    tc.bmin[0] = bounds[0];
    tc.bmin[1] = plan.bmin.y;
    tc.bmin[2] = bounds[1];
    tc.bmax[0] = bounds[2];
    tc.bmax[1] = plan.bmax.y;
    tc.bmax[2] = bounds[3];

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, tc.width, tc.height, tc.bmin, tc.bmax, tc.cs, tc.ch)) return 0;
    // tile_areas has one entry per triangle, so its size is the triangle count.
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), static_cast<int>(soup.verts.size() / 3),
                              tile_tris.data(), tile_areas.data(), static_cast<int>(tile_areas.size()), *hf,
                              tc.walkableClimb))
        return 0;
    // This filter makes spans walkable and the next two take walkability away. Run last, it could
    // bring back spans they had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *hf, *chf)) return 0;
    // The compact field replaces the heightfield, so its memory is returned before the later steps
    // allocate theirs.
    hf.reset();

    // The blockers' footprints go before the erosion, so the agent radius is kept clear around them.
    for (std::size_t at = 0; at < marks.size();) {
        // Each record is a point count, min y, max y, then x y z per point. A box with 4 corners
        // takes 3 + 12 = 15 floats, so the next record starts 15 further on.
        const int n = static_cast<int>(marks[at]);
        rcMarkConvexPolyArea(&ctx, &marks[at + 3], n, marks[at + 1], marks[at + 2], RC_NULL_AREA, *chf);
        at += 3 + static_cast<std::size_t>(n) * 3;
    }
    if (!rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf)) return 0;

    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
    // The border cells gave the filters and the erosion their surroundings; they are left out of
    // the layers.
    if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, tc.borderSize, tc.walkableHeight, *lset)) return 0;

    int added = 0;
    // Layers beyond kMaxLayersPerTile are dropped.
    for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // Both ends drop by half a cell height, so the layer moves down without changing its
        // extent: with a cell height of 0.2 it sinks by 0.1.
        header.bmin[1] -= plan.ch * 0.5f;
        header.bmax[1] -= plan.ch * 0.5f;
        // The header stores sizes and bounds in single bytes, so a layer has to stay below 256
        // cells a side.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                                 &data, &size)))
            continue;
        // Once added, the data belong to the cache, which frees them itself; a refused layer is
        // freed here, and the remaining layers are still tried.
        if (dtStatusFailed(cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
            dtFree(data);
        else
            ++added;
    }
    return added;
}

}  // namespace

// The class is local to this file, so callers reach it through the NavBackend interface and own
// the result.
std::unique_ptr<NavBackend> make_nav_backend() {
    return std::make_unique<DetourBackend>();
}

}  // namespace engine::nav
