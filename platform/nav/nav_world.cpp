#include "platform/nav/nav_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "platform/log.h"
#include "platform/nav/nav_footprint.h"
#include "platform/bytes.h"

namespace engine {

// The crowd's agents are edited in place (synchronous paths, warps), so the struct layout of
// the headers must be the one the library was built with.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "Detour built with 32-bit polygon refs");
static_assert(sizeof(dtCrowdAgent) == 0x270, "DetourCrowd headers do not match the library");

namespace {

constexpr int kMaxPathPolys = 2048;  // longest planned path, in polygons
constexpr int kCorridorPolys = 255;  // the crowd's corridors hold 256 polygons, minus one
constexpr int kMaxCorners = 256;
constexpr int kQueryNodes = 8192;  // enough to search the whole farm for a partial path
constexpr int kLayersPerTile = 4;
constexpr int kMaxLayersPerTile = 32;
constexpr int kMaxRebuildSteps = 4096;
constexpr unsigned short kWalkFlag = 1;

const float* fp(const Vec3& v) {
    return &v.x;
}
float* fp(Vec3& v) {
    return &v.x;
}

float radians(float degrees) {
    return degrees * 3.14159265358979f / 180.f;
}

/// Tiles are kept as they are: a layer of a 64-cell tile is a few kilobytes, and the farm has a
/// hundred of them, so compressing buys nothing worth its time.
struct PassThroughCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int size) override { return size; }
    dtStatus compress(const unsigned char* in, const int size, unsigned char* out, const int capacity,
                      int* out_size) override {
        if (size > capacity) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(out, in, static_cast<std::size_t>(size));
        *out_size = size;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* in, const int size, unsigned char* out, const int capacity,
                        int* out_size) override {
        return compress(in, size, out, capacity, out_size);
    }
};

/// Every polygon left after carving is walkable ground.
struct MeshProcess final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
        for (int i = 0; i < params->polyCount; ++i)
            flags[i] = areas[i] == DT_TILECACHE_NULL_AREA ? 0 : kWalkFlag;
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

}  // namespace

// ---- the world ------------------------------------------------------------------------------

struct NavWorld::Impl {
    struct Obstacle {
        Vec3 center{0.f}, half{0.5f};
        float yaw = 0.f;
        bool enabled = true;
        bool dirty = true;
        dtObstacleRef ref = 0;
    };
    struct Agent {
        NavAgentParams params;
        int idx = -1;  // slot in the crowd; -1 while disabled or without a mesh
        bool enabled = true;
        Vec3 pos{0.f};  // where it stands while out of the crowd
        bool has_path = false;
        NavPathStatus status = NavPathStatus::Invalid;
        Vec3 end{0.f};     // end of the current path
        Vec3 target{0.f};  // what a repair of the path aims for
    };
    struct Route {
        std::vector<dtPolyRef> polys;
        Vec3 end{0.f};
        NavPathStatus status = NavPathStatus::Invalid;
    };

    NavWorld* self = nullptr;
    NavSettings settings;
    BakeStats stats;
    std::uint64_t version = 0;
    std::uint64_t checked_version = 0;

    dtTileCacheAlloc alloc;
    PassThroughCompressor compressor;
    MeshProcess process;
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    Vec3 bmin{0.f}, bmax{0.f};
    dtTileCacheParams cache_params{};
    dtNavMeshParams mesh_params{};
    bool pristine = false;  // the mesh is as baked or loaded: no obstacle has been carved into it

    std::unordered_map<std::uint32_t, Obstacle> obstacles;
    std::vector<dtObstacleRef> removed_obstacles;
    std::uint32_t next_obstacle = 1;
    int pending_requests = 0;
    std::unordered_map<std::uint32_t, Agent> agents;
    std::uint32_t next_agent = 1;

    mutable std::vector<dtPolyRef> scratch = std::vector<dtPolyRef>(kMaxPathPolys);

    Impl() { filter.setIncludeFlags(kWalkFlag); }
    ~Impl() { release(); }

    void release() {
        for (auto& [id, a] : agents) take_out_of_crowd(a);
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        cache = nullptr;
        mesh = nullptr;
        pristine = false;
        removed_obstacles.clear();
        for (auto& [id, o] : obstacles) {
            o.ref = 0;
            o.dirty = true;
        }
    }

    // ---- bake, save and load -------------------------------------------------------------
    bool bake(const NavGeometry& g, const NavSettings& s, std::vector<std::uint8_t>* saved);
    /// The crowd, the agents and the obstacles on a mesh just built or loaded.
    bool finish(std::chrono::steady_clock::time_point t0);
    bool save(std::vector<std::uint8_t>& out) const;
    bool load(std::span<const std::uint8_t> data, std::string& error);
    int rasterize_tile(int tx, int ty, const rcConfig& cfg, const std::vector<float>& verts,
                       const std::vector<int>& tris, const std::vector<unsigned char>& areas,
                       const std::vector<Vec4>& tri_bounds, const NavGeometry& g, unsigned char** out,
                       int* out_sizes);

    // ---- queries -------------------------------------------------------------------------
    /// The mesh polygon and point nearest to `p`, searched in widening boxes.
    bool locate(Vec3 p, dtPolyRef& ref, Vec3& out) const {
        ref = 0;
        if (!query) return false;
        Vec3 size = bmax - bmin;
        float whole = std::max({size.x, size.y, size.z}) * 2.f + glm::length(p - (bmin + bmax) * 0.5f);
        const Vec3 stages[] = {{0.5f, 2.f, 0.5f}, {2.f, 4.f, 2.f}, {10.f, 10.f, 10.f}, Vec3(whole)};
        for (const Vec3& ext : stages) {
            Vec3 pt = p;
            if (dtStatusSucceed(query->findNearestPoly(fp(p), fp(ext), &filter, &ref, fp(pt))) && ref) {
                out = pt;
                return true;
            }
        }
        return false;
    }

    /// Plans from a polygon and point to `target` (clamped to the mesh).
    Route plan(dtPolyRef start_ref, Vec3 start, Vec3 target) const {
        Route r;
        dtPolyRef end_ref = 0;
        Vec3 end = target;
        if (!query || !start_ref || !locate(target, end_ref, end)) return r;
        int n = 0;
        dtStatus st = query->findPath(start_ref, end_ref, fp(start), fp(end), &filter, scratch.data(), &n,
                                      kMaxPathPolys);
        if (dtStatusFailed(st) || n == 0) return r;
        bool partial = scratch[n - 1] != end_ref;
        if (partial) {
            Vec3 closest = end;
            if (dtStatusSucceed(query->closestPointOnPoly(scratch[n - 1], fp(end), fp(closest), nullptr)))
                end = closest;
        }
        r.polys.assign(scratch.begin(), scratch.begin() + n);
        r.end = end;
        r.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
        return r;
    }

    void fill_path(const Route& r, Vec3 start, NavPath& out) const {
        out.clear();
        out.status = r.status;
        if (r.status == NavPathStatus::Invalid) return;
        std::vector<float> verts(kMaxCorners * 3);
        int n = 0;
        query->findStraightPath(fp(start), fp(r.end), r.polys.data(), static_cast<int>(r.polys.size()),
                                verts.data(), nullptr, nullptr, &n, kMaxCorners, 0);
        for (int i = 0; i < n; ++i)
            out.corners.emplace_back(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
        if (out.corners.empty()) out.corners = {start, r.end};
        out.polys_.assign(r.polys.begin(), r.polys.end());
        out.mesh_version_ = version;
        out.world_ = self;
    }

    bool all_valid(const std::vector<std::uint32_t>& polys) const {
        for (dtPolyRef p : polys)
            if (!query->isValidPolyRef(p, &filter)) return false;
        return true;
    }

    // ---- obstacles -----------------------------------------------------------------------
    void rebuild_tiles() {
        pending_requests = 0;
        bool up_to_date = false;
        for (int i = 0; i < kMaxRebuildSteps && !up_to_date; ++i)
            if (dtStatusFailed(cache->update(0.f, mesh, &up_to_date))) break;
    }

    /// Issues an obstacle request. The tile cache takes 64 requests and 64 tiles to rebuild at a
    /// time and silently drops tiles beyond that, so the changes are carved in batches of 8
    /// (an obstacle touches at most 8 tiles).
    template <class Request>
    dtStatus request(Request&& r) {
        if (pending_requests >= 8) rebuild_tiles();
        dtStatus st = r();
        if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
            rebuild_tiles();
            st = r();
        }
        if (dtStatusSucceed(st)) {
            ++pending_requests;
            pristine = false;
        }
        return st;
    }

    void apply_obstacles() {
        if (!cache) return;
        bool changed = false;
        for (dtObstacleRef ref : removed_obstacles) {
            request([&] { return cache->removeObstacle(ref); });
            changed = true;
        }
        removed_obstacles.clear();
        for (auto& [id, o] : obstacles) {
            if (!o.dirty) continue;
            o.dirty = false;
            if (o.ref) {
                request([&] { return cache->removeObstacle(o.ref); });
                o.ref = 0;
                changed = true;
            }
            if (!o.enabled) continue;
            // Carved with the agent radius as margin (the mesh keeps agents' centres that far
            // from blockers), and reaching down to the ground the box stands on.
            float r = settings.agent_radius;
            float bottom = o.center.y - o.half.y - settings.agent_climb, top = o.center.y + o.half.y;
            Vec3 c(o.center.x, (bottom + top) * 0.5f, o.center.z);
            Vec3 h(o.half.x + r, (top - bottom) * 0.5f, o.half.z + r);
            dtObstacleRef ref = 0;
            dtStatus st = request([&] { return cache->addBoxObstacle(fp(c), fp(h), radians(o.yaw), &ref); });
            if (dtStatusFailed(st)) {
                char status[16];
                std::snprintf(status, sizeof status, "%#x", static_cast<unsigned>(st));
                Log::instance().warn("navigation: obstacle " + std::to_string(id) + " could not be carved (status " +
                                     status + ")");
            }
            else
                o.ref = ref;
            changed = true;
        }
        if (!changed) return;
        rebuild_tiles();
        ++version;
    }

    // ---- agents --------------------------------------------------------------------------
    Agent* agent(NavAgentId id) {
        auto it = agents.find(id.value);
        return it == agents.end() ? nullptr : &it->second;
    }
    const Agent* agent(NavAgentId id) const {
        auto it = agents.find(id.value);
        return it == agents.end() ? nullptr : &it->second;
    }
    dtCrowdAgent* crowd_agent(const Agent* a) const {
        return a && a->idx >= 0 && crowd ? crowd->getEditableAgent(a->idx) : nullptr;
    }

    dtCrowdAgentParams crowd_params(const NavAgentParams& p) const {
        dtCrowdAgentParams c{};
        c.radius = std::max(p.radius, 0.01f);
        c.height = std::max(p.height, 0.01f);
        c.maxAcceleration = std::max(p.acceleration, 0.f);
        c.maxSpeed = std::max(p.speed, 0.f);
        c.collisionQueryRange = c.radius * 12.f;
        c.pathOptimizationRange = c.radius * 30.f;
        c.separationWeight = 0.f;
        // No topology optimisation: paths are planned whole and the crowd must not swap the
        // route of a given path for a shorter one. Visibility shortcuts only straighten it.
        c.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS;
        if (p.avoidance != NavAvoidance::None) c.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Avoidance settings: four qualities, each in an insistent variant for important agents
        // (priority below 50: they care less about near misses, so the others give way).
        int quality = std::clamp(static_cast<int>(p.avoidance) - 1, 0, 3);
        c.obstacleAvoidanceType = static_cast<unsigned char>(quality + (p.priority < 50 ? 4 : 0));
        c.queryFilterType = 0;
        return c;
    }

    /// Puts an agent at a point of the mesh, standing, without a path.
    void place(dtCrowdAgent* ag, dtPolyRef ref, Vec3 pos) {
        ag->corridor.reset(ref, fp(pos));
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
        dtVcopy(ag->npos, fp(pos));
        ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
        stop(ag);
    }

    static void stop(dtCrowdAgent* ag) {
        ag->targetState = DT_CROWDAGENT_TARGET_NONE;
        ag->targetRef = 0;
        dtVset(ag->targetPos, 0, 0, 0);
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
    }

    void put_in_crowd(Agent& a) {
        if (!crowd || a.idx >= 0 || !a.enabled) return;
        dtPolyRef ref = 0;
        Vec3 pos = a.pos;
        if (locate(a.pos, ref, pos)) a.pos = pos;
        dtCrowdAgentParams cp = crowd_params(a.params);
        a.idx = crowd->addAgent(fp(pos), &cp);
        if (a.idx < 0) {
            Log::instance().warn("navigation: the crowd is full; an agent stands still");
            return;
        }
        place(crowd->getEditableAgent(a.idx), ref, pos);
        a.has_path = false;
    }

    void take_out_of_crowd(Agent& a) {
        if (a.idx < 0) return;
        if (crowd) {
            a.pos = Vec3(crowd->getAgent(a.idx)->npos[0], crowd->getAgent(a.idx)->npos[1],
                         crowd->getAgent(a.idx)->npos[2]);
            crowd->removeAgent(a.idx);
        }
        a.idx = -1;
        a.has_path = false;
    }

    /// Hands a planned route to the crowd agent: from now on it follows exactly these polygons.
    void follow(Agent& a, dtCrowdAgent* ag, const Route& r, Vec3 target) {
        int n = std::min(static_cast<int>(r.polys.size()), kCorridorPolys);
        ag->corridor.setCorridor(fp(r.end), r.polys.data(), n);
        ag->boundary.reset();
        ag->partial = r.status == NavPathStatus::Partial;
        // The end polygon is the target: the crowd sees a complete path and never replans it on
        // its own (a corridor cut short above its capacity is extended by the crowd's replan).
        ag->targetRef = r.polys.back();
        dtVcopy(ag->targetPos, fp(r.end));
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0.f;
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        a.has_path = true;
        a.status = r.status;
        a.end = r.end;
        a.target = target;
    }

    void drop_path(Agent& a, dtCrowdAgent* ag) {
        a.has_path = false;
        a.status = NavPathStatus::Invalid;
        if (!ag) return;
        stop(ag);
        ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
        ag->partial = false;
        ag->ncorners = 0;
        ag->desiredSpeed = 0.f;
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->vel, 0, 0, 0);
    }

    static Vec3 pos_of(const dtCrowdAgent* ag) { return Vec3(ag->npos[0], ag->npos[1], ag->npos[2]); }

    /// Plans the agent to `target` and follows the result; a failure leaves it standing.
    bool go_to(Agent& a, dtCrowdAgent* ag, Vec3 target) {
        Route r = plan(ag->corridor.getFirstPoly(), pos_of(ag), target);
        if (r.status == NavPathStatus::Invalid) {
            drop_path(a, ag);
            return false;
        }
        follow(a, ag, r, target);
        return true;
    }

    /// Rebuilds a route through a given path's corners, one leg at a time, from the agent.
    Route route_through(dtCrowdAgent* ag, const NavPath& path) const {
        Route out;
        dtPolyRef ref = ag->corridor.getFirstPoly();
        Vec3 pos = pos_of(ag);
        out.polys.push_back(ref);
        out.end = pos;
        out.status = path.status;
        for (std::size_t i = 0; i < path.corners.size(); ++i) {
            Vec3 corner = path.corners[i];
            if (glm::distance(corner, pos) < 1e-3f) continue;
            Route leg = plan(ref, pos, corner);
            if (leg.status == NavPathStatus::Invalid) {
                out.status = NavPathStatus::Partial;
                break;
            }
            for (dtPolyRef p : leg.polys)
                if (p != out.polys.back()) out.polys.push_back(p);
            out.end = leg.end;
            ref = leg.polys.back();
            pos = leg.end;
            if (leg.status == NavPathStatus::Partial) {  // the way is shut now: go as far as it goes
                out.status = NavPathStatus::Partial;
                break;
            }
        }
        return out;
    }

    /// After the mesh changed: agents whose polygons went away are put back on the mesh, and
    /// paths that cross rebuilt tiles are planned again to the same target.
    void repair_agents(bool mesh_changed) {
        for (auto& [id, a] : agents) {
            dtCrowdAgent* ag = crowd_agent(&a);
            if (!ag) continue;
            bool lost = ag->state == DT_CROWDAGENT_STATE_INVALID ||
                        !query->isValidPolyRef(ag->corridor.getFirstPoly(), &filter);
            if (lost) {
                dtPolyRef ref = 0;
                Vec3 pos = pos_of(ag);
                if (!locate(pos, ref, pos)) continue;
                if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
                    bool had_path = a.has_path;
                    place(ag, ref, pos);
                    if (had_path) go_to(a, ag, a.target);
                    continue;
                }
                // Its tile was rebuilt (or carved away under it): it keeps its pace and goes on
                // from the nearest polygon.
                ag->corridor.reset(ref, fp(pos));
                ag->boundary.reset();
                dtVcopy(ag->npos, fp(pos));
                if (a.has_path) go_to(a, ag, a.target);
                continue;
            }
            if (mesh_changed && a.has_path &&
                !ag->corridor.isValid(ag->corridor.getPathCount(), query, &filter))
                go_to(a, ag, a.target);
        }
    }
};

bool NavWorld::Impl::bake(const NavGeometry& g, const NavSettings& s, std::vector<std::uint8_t>* saved) {
    auto t0 = std::chrono::steady_clock::now();
    release();
    settings = s;
    stats = {};

    // One triangle soup: the ground, walkable where it is not too steep, then the solids.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (const Vec3& v : g.ground.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    for (std::size_t i = 0; i + 2 < g.ground.indices.size(); i += 3) {
        int a = g.ground.indices[i], b = g.ground.indices[i + 1], c = g.ground.indices[i + 2];
        const auto& gv = g.ground.vertices;
        // Recast takes a triangle's normal from its winding; ground always faces up.
        if (glm::cross(gv[b] - gv[a], gv[c] - gv[a]).y < 0.f) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    areas.assign(tris.size() / 3, RC_NULL_AREA);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, s.max_slope, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                            static_cast<int>(tris.size() / 3), areas.data());
    int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& v : g.solids.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    for (std::size_t i = 0; i + 2 < g.solids.indices.size(); i += 3) {
        tris.insert(tris.end(), {base + g.solids.indices[i], base + g.solids.indices[i + 1],
                                 base + g.solids.indices[i + 2]});
        areas.push_back(RC_NULL_AREA);
    }
    if (g.ground.indices.empty()) return false;

    bmin = Vec3(1e30f);
    bmax = Vec3(-1e30f);
    for (const Vec3& v : g.ground.vertices) {
        bmin = glm::min(bmin, v);
        bmax = glm::max(bmax, v);
    }
    // Recast puts a walkable surface on the top of the voxel the ground lies in. Ground heights
    // sit half a voxel above a voxel boundary here, and the built tiles are lowered by that half
    // voxel, so flat ground at a whole number of cell heights comes out exactly at its height.
    bmin.y = (std::floor(bmin.y / s.cell_height) - 20.f) * s.cell_height - s.cell_height * 0.5f;
    bmax.y += s.agent_height + 1.f;
    std::vector<Vec4> tri_bounds;  // (min x, min z, max x, max z) of every triangle
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        Vec4 b(1e30f, 1e30f, -1e30f, -1e30f);
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[static_cast<std::size_t>(tris[i + k]) * 3];
            b = Vec4(std::min(b.x, v[0]), std::min(b.y, v[2]), std::max(b.z, v[0]), std::max(b.w, v[2]));
        }
        tri_bounds.push_back(b);
    }

    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.max_slope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.max_edge_length / cfg.cs);
    cfg.maxSimplificationError = s.max_edge_error;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = std::clamp(s.tile_size, 16, 240);
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, fp(bmin));
    rcVcopy(cfg.bmax, fp(bmax));
    int gw = 0, gh = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
    const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize, th = (gh + cfg.tileSize - 1) / cfg.tileSize;

    dtTileCacheParams tcp{};
    rcVcopy(tcp.orig, cfg.bmin);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = cfg.tileSize;
    tcp.height = cfg.tileSize;
    tcp.walkableHeight = s.agent_height;
    tcp.walkableRadius = s.agent_radius;
    tcp.walkableClimb = s.agent_climb;
    tcp.maxSimplificationError = s.max_edge_error;
    tcp.maxTiles = tw * th * kLayersPerTile;
    tcp.maxObstacles = std::max(s.max_obstacles, 1);
    cache_params = tcp;
    cache = dtAllocTileCache();
    if (!cache || dtStatusFailed(cache->init(&tcp, &alloc, &compressor, &process))) {
        Log::instance().warn("navigation: the tile cache could not be set up");
        release();
        return false;
    }

    dtNavMeshParams mp{};
    rcVcopy(mp.orig, cfg.bmin);
    mp.tileWidth = cfg.tileSize * cfg.cs;
    mp.tileHeight = cfg.tileSize * cfg.cs;
    int tile_bits =
        std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tw * th * kLayersPerTile)))), 14);
    mp.maxTiles = 1 << tile_bits;
    mp.maxPolys = 1 << (22 - tile_bits);
    mesh_params = mp;
    mesh = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    if (!mesh || dtStatusFailed(mesh->init(&mp)) || !query ||
        dtStatusFailed(query->init(mesh, kQueryNodes))) {
        Log::instance().warn("navigation: the mesh could not be set up");
        release();
        return false;
    }

    unsigned char* layers[kMaxLayersPerTile];
    int sizes[kMaxLayersPerTile];
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            int n = rasterize_tile(tx, ty, cfg, verts, tris, areas, tri_bounds, g, layers, sizes);
            for (int i = 0; i < n; ++i) {
                if (dtStatusFailed(cache->addTile(layers[i], sizes[i], DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                    dtFree(layers[i]);
                else
                    ++stats.layers;
            }
        }
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) cache->buildNavMeshTilesAt(tx, ty, mesh);

    const dtNavMesh* cmesh = mesh;
    for (int i = 0; i < cmesh->getMaxTiles(); ++i)
        if (const dtMeshTile* t = cmesh->getTile(i); t && t->header) stats.polygons += t->header->polyCount;
    stats.tiles_x = tw;
    stats.tiles_z = th;
    pristine = true;
    if (saved) save(*saved);
    return finish(t0);
}

bool NavWorld::Impl::finish(std::chrono::steady_clock::time_point t0) {
    crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(std::max(settings.max_agents, 1), settings.max_agent_radius, mesh)) {
        Log::instance().warn("navigation: the crowd could not be set up");
        release();
        return false;
    }
    crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    // Avoidance qualities Low, Medium, Good, High (slots 0-3), and the same for important agents.
    const unsigned char divs[] = {5, 5, 7, 7}, rings[] = {2, 2, 2, 3}, depth[] = {1, 2, 3, 3};
    for (int q = 0; q < 4; ++q) {
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(q);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[q];
        p.adaptiveRings = rings[q];
        p.adaptiveDepth = depth[q];
        crowd->setObstacleAvoidanceParams(q, &p);
        p.weightToi *= 0.5f;
        p.weightDesVel *= 1.25f;
        crowd->setObstacleAvoidanceParams(q + 4, &p);
    }

    ++version;
    for (auto& [id, a] : agents) put_in_crowd(a);
    apply_obstacles();
    checked_version = version;
    stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return stats.polygons > 0;
}

int NavWorld::Impl::rasterize_tile(int tx, int ty, const rcConfig& cfg, const std::vector<float>& verts,
                                   const std::vector<int>& tris, const std::vector<unsigned char>& areas,
                                   const std::vector<Vec4>& tri_bounds, const NavGeometry& g,
                                   unsigned char** out, int* out_sizes) {
    rcContext ctx(false);
    rcConfig tc = cfg;
    const float tcs = cfg.tileSize * cfg.cs;
    const float border = cfg.borderSize * cfg.cs;
    tc.bmin[0] = cfg.bmin[0] + tx * tcs - border;
    tc.bmin[2] = cfg.bmin[2] + ty * tcs - border;
    tc.bmax[0] = cfg.bmin[0] + (tx + 1) * tcs + border;
    tc.bmax[2] = cfg.bmin[2] + (ty + 1) * tcs + border;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, tc.width, tc.height, tc.bmin, tc.bmax, tc.cs, tc.ch)) return 0;
    std::vector<int> tile_tris;
    std::vector<unsigned char> tile_areas;
    for (std::size_t t = 0; t < tri_bounds.size(); ++t) {
        const Vec4& b = tri_bounds[t];
        if (b.z < tc.bmin[0] || b.x > tc.bmax[0] || b.w < tc.bmin[2] || b.y > tc.bmax[2]) continue;
        tile_tris.insert(tile_tris.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
        tile_areas.push_back(areas[t]);
    }
    if (tile_areas.empty()) return 0;
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tile_tris.data(),
                              tile_areas.data(), static_cast<int>(tile_areas.size()), *hf, tc.walkableClimb))
        return 0;
    rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *hf, *chf)) return 0;
    hf.reset();

    // Blockers are cut out before the erosion, so the agent radius is kept clear around them.
    // Footprints grow by half a cell so thin fences leave no gaps between cells.
    for (const NavGeometry::Box& b : g.blocking_boxes) {
        auto poly = box_footprint(b, cfg.cs * 0.5f);
        float lo = b.center.y - b.half_extents.y - settings.agent_climb, hi = b.center.y + b.half_extents.y;
        rcMarkConvexPolyArea(&ctx, poly.data(), 4, lo, hi, RC_NULL_AREA, *chf);
    }
    for (const NavGeometry::Area& a : g.blocking_areas) {
        if (a.outline.size() < 3) continue;
        std::vector<float> poly;
        for (const Vec2& p : a.outline) poly.insert(poly.end(), {p.x, a.min_y, p.y});
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(a.outline.size()), a.min_y, a.max_y,
                             RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf)) return 0;

    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
    if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, tc.borderSize, tc.walkableHeight, *lset)) return 0;

    int n = 0;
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
        header.bmin[1] -= cfg.ch * 0.5f;
        header.bmax[1] -= cfg.ch * 0.5f;
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        if (dtStatusSucceed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                  layer.cons, &out[n], &out_sizes[n])))
            ++n;
    }
    return n;
}

// ---- the saved mesh -------------------------------------------------------------------------
//
// Little-endian fields: a header (magic, format, layout, payload size, payload digest), then the
// payload: the settings, the bounds, the bake's figures, the tile cache's and the mesh's
// parameters, the tile cache's layers and Detour's tiles, each with the reference it had. The
// tiles themselves are Detour's own bytes, laid out for this machine; the layout value tells
// when they were written by a build whose structures differ, and such bytes are refused.

namespace {

constexpr std::uint32_t kSavedMagic = 0x4D564E50;  // "PNVM"
constexpr int kMaxSavedTiles = 1 << 16;

/// The shapes of the structures the tiles are made of, as this build has them.
std::uint64_t saved_layout() {
    ByteWriter d;
    const std::uint32_t probe = 0x01020304;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    d.u32(first);
    for (std::size_t size : {sizeof(dtMeshHeader), sizeof(dtPoly), sizeof(dtLink), sizeof(dtPolyDetail),
                             sizeof(dtBVNode), sizeof(dtOffMeshConnection), sizeof(dtTileCacheLayerHeader),
                             sizeof(dtPolyRef), sizeof(float)})
        d.u64(size);
    d.u32(DT_NAVMESH_MAGIC);
    d.u32(DT_NAVMESH_VERSION);
    d.u32(DT_TILECACHE_MAGIC);
    d.u32(DT_TILECACHE_VERSION);
    d.u32(DT_VERTS_PER_POLYGON);
    return hash_bytes(d.bytes().data(), d.bytes().size());
}

std::int64_t align4(std::int64_t x) {
    return (x + 3) & ~std::int64_t{3};
}

bool finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

/// A layer of the tile cache as the bake makes it: header, then heights, areas and connections
/// of every cell (kept uncompressed), every connection to a cell inside the layer.
const char* check_layer(const std::uint8_t* data, std::size_t size, int tiles_x, int tiles_z) {
    dtTileCacheLayerHeader h;
    const std::int64_t header_size = align4(sizeof h);
    if (static_cast<std::int64_t>(size) < header_size) return "a layer is cut short";
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) return "a layer has a wrong magic or version";
    if (h.tx < 0 || h.tx >= tiles_x || h.ty < 0 || h.ty >= tiles_z || h.tlayer < 0 || h.tlayer >= kMaxLayersPerTile)
        return "a layer lies outside the mesh";
    const int w = h.width, hh = h.height;
    if (w == 0 || hh == 0 || h.minx > h.maxx || h.maxx >= w || h.miny > h.maxy || h.maxy >= hh)
        return "a layer has a wrong size";
    const std::int64_t cells = static_cast<std::int64_t>(w) * hh;
    if (static_cast<std::int64_t>(size) != header_size + cells * 3) return "a layer has a wrong size";
    const std::uint8_t* cons = data + header_size + cells * 2;
    const int dx[] = {-1, 0, 1, 0}, dy[] = {0, 1, 0, -1};  // Detour's order of the four sides
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < w; ++x)
            for (int dir = 0; dir < 4; ++dir)
                if ((cons[x + y * w] & (1 << dir)) &&
                    (x + dx[dir] < 0 || x + dx[dir] >= w || y + dy[dir] < 0 || y + dy[dir] >= hh))
                    return "a layer connects to a cell outside it";
    return nullptr;
}

/// A Detour tile as the tile cache builds it: no off-mesh links, a detail mesh for every polygon,
/// and every index within its tile, so that no query can read outside the tile's bytes.
const char* check_tile(const std::uint8_t* data, std::size_t size, int max_polys) {
    dtMeshHeader h;
    if (size < sizeof h) return "a tile is cut short";
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "a tile has a wrong magic or version";
    if (h.polyCount <= 0 || h.polyCount > max_polys || h.vertCount < 3 || h.maxLinkCount < 0 ||
        h.detailMeshCount != h.polyCount || h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 ||
        h.offMeshConCount != 0 || h.offMeshBase != h.polyCount)
        return "a tile has wrong counts";
    // The search tree quantises points inside the tile's box by this factor into 16 bits.
    if (!finite({h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2], h.bvQuantFactor}) ||
        h.bvQuantFactor <= 0.f)
        return "a tile has a wrong box";
    for (int k = 0; k < 3; ++k)
        if (h.bmax[k] < h.bmin[k] || (h.bmax[k] - h.bmin[k]) * h.bvQuantFactor >= 65535.f)
            return "a tile has a wrong box";
    const std::int64_t header_size = align4(sizeof(dtMeshHeader));
    const std::int64_t verts = align4(std::int64_t{12} * h.vertCount);
    const std::int64_t polys = align4(static_cast<std::int64_t>(sizeof(dtPoly)) * h.polyCount);
    const std::int64_t links = align4(static_cast<std::int64_t>(sizeof(dtLink)) * h.maxLinkCount);
    const std::int64_t details = align4(static_cast<std::int64_t>(sizeof(dtPolyDetail)) * h.detailMeshCount);
    const std::int64_t detail_verts = align4(std::int64_t{12} * h.detailVertCount);
    const std::int64_t detail_tris = align4(std::int64_t{4} * h.detailTriCount);
    const std::int64_t nodes = align4(static_cast<std::int64_t>(sizeof(dtBVNode)) * h.bvNodeCount);
    if (static_cast<std::int64_t>(size) !=
        header_size + verts + polys + links + details + detail_verts + detail_tris + nodes)
        return "a tile has a wrong size";
    const std::uint8_t* at = data + header_size + verts;
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, at + i * sizeof(dtPoly), sizeof p);
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND)
            return "a tile has a wrong polygon";
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount) return "a tile's polygon has a vertex outside it";
            if (p.neis[k] && !(p.neis[k] & DT_EXT_LINK) && p.neis[k] - 1 >= h.polyCount)
                return "a tile's polygon has a neighbour outside it";
        }
        dtPolyDetail pd;
        std::memcpy(&pd, data + header_size + verts + polys + links + i * sizeof(dtPolyDetail), sizeof pd);
        if (static_cast<std::int64_t>(pd.vertBase) + pd.vertCount > h.detailVertCount ||
            static_cast<std::int64_t>(pd.triBase) + pd.triCount > h.detailTriCount)
            return "a tile's detail mesh lies outside it";
        const std::uint8_t* tris = data + header_size + verts + polys + links + details + detail_verts;
        for (int t = 0; t < pd.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[(pd.triBase + static_cast<std::size_t>(t)) * 4 + k] >= p.vertCount + pd.vertCount)
                    return "a tile's detail triangle has a vertex outside it";
    }
    const std::uint8_t* tree = data + header_size + verts + polys + links + details + detail_verts + detail_tris;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode n;
        std::memcpy(&n, tree + i * sizeof(dtBVNode), sizeof n);
        if (n.i >= h.polyCount || (n.i < 0 && static_cast<std::int64_t>(i) - n.i > h.bvNodeCount))
            return "a tile's search tree points outside it";
    }
    return nullptr;
}

}  // namespace

bool NavWorld::Impl::save(std::vector<std::uint8_t>& bytes) const {
    bytes.clear();
    if (!mesh || !cache || !pristine) return false;
    ByteWriter w;
    const NavSettings& s = settings;
    for (float f : {s.cell_size, s.cell_height, s.agent_radius, s.agent_height, s.agent_climb, s.max_slope}) w.f32(f);
    w.i32(s.tile_size);
    w.f32(s.max_edge_length);
    w.f32(s.max_edge_error);
    w.i32(s.max_obstacles);
    w.i32(s.max_agents);
    w.f32(s.max_agent_radius);
    for (float f : {bmin.x, bmin.y, bmin.z, bmax.x, bmax.y, bmax.z}) w.f32(f);
    for (int i : {stats.tiles_x, stats.tiles_z, stats.layers, stats.polygons}) w.i32(i);
    const dtTileCacheParams& c = cache_params;
    for (float f : {c.orig[0], c.orig[1], c.orig[2], c.cs, c.ch}) w.f32(f);
    w.i32(c.width);
    w.i32(c.height);
    for (float f : {c.walkableHeight, c.walkableRadius, c.walkableClimb, c.maxSimplificationError}) w.f32(f);
    w.i32(c.maxTiles);
    w.i32(c.maxObstacles);
    const dtNavMeshParams& m = mesh_params;
    for (float f : {m.orig[0], m.orig[1], m.orig[2], m.tileWidth, m.tileHeight}) w.f32(f);
    w.i32(m.maxTiles);
    w.i32(m.maxPolys);

    // In the order of their slots, which is the order the bake added them in: loaded in this
    // order, every layer and tile gets its slot back and Detour links them as it did.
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

    const std::string& payload = w.bytes();
    ByteWriter head;
    head.u32(kSavedMagic);
    head.u32(kNavBakeFormat);
    head.u64(saved_layout());
    head.u64(payload.size());
    head.u64(hash_bytes(payload.data(), payload.size()));
    bytes.assign(head.bytes().begin(), head.bytes().end());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return true;
}

bool NavWorld::Impl::load(std::span<const std::uint8_t> data, std::string& error) {
    auto t0 = std::chrono::steady_clock::now();
    release();
    stats = {};
    auto fail = [&](const char* why) {
        release();
        stats = {};
        error = why;
        return false;
    };

    ByteReader head(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    const std::uint32_t magic = head.u32(), format = head.u32();
    const std::uint64_t layout = head.u64(), size = head.u64(), sum = head.u64();
    if (head.failed()) return fail(data.empty() ? "no bytes" : "the header is cut short");
    if (magic != kSavedMagic) return fail("not a navigation mesh");
    if (format != kNavBakeFormat) return fail("made by another version");
    if (layout != saved_layout()) return fail("made by a build with other data structures");
    if (size != head.remaining()) return fail(size > head.remaining() ? "cut short" : "longer than it says");
    std::span<const std::uint8_t> payload = data.subspan(data.size() - head.remaining());
    if (hash_bytes(payload.data(), payload.size()) != sum) return fail("damaged: its digest does not match");

    ByteReader r(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
    NavSettings s;
    for (float* f : {&s.cell_size, &s.cell_height, &s.agent_radius, &s.agent_height, &s.agent_climb, &s.max_slope})
        *f = r.f32();
    s.tile_size = r.i32();
    s.max_edge_length = r.f32();
    s.max_edge_error = r.f32();
    s.max_obstacles = r.i32();
    s.max_agents = r.i32();
    s.max_agent_radius = r.f32();
    Vec3 lo, hi;
    for (float* f : {&lo.x, &lo.y, &lo.z, &hi.x, &hi.y, &hi.z}) *f = r.f32();
    BakeStats st;
    for (int* i : {&st.tiles_x, &st.tiles_z, &st.layers, &st.polygons}) *i = r.i32();
    dtTileCacheParams c{};
    for (float* f : {&c.orig[0], &c.orig[1], &c.orig[2], &c.cs, &c.ch}) *f = r.f32();
    c.width = r.i32();
    c.height = r.i32();
    for (float* f : {&c.walkableHeight, &c.walkableRadius, &c.walkableClimb, &c.maxSimplificationError}) *f = r.f32();
    c.maxTiles = r.i32();
    c.maxObstacles = r.i32();
    dtNavMeshParams m{};
    for (float* f : {&m.orig[0], &m.orig[1], &m.orig[2], &m.tileWidth, &m.tileHeight}) *f = r.f32();
    m.maxTiles = r.i32();
    m.maxPolys = r.i32();
    if (r.failed()) return fail("cut short");
    // Figures no bake makes would have Detour allocate without bound or index past its tables.
    if (!finite({s.cell_size, s.cell_height, s.agent_radius, s.agent_height, s.agent_climb, s.max_agent_radius,
                 lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, c.orig[0], c.orig[1], c.orig[2], c.cs, c.ch, m.orig[0],
                 m.orig[1], m.orig[2], m.tileWidth, m.tileHeight}) ||
        s.cell_size <= 0.f || s.cell_height <= 0.f || s.max_agent_radius <= 0.f || s.max_agents < 1 ||
        s.max_agents > kMaxSavedTiles || s.max_obstacles < 1 || s.max_obstacles > kMaxSavedTiles ||
        st.tiles_x < 1 || st.tiles_z < 1 || st.tiles_x > 1024 || st.tiles_z > 1024 || c.width < 1 ||
        c.width > 255 || c.height < 1 || c.height > 255 || c.maxTiles < 1 || c.maxTiles > kMaxSavedTiles ||
        c.maxObstacles < 1 || c.maxObstacles > kMaxSavedTiles || m.maxTiles < 1 || m.maxTiles > (1 << 14) ||
        (m.maxTiles & (m.maxTiles - 1)) != 0 || m.maxPolys < 1 ||
        static_cast<std::int64_t>(m.maxTiles) * m.maxPolys > (1 << 22) || m.tileWidth <= 0.f || m.tileHeight <= 0.f)
        return fail("its figures are out of range");

    settings = s;
    bmin = lo;
    bmax = hi;
    cache_params = c;
    mesh_params = m;
    cache = dtAllocTileCache();
    mesh = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    if (!cache || dtStatusFailed(cache->init(&c, &alloc, &compressor, &process)) || !mesh ||
        dtStatusFailed(mesh->init(&m)) || !query || dtStatusFailed(query->init(mesh, kQueryNodes)))
        return fail("the mesh could not be set up");

    const std::uint32_t layers = r.u32();
    if (r.failed() || layers != static_cast<std::uint32_t>(st.layers) || layers > static_cast<std::uint32_t>(c.maxTiles))
        return fail("a wrong number of layers");
    for (std::uint32_t i = 0; i < layers; ++i) {
        const std::uint32_t ref = r.u32(), bytes = r.u32();
        const unsigned char* at = r.take(bytes);
        if (!at) return fail("cut short");
        if (const char* why = check_layer(at, bytes, st.tiles_x, st.tiles_z)) return fail(why);
        auto* copy = static_cast<unsigned char*>(dtAlloc(bytes, DT_ALLOC_PERM));
        if (!copy) return fail("out of memory");
        std::memcpy(copy, at, bytes);
        dtCompressedTileRef got = 0;
        if (dtStatusFailed(cache->addTile(copy, static_cast<int>(bytes), DT_COMPRESSEDTILE_FREE_DATA, &got))) {
            dtFree(copy);
            return fail("the tile cache refused a layer");
        }
        if (got != ref) return fail("a layer came back in another slot");
    }

    const std::uint32_t tiles = r.u32();
    if (r.failed() || tiles > static_cast<std::uint32_t>(m.maxTiles)) return fail("a wrong number of tiles");
    int polygons = 0;
    for (std::uint32_t i = 0; i < tiles; ++i) {
        const std::uint32_t ref = r.u32(), bytes = r.u32();
        const unsigned char* at = r.take(bytes);
        if (!at) return fail("cut short");
        if (const char* why = check_tile(at, bytes, m.maxPolys)) return fail(why);
        auto* copy = static_cast<unsigned char*>(dtAlloc(bytes, DT_ALLOC_PERM));
        if (!copy) return fail("out of memory");
        std::memcpy(copy, at, bytes);
        dtTileRef got = 0;
        if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(bytes), DT_TILE_FREE_DATA, ref, &got))) {
            dtFree(copy);
            return fail("Detour refused a tile");
        }
        if (got != ref) return fail("a tile came back in another slot");
        const dtMeshHeader* h = mesh->getTileByRef(got)->header;
        polygons += h->polyCount;
    }
    if (r.remaining() != 0) return fail("longer than its tiles");
    if (polygons != st.polygons) return fail("a wrong number of polygons");

    stats = st;
    pristine = true;
    return finish(t0);
}

// ---- public interface -----------------------------------------------------------------------

NavWorld::NavWorld() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
}
NavWorld::~NavWorld() = default;

bool NavWorld::bake(const NavGeometry& geometry, const NavSettings& settings, std::vector<std::uint8_t>* saved) {
    if (saved) saved->clear();
    return impl_->bake(geometry, settings, saved);
}
bool NavWorld::save(std::vector<std::uint8_t>& out) const {
    return impl_->save(out);
}
bool NavWorld::load(std::span<const std::uint8_t> data, std::string* error) {
    std::string why;
    bool ok = impl_->load(data, why);
    if (error) *error = why;
    return ok;
}
bool NavWorld::baked() const {
    return impl_->mesh != nullptr;
}
const NavSettings& NavWorld::settings() const {
    return impl_->settings;
}
const NavWorld::BakeStats& NavWorld::bake_stats() const {
    return impl_->stats;
}
std::uint64_t NavWorld::mesh_version() const {
    return impl_->version;
}

std::optional<Vec3> NavWorld::nearest_point(Vec3 point, float max_distance) const {
    if (!impl_->query || max_distance < 0.f) return std::nullopt;
    // Every polygon with a point within the distance overlaps the box around it, so the nearest
    // of those polygons is the answer when it is close enough.
    dtPolyRef ref = 0;
    Vec3 out = point, ext(max_distance);
    if (dtStatusFailed(impl_->query->findNearestPoly(fp(point), fp(ext), &impl_->filter, &ref, fp(out))) ||
        !ref || glm::distance(out, point) > max_distance)
        return std::nullopt;
    return out;
}

NavPathStatus NavWorld::calculate_path(Vec3 from, Vec3 to, NavPath& out) const {
    out.clear();
    dtPolyRef ref = 0;
    Vec3 start = from;
    if (!impl_->locate(from, ref, start)) return out.status;
    impl_->fill_path(impl_->plan(ref, start, to), start, out);
    return out.status;
}

NavObstacleId NavWorld::add_obstacle(Vec3 center, Vec3 half_extents, float yaw_degrees, bool enabled) {
    std::uint32_t id = impl_->next_obstacle++;
    impl_->obstacles[id] = {center, half_extents, yaw_degrees, enabled, true, 0};
    return NavObstacleId{id};
}

void NavWorld::set_obstacle_pose(NavObstacleId id, Vec3 center, Vec3 half_extents, float yaw_degrees) {
    auto it = impl_->obstacles.find(id.value);
    if (it == impl_->obstacles.end()) return;
    auto& o = it->second;
    o.center = center;
    o.half = half_extents;
    o.yaw = yaw_degrees;
    o.dirty = true;
}

void NavWorld::set_obstacle_enabled(NavObstacleId id, bool enabled) {
    auto it = impl_->obstacles.find(id.value);
    if (it == impl_->obstacles.end() || it->second.enabled == enabled) return;
    it->second.enabled = enabled;
    it->second.dirty = true;
}

bool NavWorld::obstacle_enabled(NavObstacleId id) const {
    auto it = impl_->obstacles.find(id.value);
    return it != impl_->obstacles.end() && it->second.enabled;
}

void NavWorld::remove_obstacle(NavObstacleId id) {
    auto it = impl_->obstacles.find(id.value);
    if (it == impl_->obstacles.end()) return;
    if (it->second.ref) impl_->removed_obstacles.push_back(it->second.ref);
    impl_->obstacles.erase(it);
}

void NavWorld::apply_obstacles() {
    impl_->apply_obstacles();
}

NavAgentId NavWorld::add_agent(Vec3 position, const NavAgentParams& params) {
    std::uint32_t id = impl_->next_agent++;
    Impl::Agent& a = impl_->agents[id];
    a.params = params;
    a.pos = position;
    impl_->put_in_crowd(a);
    return NavAgentId{id};
}

void NavWorld::remove_agent(NavAgentId id) {
    auto it = impl_->agents.find(id.value);
    if (it == impl_->agents.end()) return;
    impl_->take_out_of_crowd(it->second);
    impl_->agents.erase(it);
}

bool NavWorld::has_agent(NavAgentId id) const {
    return impl_->agent(id) != nullptr;
}
int NavWorld::agent_count() const {
    return static_cast<int>(impl_->agents.size());
}

const NavAgentParams& NavWorld::agent_params(NavAgentId id) const {
    static const NavAgentParams none;
    const Impl::Agent* a = impl_->agent(id);
    return a ? a->params : none;
}

void NavWorld::set_agent_params(NavAgentId id, const NavAgentParams& params) {
    Impl::Agent* a = impl_->agent(id);
    if (!a) return;
    a->params = params;
    if (a->idx >= 0) {
        dtCrowdAgentParams cp = impl_->crowd_params(params);
        impl_->crowd->updateAgentParameters(a->idx, &cp);
    }
}

void NavWorld::set_speed(NavAgentId id, float speed) {
    const Impl::Agent* a = impl_->agent(id);
    if (!a || a->params.speed == speed) return;
    NavAgentParams p = a->params;
    p.speed = speed;
    set_agent_params(id, p);
}

bool NavWorld::set_destination(NavAgentId id, Vec3 target) {
    Impl::Agent* a = impl_->agent(id);
    dtCrowdAgent* ag = impl_->crowd_agent(a);
    if (!ag) return false;
    return impl_->go_to(*a, ag, target);
}

bool NavWorld::calculate_path(NavAgentId id, Vec3 target, NavPath& out) const {
    out.clear();
    const Impl::Agent* a = impl_->agent(id);
    const dtCrowdAgent* ag = impl_->crowd_agent(a);
    if (!ag) return false;
    Vec3 start = Impl::pos_of(ag);
    impl_->fill_path(impl_->plan(ag->corridor.getFirstPoly(), start, target), start, out);
    return out.valid();
}

bool NavWorld::set_path(NavAgentId id, const NavPath& path) {
    Impl::Agent* a = impl_->agent(id);
    dtCrowdAgent* ag = impl_->crowd_agent(a);
    if (!ag) return false;
    if (!path.valid()) {
        impl_->drop_path(*a, ag);
        return false;
    }
    Impl::Route r;
    // The path's own polygons when the mesh under them is unchanged and the agent stands on
    // them; otherwise the route is walked again leg by leg through the path's corners.
    if (path.world_ == this && !path.polys_.empty() && impl_->all_valid(path.polys_)) {
        auto at = std::find(path.polys_.begin(), path.polys_.end(), ag->corridor.getFirstPoly());
        if (at != path.polys_.end()) {
            r.polys.assign(at, path.polys_.end());
            r.end = path.end();
            r.status = path.status;
        }
    }
    if (r.polys.empty()) r = impl_->route_through(ag, path);
    if (r.polys.empty()) {
        impl_->drop_path(*a, ag);
        return false;
    }
    impl_->follow(*a, ag, r, r.end);
    return true;
}

void NavWorld::reset_path(NavAgentId id) {
    Impl::Agent* a = impl_->agent(id);
    if (a) impl_->drop_path(*a, impl_->crowd_agent(a));
}

bool NavWorld::has_path(NavAgentId id) const {
    const Impl::Agent* a = impl_->agent(id);
    return a && a->has_path;
}

NavPathStatus NavWorld::path_status(NavAgentId id) const {
    const Impl::Agent* a = impl_->agent(id);
    return a && a->has_path ? a->status : NavPathStatus::Invalid;
}

Vec3 NavWorld::path_end(NavAgentId id) const {
    const Impl::Agent* a = impl_->agent(id);
    if (a && a->has_path) return a->end;
    return position(id);
}

std::vector<Vec3> NavWorld::path_corners(NavAgentId id) const {
    const Impl::Agent* a = impl_->agent(id);
    dtCrowdAgent* ag = impl_->crowd_agent(a);
    if (!ag) return {};
    std::vector<Vec3> out{Impl::pos_of(ag)};
    if (!a->has_path) return out;
    std::vector<float> verts(kMaxCorners * 3);
    std::vector<unsigned char> flags(kMaxCorners);
    std::vector<dtPolyRef> polys(kMaxCorners);
    int n = ag->corridor.findCorners(verts.data(), flags.data(), polys.data(), kMaxCorners, impl_->query,
                                     &impl_->filter);
    for (int i = 0; i < n; ++i) out.emplace_back(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
    return out;
}

float NavWorld::remaining_distance(NavAgentId id) const {
    if (!has_path(id)) return 0.f;
    auto corners = path_corners(id);
    float sum = 0.f;
    for (std::size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

Vec3 NavWorld::position(NavAgentId id) const {
    const Impl::Agent* a = impl_->agent(id);
    if (const dtCrowdAgent* ag = impl_->crowd_agent(a)) return Impl::pos_of(ag);
    return a ? a->pos : Vec3(0.f);
}

Vec3 NavWorld::velocity(NavAgentId id) const {
    const dtCrowdAgent* ag = impl_->crowd_agent(impl_->agent(id));
    return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0.f);
}

Vec3 NavWorld::desired_velocity(NavAgentId id) const {
    const dtCrowdAgent* ag = impl_->crowd_agent(impl_->agent(id));
    return ag ? Vec3(ag->dvel[0], ag->dvel[1], ag->dvel[2]) : Vec3(0.f);
}

bool NavWorld::warp(NavAgentId id, Vec3 position) {
    Impl::Agent* a = impl_->agent(id);
    if (!a) return false;
    dtPolyRef ref = 0;
    Vec3 pos = position;
    bool found = impl_->locate(position, ref, pos);
    a->pos = pos;
    a->has_path = false;
    a->status = NavPathStatus::Invalid;
    if (dtCrowdAgent* ag = impl_->crowd_agent(a)) impl_->place(ag, ref, pos);
    return found;
}

void NavWorld::set_agent_enabled(NavAgentId id, bool enabled) {
    Impl::Agent* a = impl_->agent(id);
    if (!a || a->enabled == enabled) return;
    a->enabled = enabled;
    if (enabled)
        impl_->put_in_crowd(*a);
    else
        impl_->take_out_of_crowd(*a);
}

bool NavWorld::agent_enabled(NavAgentId id) const {
    const Impl::Agent* a = impl_->agent(id);
    return a && a->enabled;
}

void NavWorld::update(float dt) {
    if (!impl_->crowd) return;
    impl_->apply_obstacles();
    bool changed = impl_->version != impl_->checked_version;
    impl_->checked_version = impl_->version;
    impl_->repair_agents(changed);
    if (dt > 0.f) impl_->crowd->update(dt, nullptr);
}

}  // namespace engine
