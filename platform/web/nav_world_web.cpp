// The browser's navigation world: the same NavWorld over Recast/Detour compiled to WebAssembly as
// a module of its own (the @recast-navigation/wasm package), driven through the small glue in
// web/js/nav_glue.js. The bookkeeping (agents, obstacles, paths, the saved mesh) is the desktop
// build's, line for line; every Detour call becomes a call into the glue, which copies numbers
// between this program's heap and the module's.
//
// What it does alike, and where it cannot:
// - `load` takes exactly the bytes the desktop build saves (the asset pack keeps the farm's
//   meshes baked at build time): the tile cache's layers and Detour's tiles go to the module one
//   by one, each into the slot it had, with the same mesh process (every polygon left after
//   carving is walkable ground). The tiles' structures hold no pointers and have the same sizes
//   on both machines (platform/nav/nav_detour_data.h, checked against Detour's headers by the
//   desktop build), so the layout value matches, and bytes of another layout are refused.
// - The module's tile cache decompresses its layers with FastLZ, where the desktop keeps them as
//   they are: each layer goes in as FastLZ's uncompressed runs, which decompress to the very
//   bytes the desktop reads, so carving rebuilds the same tiles.
// - `bake` works as on the desktop, through the module's Recast functions (heightfield,
//   rasterising, filters, convex areas, erosion, layers); only the walkable-slope marking is done
//   here, with Recast's arithmetic.
// - The module is a newer Recast/Detour than the desktop's (1.5.1 of 2021), with the same data
//   formats (mesh version 7, tile cache version 1). On the fields of the tests and on the farm the
//   two answer alike to the last bit: the same baked bytes, nearest points, paths and crowd walk
//   (tests/web/nav_pack_test.cpp compares them). Where a later library changes its arithmetic,
//   paths and the crowd's steps may come to differ in their last bits; that test allows for it.
// - The bindings cannot set an agent's corridor, nor read its polygons or find its corners, so
//   the glue reaches the corridor's fields through its address in the module's heap (their
//   places are checked against the bindings' own accessors when the first crowd is made, and a
//   module laid out otherwise is refused). `path_corners` straightens the corridor as the
//   corridor's own corner search does (the same query, the same pruning at the agent's feet).
// - The crowd is stepped in one call per `update`, which also copies every agent's position,
//   velocity, desired velocity, state and first polygon into one buffer of this program's; the
//   getters read that buffer.
#include "platform/nav/nav_world.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "platform/bytes.h"
#include "platform/log.h"
#include "platform/nav/nav_detour_data.h"
#include "platform/nav/nav_footprint.h"

// ---- the glue -------------------------------------------------------------------------------

// clang-format off
EM_JS(int, nav_js_available, (), { return Module.pasturineNav ? Module.pasturineNav.available() : 0; });
EM_JS(int, nav_js_create, (), { return Module.pasturineNav.create(); });
EM_JS(void, nav_js_destroy, (int w), { Module.pasturineNav.destroy(w); });
EM_JS(void, nav_js_release, (int w), { Module.pasturineNav.release(w); });
EM_JS(int, nav_js_init, (int w, const float* params, int nodes), { return Module.pasturineNav.init(w, params, nodes); });
EM_JS(unsigned, nav_js_add_layer, (int w, const void* data, int size, int header), {
    return Module.pasturineNav.addLayer(w, data, size, header);
});
EM_JS(unsigned, nav_js_add_tile, (int w, const void* data, int size, unsigned ref), {
    return Module.pasturineNav.addTile(w, data, size, ref);
});
EM_JS(int, nav_js_build_tiles_at, (int w, int tx, int ty), { return Module.pasturineNav.buildTilesAt(w, tx, ty); });
EM_JS(int, nav_js_mesh_tiles, (int w, void* dst), { return Module.pasturineNav.meshTiles(w, dst); });
EM_JS(unsigned, nav_js_nearest, (int w, const float* p, const float* ext, float* out), {
    return Module.pasturineNav.nearest(w, p, ext, out);
});
EM_JS(int, nav_js_find_path, (int w, unsigned from, unsigned to, const float* s, const float* e, unsigned* out, int max), {
    return Module.pasturineNav.findPath(w, from, to, s, e, out, max);
});
EM_JS(int, nav_js_closest, (int w, unsigned ref, const float* p, float* out), { return Module.pasturineNav.closest(w, ref, p, out); });
EM_JS(int, nav_js_straight, (int w, const float* s, const float* e, const unsigned* polys, int n, float* out, int max), {
    return Module.pasturineNav.straight(w, s, e, polys, n, out, max);
});
EM_JS(int, nav_js_all_valid, (int w, const unsigned* polys, int n), { return Module.pasturineNav.allValid(w, polys, n); });
EM_JS(unsigned, nav_js_add_box, (int w, const float* c, const float* h, float yaw, unsigned* out), {
    return Module.pasturineNav.addBox(w, c, h, yaw, out);
});
EM_JS(unsigned, nav_js_remove_box, (int w, unsigned ref), { return Module.pasturineNav.removeBox(w, ref); });
EM_JS(int, nav_js_cache_step, (int w), { return Module.pasturineNav.cacheStep(w); });
EM_JS(int, nav_js_crowd_init, (int w, int max_agents, float max_radius, float* buffer), {
    return Module.pasturineNav.crowdInit(w, max_agents, max_radius, buffer);
});
EM_JS(int, nav_js_agent_add, (int w, const float* pos, const float* params), { return Module.pasturineNav.agentAdd(w, pos, params); });
EM_JS(void, nav_js_agent_params, (int w, int idx, const float* params), { Module.pasturineNav.agentParams(w, idx, params); });
EM_JS(void, nav_js_agent_remove, (int w, int idx), { Module.pasturineNav.agentRemove(w, idx); });
EM_JS(void, nav_js_agent_place, (int w, int idx, unsigned ref, const float* pos), { Module.pasturineNav.agentPlace(w, idx, ref, pos); });
EM_JS(void, nav_js_agent_follow, (int w, int idx, const float* end, const unsigned* polys, int n, int partial), {
    Module.pasturineNav.agentFollow(w, idx, end, polys, n, partial);
});
EM_JS(void, nav_js_agent_drop, (int w, int idx), { Module.pasturineNav.agentDrop(w, idx); });
EM_JS(void, nav_js_agent_move_to, (int w, int idx, unsigned ref, const float* pos), { Module.pasturineNav.agentMoveTo(w, idx, ref, pos); });
EM_JS(int, nav_js_agent_path_valid, (int w, int idx), { return Module.pasturineNav.agentPathValid(w, idx); });
EM_JS(int, nav_js_agent_lost, (int w, int idx), { return Module.pasturineNav.agentLost(w, idx); });
EM_JS(int, nav_js_agent_corners, (int w, int idx, float* out, int max), { return Module.pasturineNav.agentCorners(w, idx, out, max); });
EM_JS(void, nav_js_crowd_update, (int w, float dt), { Module.pasturineNav.crowdUpdate(w, dt); });
EM_JS(int, nav_js_bake_tile, (int w, const float* cfg, const float* verts, int nv, const int* tris, const unsigned char* areas,
                              int nt, const float* marks, int nmarks, void* out, int cap), {
    return Module.pasturineNav.bakeTile(w, cfg, verts, nv, tris, areas, nt, marks, nmarks, out, cap);
});
// clang-format on

namespace engine {

namespace {

using PolyRef = std::uint32_t;

constexpr int kMaxPathPolys = 2048;  // longest planned path, in polygons
constexpr int kMaxCorners = 256;
constexpr int kQueryNodes = 8192;  // enough to search the whole farm for a partial path
constexpr int kLayersPerTile = 4;
constexpr int kMaxLayersPerTile = 32;
constexpr int kMaxRebuildSteps = 4096;
constexpr int kSlot = 12;  // numbers per crowd slot in the agents' buffer (web/js/nav_glue.js)

// Detour's status bits and the crowd's agent states.
constexpr std::uint32_t kFailure = 1u << 31;
constexpr std::uint32_t kBufferTooSmall = 1u << 4;
constexpr std::uint32_t kStateInvalid = 0;
bool failed(std::uint32_t st) {
    return (st & kFailure) != 0;
}

// Recast's area ids and the crowd's update flags.
constexpr unsigned char kNullArea = 0;
constexpr unsigned char kWalkableArea = 63;
constexpr int kAnticipateTurns = 1, kObstacleAvoidance = 2, kOptimizeVis = 8;

/// A tile cache layer's header as Detour lays it out (and saves it).
struct LayerHeader {
    std::int32_t magic, version, tx, ty, tlayer;
    float bmin[3], bmax[3];
    std::uint16_t hmin, hmax;
    std::uint8_t width, height, minx, maxx, miny, maxy;
};
static_assert(sizeof(LayerHeader) == detour_data::kTileCacheLayerHeaderSize);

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
static_assert(sizeof(MeshHeader) == detour_data::kMeshHeaderSize);
struct Poly {
    std::uint32_t first_link;
    std::uint16_t verts[detour_data::kVertsPerPolygon], neis[detour_data::kVertsPerPolygon];
    std::uint16_t flags;
    std::uint8_t vert_count, area_and_type;
};
static_assert(sizeof(Poly) == detour_data::kPolySize);
struct PolyDetail {
    std::uint32_t vert_base, tri_base;
    std::uint8_t vert_count, tri_count;
};
static_assert(sizeof(PolyDetail) == detour_data::kPolyDetailSize);
struct BVNode {
    std::uint16_t bmin[3], bmax[3];
    std::int32_t i;
};
static_assert(sizeof(BVNode) == detour_data::kBVNodeSize);
constexpr std::uint16_t kExtLink = 0x8000;
constexpr int kPolyTypeGround = 0;

float radians(float degrees) {
    return degrees * 3.14159265358979f / 180.f;
}

/// Recast's walkable-slope test: a triangle is ground where its normal is steep enough upward.
void mark_walkable(float slope, const std::vector<float>& v, const std::vector<int>& tris, std::vector<unsigned char>& areas) {
    const float threshold = std::cos(slope / 180.f * 3.14159265f);
    for (std::size_t i = 0; i * 3 + 2 < tris.size(); ++i) {
        const float* a = &v[static_cast<std::size_t>(tris[i * 3]) * 3];
        const float* b = &v[static_cast<std::size_t>(tris[i * 3 + 1]) * 3];
        const float* c = &v[static_cast<std::size_t>(tris[i * 3 + 2]) * 3];
        float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
        float d = 1.f / std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (n[1] * d > threshold) areas[i] = kWalkableArea;
    }
}

int ilog2(unsigned v) {
    int r = 0;
    while (v >>= 1) ++r;
    return r;
}
unsigned next_pow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

// ---- the world ------------------------------------------------------------------------------

struct NavWorld::Impl {
    struct Obstacle {
        Vec3 center{0.f}, half{0.5f};
        float yaw = 0.f;
        bool enabled = true;
        bool dirty = true;
        std::uint32_t ref = 0;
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
        std::vector<PolyRef> polys;
        Vec3 end{0.f};
        NavPathStatus status = NavPathStatus::Invalid;
    };
    struct CacheParams {
        float orig[3]{}, cs = 0.f, ch = 0.f;
        int width = 0, height = 0;
        float walkable_height = 0.f, walkable_radius = 0.f, walkable_climb = 0.f, max_simplification_error = 0.f;
        int max_tiles = 0, max_obstacles = 0;
    };
    struct MeshParams {
        float orig[3]{}, tile_width = 0.f, tile_height = 0.f;
        int max_tiles = 0, max_polys = 0;
    };
    struct Kept {  // a layer or a tile as baked or loaded, under its reference
        std::uint32_t ref = 0;
        std::vector<std::uint8_t> bytes;
    };

    NavWorld* self = nullptr;
    int js = 0;            // the world in the glue; made on first use (the module loads first)
    bool meshed = false;   // a mesh is set up in the module
    bool has_crowd = false;
    NavSettings settings;
    BakeStats stats;
    std::uint64_t version = 0;
    std::uint64_t checked_version = 0;
    Vec3 bmin{0.f}, bmax{0.f};
    CacheParams cache_params;
    MeshParams mesh_params;
    bool pristine = false;  // the mesh is as baked or loaded: no obstacle has been carved into it
    std::vector<Kept> kept_layers, kept_tiles;

    std::unordered_map<std::uint32_t, Obstacle> obstacles;
    std::vector<std::uint32_t> removed_obstacles;
    std::uint32_t next_obstacle = 1;
    int pending_requests = 0;
    std::unordered_map<std::uint32_t, Agent> agents;
    std::uint32_t next_agent = 1;
    std::vector<float> slots;  // the crowd's agents as the glue copies them after each change

    mutable std::vector<PolyRef> scratch = std::vector<PolyRef>(kMaxPathPolys);

    ~Impl() {
        if (js) nav_js_destroy(js);
    }

    /// The world in the glue, or 0 (with a log line) when the navigation module is not there.
    int world() {
        if (js) return js;
        if (!nav_js_available()) {
            Log::instance().warn(
                "navigation: the navigation module is not loaded (the program is linked without "
                "web/js/nav_glue.js, or the page could not load recast-navigation.wasm.js); there is no mesh");
            return 0;
        }
        return js = nav_js_create();
    }

    void release() {
        for (auto& [id, a] : agents) take_out_of_crowd(a);
        if (js) nav_js_release(js);
        meshed = false;
        has_crowd = false;
        pristine = false;
        kept_layers.clear();
        kept_tiles.clear();
        removed_obstacles.clear();
        for (auto& [id, o] : obstacles) {
            o.ref = 0;
            o.dirty = true;
        }
    }

    bool set_up() {
        const CacheParams& c = cache_params;
        const MeshParams& m = mesh_params;
        const float p[20] = {c.orig[0],
                             c.orig[1],
                             c.orig[2],
                             c.cs,
                             c.ch,
                             float(c.width),
                             float(c.height),
                             c.walkable_height,
                             c.walkable_radius,
                             c.walkable_climb,
                             c.max_simplification_error,
                             float(c.max_tiles),
                             float(c.max_obstacles),
                             m.orig[0],
                             m.orig[1],
                             m.orig[2],
                             m.tile_width,
                             m.tile_height,
                             float(m.max_tiles),
                             float(m.max_polys)};
        meshed = nav_js_init(world(), p, kQueryNodes) != 0;
        return meshed;
    }

    // ---- bake, save and load -------------------------------------------------------------
    bool bake(const NavGeometry& g, const NavSettings& s, std::vector<std::uint8_t>* saved);
    bool finish(std::chrono::steady_clock::time_point t0);
    bool save(std::vector<std::uint8_t>& out) const;
    bool load(std::span<const std::uint8_t> data, std::string& error);
    void add_layers(int tx, int ty, int count, const std::vector<std::uint8_t>& out);

    // ---- queries -------------------------------------------------------------------------
    PolyRef find_nearest(Vec3 p, Vec3 ext, Vec3& out) const {
        return nav_js_nearest(js, &p.x, &ext.x, &out.x);
    }

    bool locate(Vec3 p, PolyRef& ref, Vec3& out) const {
        ref = 0;
        if (!meshed) return false;
        Vec3 size = bmax - bmin;
        float whole = std::max({size.x, size.y, size.z}) * 2.f + glm::length(p - (bmin + bmax) * 0.5f);
        const Vec3 stages[] = {{0.5f, 2.f, 0.5f}, {2.f, 4.f, 2.f}, {10.f, 10.f, 10.f}, Vec3(whole)};
        for (const Vec3& ext : stages) {
            Vec3 pt = p;
            if ((ref = find_nearest(p, ext, pt)) != 0) {
                out = pt;
                return true;
            }
        }
        return false;
    }

    Route plan(PolyRef start_ref, Vec3 start, Vec3 target) const {
        Route r;
        PolyRef end_ref = 0;
        Vec3 end = target;
        if (!meshed || !start_ref || !locate(target, end_ref, end)) return r;
        int n = nav_js_find_path(js, start_ref, end_ref, &start.x, &end.x, scratch.data(), kMaxPathPolys);
        if (n <= 0) return r;
        bool partial = scratch[n - 1] != end_ref;
        if (partial) {
            Vec3 closest = end;
            if (nav_js_closest(js, scratch[n - 1], &end.x, &closest.x)) end = closest;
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
        Vec3 end = r.end;
        int n = nav_js_straight(js, &start.x, &end.x, r.polys.data(), static_cast<int>(r.polys.size()), verts.data(),
                                kMaxCorners);
        for (int i = 0; i < n; ++i) out.corners.emplace_back(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
        if (out.corners.empty()) out.corners = {start, r.end};
        out.polys_.assign(r.polys.begin(), r.polys.end());
        out.mesh_version_ = version;
        out.world_ = self;
    }

    bool all_valid(const std::vector<std::uint32_t>& polys) const {
        return nav_js_all_valid(js, polys.data(), static_cast<int>(polys.size())) != 0;
    }

    // ---- obstacles -----------------------------------------------------------------------
    void rebuild_tiles() {
        pending_requests = 0;
        for (int i = 0; i < kMaxRebuildSteps; ++i) {
            int st = nav_js_cache_step(js);
            if (st != 0) break;  // up to date, or failed
        }
    }

    /// Issues an obstacle request. The tile cache takes 64 requests and 64 tiles to rebuild at a
    /// time and silently drops tiles beyond that, so the changes are carved in batches of 8
    /// (an obstacle touches at most 8 tiles).
    template <class Request>
    std::uint32_t request(Request&& r) {
        if (pending_requests >= 8) rebuild_tiles();
        std::uint32_t st = r();
        if (st & kBufferTooSmall) {
            rebuild_tiles();
            st = r();
        }
        if (!failed(st)) {
            ++pending_requests;
            pristine = false;
        }
        return st;
    }

    void apply_obstacles() {
        if (!meshed) return;
        bool changed = false;
        for (std::uint32_t ref : removed_obstacles) {
            request([&] { return nav_js_remove_box(js, ref); });
            changed = true;
        }
        removed_obstacles.clear();
        for (auto& entry : obstacles) {
            // Named apart: the compiler cannot capture structured bindings in the requests.
            const std::uint32_t id = entry.first;
            Obstacle& o = entry.second;
            if (!o.dirty) continue;
            o.dirty = false;
            if (o.ref) {
                request([&] { return nav_js_remove_box(js, o.ref); });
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
            std::uint32_t ref = 0;
            std::uint32_t st = request([&] { return nav_js_add_box(js, &c.x, &h.x, radians(o.yaw), &ref); });
            if (failed(st)) {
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
    /// The agent's slot in the crowd, or -1.
    int crowd_idx(const Agent* a) const { return a && a->idx >= 0 && has_crowd ? a->idx : -1; }
    const float* slot(int idx) const { return &slots[static_cast<std::size_t>(idx) * kSlot]; }
    std::uint32_t slot_u32(int idx, int k) const {
        std::uint32_t v;
        std::memcpy(&v, slot(idx) + k, sizeof v);
        return v;
    }
    Vec3 pos_of(int idx) const { return Vec3(slot(idx)[0], slot(idx)[1], slot(idx)[2]); }
    PolyRef first_poly(int idx) const { return slot_u32(idx, 10); }
    std::uint32_t state(int idx) const { return slot_u32(idx, 9); }

    void crowd_params(const NavAgentParams& p, float out[10]) const {
        float radius = std::max(p.radius, 0.01f);
        int flags = kAnticipateTurns | kOptimizeVis;
        // No topology optimisation: paths are planned whole and the crowd must not swap the
        // route of a given path for a shorter one. Visibility shortcuts only straighten it.
        if (p.avoidance != NavAvoidance::None) flags |= kObstacleAvoidance;
        // Avoidance settings: four qualities, each in an insistent variant for important agents
        // (priority below 50: they care less about near misses, so the others give way).
        int quality = std::clamp(static_cast<int>(p.avoidance) - 1, 0, 3);
        const float v[10] = {radius,
                             std::max(p.height, 0.01f),
                             std::max(p.acceleration, 0.f),
                             std::max(p.speed, 0.f),
                             radius * 12.f,
                             radius * 30.f,
                             0.f,
                             float(flags),
                             float(quality + (p.priority < 50 ? 4 : 0)),
                             0.f};
        std::copy(v, v + 10, out);
    }

    void place(int idx, PolyRef ref, Vec3 pos) { nav_js_agent_place(js, idx, ref, &pos.x); }

    void put_in_crowd(Agent& a) {
        if (!has_crowd || a.idx >= 0 || !a.enabled) return;
        PolyRef ref = 0;
        Vec3 pos = a.pos;
        if (locate(a.pos, ref, pos)) a.pos = pos;
        float cp[10];
        crowd_params(a.params, cp);
        a.idx = nav_js_agent_add(js, &pos.x, cp);
        if (a.idx < 0) {
            a.idx = -1;
            Log::instance().warn("navigation: the crowd is full; an agent stands still");
            return;
        }
        place(a.idx, ref, pos);
        a.has_path = false;
    }

    void take_out_of_crowd(Agent& a) {
        if (a.idx < 0) return;
        if (has_crowd) {
            a.pos = pos_of(a.idx);
            nav_js_agent_remove(js, a.idx);
        }
        a.idx = -1;
        a.has_path = false;
    }

    void follow(Agent& a, int idx, const Route& r, Vec3 target) {
        Vec3 end = r.end;
        nav_js_agent_follow(js, idx, &end.x, r.polys.data(), static_cast<int>(r.polys.size()),
                            r.status == NavPathStatus::Partial);
        a.has_path = true;
        a.status = r.status;
        a.end = r.end;
        a.target = target;
    }

    void drop_path(Agent& a, int idx) {
        a.has_path = false;
        a.status = NavPathStatus::Invalid;
        if (idx >= 0) nav_js_agent_drop(js, idx);
    }

    bool go_to(Agent& a, int idx, Vec3 target) {
        Route r = plan(first_poly(idx), pos_of(idx), target);
        if (r.status == NavPathStatus::Invalid) {
            drop_path(a, idx);
            return false;
        }
        follow(a, idx, r, target);
        return true;
    }

    Route route_through(int idx, const NavPath& path) const {
        Route out;
        PolyRef ref = first_poly(idx);
        Vec3 pos = pos_of(idx);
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
            for (PolyRef p : leg.polys)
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
    /// paths that cross rebuilt tiles are planned again to the same target. Without a change
    /// only an agent off the mesh can be lost, which its state tells.
    void repair_agents(bool mesh_changed) {
        for (auto& [id, a] : agents) {
            int idx = crowd_idx(&a);
            if (idx < 0) continue;
            bool invalid = state(idx) == kStateInvalid;
            bool lost = invalid || (mesh_changed && nav_js_agent_lost(js, idx));
            if (lost) {
                PolyRef ref = 0;
                Vec3 pos = pos_of(idx);
                if (!locate(pos, ref, pos)) continue;
                if (invalid) {
                    bool had_path = a.has_path;
                    place(idx, ref, pos);
                    if (had_path) go_to(a, idx, a.target);
                    continue;
                }
                // Its tile was rebuilt (or carved away under it): it keeps its pace and goes on
                // from the nearest polygon.
                nav_js_agent_move_to(js, idx, ref, &pos.x);
                if (a.has_path) go_to(a, idx, a.target);
                continue;
            }
            if (mesh_changed && a.has_path && !nav_js_agent_path_valid(js, idx)) go_to(a, idx, a.target);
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
    areas.assign(tris.size() / 3, kNullArea);
    mark_walkable(s.max_slope, verts, tris, areas);
    int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& v : g.solids.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    for (std::size_t i = 0; i + 2 < g.solids.indices.size(); i += 3) {
        tris.insert(tris.end(), {base + g.solids.indices[i], base + g.solids.indices[i + 1],
                                 base + g.solids.indices[i + 2]});
        areas.push_back(kNullArea);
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

    const float cs = s.cell_size, ch = s.cell_height;
    const int walkable_height = static_cast<int>(std::ceil(s.agent_height / ch));
    const int walkable_climb = static_cast<int>(std::floor(s.agent_climb / ch));
    const int walkable_radius = static_cast<int>(std::ceil(s.agent_radius / cs));
    const int tile_size = std::clamp(s.tile_size, 16, 240);
    const int border_size = walkable_radius + 3;
    const int width = tile_size + border_size * 2;
    // Recast's grid size: the cells the bounds span, rounded to the nearest.
    const int gw = static_cast<int>((bmax.x - bmin.x) / cs + 0.5f), gh = static_cast<int>((bmax.z - bmin.z) / cs + 0.5f);
    const int tw = (gw + tile_size - 1) / tile_size, th = (gh + tile_size - 1) / tile_size;

    CacheParams& tcp = cache_params;
    tcp = {};
    tcp.orig[0] = bmin.x;
    tcp.orig[1] = bmin.y;
    tcp.orig[2] = bmin.z;
    tcp.cs = cs;
    tcp.ch = ch;
    tcp.width = tile_size;
    tcp.height = tile_size;
    tcp.walkable_height = s.agent_height;
    tcp.walkable_radius = s.agent_radius;
    tcp.walkable_climb = s.agent_climb;
    tcp.max_simplification_error = s.max_edge_error;
    tcp.max_tiles = tw * th * kLayersPerTile;
    tcp.max_obstacles = std::max(s.max_obstacles, 1);

    MeshParams& mp = mesh_params;
    mp = {};
    mp.orig[0] = bmin.x;
    mp.orig[1] = bmin.y;
    mp.orig[2] = bmin.z;
    mp.tile_width = tile_size * cs;
    mp.tile_height = tile_size * cs;
    int tile_bits = std::min(ilog2(next_pow2(static_cast<unsigned>(tw * th * kLayersPerTile))), 14);
    mp.max_tiles = 1 << tile_bits;
    mp.max_polys = 1 << (22 - tile_bits);
    if (!set_up()) {
        Log::instance().warn("navigation: the mesh could not be set up");
        release();
        return false;
    }

    // The blockers' footprints, cut out before the erosion so the agent radius is kept clear
    // around them. Footprints grow by half a cell so thin fences leave no gaps between cells.
    std::vector<float> marks;
    for (const NavGeometry::Box& b : g.blocking_boxes) {
        auto poly = box_footprint(b, cs * 0.5f);
        float lo = b.center.y - b.half_extents.y - s.agent_climb, hi = b.center.y + b.half_extents.y;
        marks.insert(marks.end(), {4.f, lo, hi});
        marks.insert(marks.end(), poly.begin(), poly.end());
    }
    for (const NavGeometry::Area& a : g.blocking_areas) {
        if (a.outline.size() < 3) continue;
        marks.insert(marks.end(), {float(a.outline.size()), a.min_y, a.max_y});
        for (const Vec2& p : a.outline) marks.insert(marks.end(), {p.x, a.min_y, p.y});
    }

    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * width * 3 * 8 + 4096);
    std::vector<int> tile_tris;
    std::vector<unsigned char> tile_areas;
    const float tcs = tile_size * cs, border = border_size * cs;
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            float tb[4] = {bmin.x + tx * tcs - border, bmin.z + ty * tcs - border, bmin.x + (tx + 1) * tcs + border,
                           bmin.z + (ty + 1) * tcs + border};
            tile_tris.clear();
            tile_areas.clear();
            for (std::size_t t = 0; t < tri_bounds.size(); ++t) {
                const Vec4& b = tri_bounds[t];
                if (b.z < tb[0] || b.x > tb[2] || b.w < tb[1] || b.y > tb[3]) continue;
                tile_tris.insert(tile_tris.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
                tile_areas.push_back(areas[t]);
            }
            if (tile_areas.empty()) continue;
            const float cfg[14] = {tb[0], bmin.y, tb[1], tb[2], bmax.y, tb[3], cs, ch, float(width), float(width),
                                   float(walkable_height), float(walkable_climb), float(walkable_radius),
                                   float(border_size)};
            int n = -1;
            while ((n = nav_js_bake_tile(js, cfg, verts.data(), static_cast<int>(verts.size() / 3), tile_tris.data(),
                                         tile_areas.data(), static_cast<int>(tile_areas.size()), marks.data(),
                                         static_cast<int>(marks.size()), out.data(), static_cast<int>(out.size()))) < 0)
                out.resize(out.size() * 2);
            add_layers(tx, ty, n, out);
        }
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) nav_js_build_tiles_at(js, tx, ty);

    // The built tiles, kept as the mesh's pristine state for `save`.
    std::vector<std::uint8_t> tiles(static_cast<std::size_t>(nav_js_mesh_tiles(js, nullptr)));
    stats.polygons = nav_js_mesh_tiles(js, tiles.data());
    for (std::size_t at = 0; at + 8 <= tiles.size();) {
        Kept k;
        std::uint32_t size;
        std::memcpy(&k.ref, &tiles[at], 4);
        std::memcpy(&size, &tiles[at + 4], 4);
        k.bytes.assign(tiles.begin() + static_cast<std::ptrdiff_t>(at + 8),
                       tiles.begin() + static_cast<std::ptrdiff_t>(at + 8 + size));
        kept_tiles.push_back(std::move(k));
        at += 8 + ((size + 3) & ~3u);
    }
    stats.tiles_x = tw;
    stats.tiles_z = th;
    pristine = true;
    if (saved) save(*saved);
    return finish(t0);
}

/// The layers the glue made for a tile (16 numbers of header figures, then the three grids),
/// as the desktop's bake lays them out: Detour's header, then the grids as they are.
void NavWorld::Impl::add_layers(int tx, int ty, int count, const std::vector<std::uint8_t>& out) {
    std::size_t at = 0;
    for (int i = 0; i < std::min(count, kMaxLayersPerTile); ++i) {
        float f[16];
        std::memcpy(f, &out[at], sizeof f);
        LayerHeader h{};
        h.magic = static_cast<std::int32_t>(detour_data::kTileCacheMagic);
        h.version = static_cast<std::int32_t>(detour_data::kTileCacheVersion);
        h.tx = tx;
        h.ty = ty;
        h.tlayer = i;
        for (int k = 0; k < 3; ++k) {
            h.bmin[k] = f[k];
            h.bmax[k] = f[3 + k];
        }
        h.bmin[1] -= settings.cell_height * 0.5f;
        h.bmax[1] -= settings.cell_height * 0.5f;
        h.width = static_cast<std::uint8_t>(f[6]);
        h.height = static_cast<std::uint8_t>(f[7]);
        h.minx = static_cast<std::uint8_t>(f[8]);
        h.maxx = static_cast<std::uint8_t>(f[9]);
        h.miny = static_cast<std::uint8_t>(f[10]);
        h.maxy = static_cast<std::uint8_t>(f[11]);
        h.hmin = static_cast<std::uint16_t>(f[12]);
        h.hmax = static_cast<std::uint16_t>(f[13]);
        const std::size_t cells = static_cast<std::size_t>(h.width) * h.height;
        Kept k;
        k.bytes.resize(sizeof h + cells * 3);
        std::memcpy(k.bytes.data(), &h, sizeof h);
        std::memcpy(k.bytes.data() + sizeof h, &out[at + 64], cells * 3);
        at += 64 + ((cells * 3 + 3) & ~std::size_t{3});
        k.ref = nav_js_add_layer(js, k.bytes.data(), static_cast<int>(k.bytes.size()), sizeof h);
        if (!k.ref) continue;
        ++stats.layers;
        kept_layers.push_back(std::move(k));
    }
}

bool NavWorld::Impl::finish(std::chrono::steady_clock::time_point t0) {
    slots.assign(static_cast<std::size_t>(std::max(settings.max_agents, 1)) * kSlot, 0.f);
    has_crowd = nav_js_crowd_init(js, std::max(settings.max_agents, 1), settings.max_agent_radius, slots.data()) != 0;
    if (!has_crowd) {
        Log::instance().warn("navigation: the crowd could not be set up");
        release();
        return false;
    }
    ++version;
    for (auto& [id, a] : agents) put_in_crowd(a);
    apply_obstacles();
    checked_version = version;
    stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return stats.polygons > 0;
}

// ---- the saved mesh -------------------------------------------------------------------------
//
// The desktop build's format exactly (platform/nav/nav_world.cpp): a header (magic, format,
// layout, payload size, payload digest), then the settings, the bounds, the bake's figures, the
// tile cache's and the mesh's parameters, the tile cache's layers and Detour's tiles, each with
// the reference it had.

namespace {

constexpr std::uint32_t kSavedMagic = 0x4D564E50;  // "PNVM"
constexpr int kMaxSavedTiles = 1 << 16;

/// The shapes of the structures the tiles are made of, as the module has them (the desktop
/// build makes the same value from Detour's headers).
std::uint64_t saved_layout() {
    using namespace detour_data;
    ByteWriter d;
    const std::uint32_t probe = 0x01020304;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    d.u32(first);
    for (std::size_t size : {kMeshHeaderSize, kPolySize, kLinkSize, kPolyDetailSize, kBVNodeSize,
                             kOffMeshConnectionSize, kTileCacheLayerHeaderSize, kPolyRefSize, sizeof(float)})
        d.u64(size);
    d.u32(kNavMeshMagic);
    d.u32(kNavMeshVersion);
    d.u32(kTileCacheMagic);
    d.u32(kTileCacheVersion);
    d.u32(static_cast<std::uint32_t>(kVertsPerPolygon));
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

const char* check_layer(const std::uint8_t* data, std::size_t size, int tiles_x, int tiles_z) {
    LayerHeader h;
    const std::int64_t header_size = align4(sizeof h);
    if (static_cast<std::int64_t>(size) < header_size) return "a layer is cut short";
    std::memcpy(&h, data, sizeof h);
    if (static_cast<std::uint32_t>(h.magic) != detour_data::kTileCacheMagic ||
        static_cast<std::uint32_t>(h.version) != detour_data::kTileCacheVersion)
        return "a layer has a wrong magic or version";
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

const char* check_tile(const std::uint8_t* data, std::size_t size, int max_polys) {
    using namespace detour_data;
    MeshHeader h;
    if (size < sizeof h) return "a tile is cut short";
    std::memcpy(&h, data, sizeof h);
    if (static_cast<std::uint32_t>(h.magic) != kNavMeshMagic || static_cast<std::uint32_t>(h.version) != kNavMeshVersion)
        return "a tile has a wrong magic or version";
    if (h.poly_count <= 0 || h.poly_count > max_polys || h.vert_count < 3 || h.max_link_count < 0 ||
        h.detail_mesh_count != h.poly_count || h.detail_vert_count < 0 || h.detail_tri_count < 0 ||
        h.bv_node_count < 0 || h.off_mesh_con_count != 0 || h.off_mesh_base != h.poly_count)
        return "a tile has wrong counts";
    if (!finite({h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2], h.bv_quant_factor}) ||
        h.bv_quant_factor <= 0.f)
        return "a tile has a wrong box";
    for (int k = 0; k < 3; ++k)
        if (h.bmax[k] < h.bmin[k] || (h.bmax[k] - h.bmin[k]) * h.bv_quant_factor >= 65535.f)
            return "a tile has a wrong box";
    const std::int64_t header_size = align4(kMeshHeaderSize);
    const std::int64_t verts = align4(std::int64_t{12} * h.vert_count);
    const std::int64_t polys = align4(static_cast<std::int64_t>(kPolySize) * h.poly_count);
    const std::int64_t links = align4(static_cast<std::int64_t>(kLinkSize) * h.max_link_count);
    const std::int64_t details = align4(static_cast<std::int64_t>(kPolyDetailSize) * h.detail_mesh_count);
    const std::int64_t detail_verts = align4(std::int64_t{12} * h.detail_vert_count);
    const std::int64_t detail_tris = align4(std::int64_t{4} * h.detail_tri_count);
    const std::int64_t nodes = align4(static_cast<std::int64_t>(kBVNodeSize) * h.bv_node_count);
    if (static_cast<std::int64_t>(size) !=
        header_size + verts + polys + links + details + detail_verts + detail_tris + nodes)
        return "a tile has a wrong size";
    const std::uint8_t* at = data + header_size + verts;
    for (int i = 0; i < h.poly_count; ++i) {
        Poly p;
        std::memcpy(&p, at + i * sizeof(Poly), sizeof p);
        if (p.vert_count < 3 || p.vert_count > kVertsPerPolygon || (p.area_and_type >> 6) != kPolyTypeGround)
            return "a tile has a wrong polygon";
        for (int k = 0; k < p.vert_count; ++k) {
            if (p.verts[k] >= h.vert_count) return "a tile's polygon has a vertex outside it";
            if (p.neis[k] && !(p.neis[k] & kExtLink) && p.neis[k] - 1 >= h.poly_count)
                return "a tile's polygon has a neighbour outside it";
        }
        PolyDetail pd;
        std::memcpy(&pd, data + header_size + verts + polys + links + i * sizeof(PolyDetail), sizeof pd);
        if (static_cast<std::int64_t>(pd.vert_base) + pd.vert_count > h.detail_vert_count ||
            static_cast<std::int64_t>(pd.tri_base) + pd.tri_count > h.detail_tri_count)
            return "a tile's detail mesh lies outside it";
        const std::uint8_t* tris = data + header_size + verts + polys + links + details + detail_verts;
        for (int t = 0; t < pd.tri_count; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[(pd.tri_base + static_cast<std::size_t>(t)) * 4 + k] >= p.vert_count + pd.vert_count)
                    return "a tile's detail triangle has a vertex outside it";
    }
    const std::uint8_t* tree = data + header_size + verts + polys + links + details + detail_verts + detail_tris;
    for (int i = 0; i < h.bv_node_count; ++i) {
        BVNode n;
        std::memcpy(&n, tree + i * sizeof(BVNode), sizeof n);
        if (n.i >= h.poly_count || (n.i < 0 && static_cast<std::int64_t>(i) - n.i > h.bv_node_count))
            return "a tile's search tree points outside it";
    }
    return nullptr;
}

}  // namespace

bool NavWorld::Impl::save(std::vector<std::uint8_t>& bytes) const {
    bytes.clear();
    if (!meshed || !pristine) return false;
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
    const CacheParams& c = cache_params;
    for (float f : {c.orig[0], c.orig[1], c.orig[2], c.cs, c.ch}) w.f32(f);
    w.i32(c.width);
    w.i32(c.height);
    for (float f : {c.walkable_height, c.walkable_radius, c.walkable_climb, c.max_simplification_error}) w.f32(f);
    w.i32(c.max_tiles);
    w.i32(c.max_obstacles);
    const MeshParams& m = mesh_params;
    for (float f : {m.orig[0], m.orig[1], m.orig[2], m.tile_width, m.tile_height}) w.f32(f);
    w.i32(m.max_tiles);
    w.i32(m.max_polys);
    // In the order of their slots, which is the order they were added in.
    for (const std::vector<Kept>* list : {&kept_layers, &kept_tiles}) {
        w.u32(static_cast<std::uint32_t>(list->size()));
        for (const Kept& k : *list) {
            w.u32(k.ref);
            w.u32(static_cast<std::uint32_t>(k.bytes.size()));
            w.raw(k.bytes.data(), k.bytes.size());
        }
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
    CacheParams c;
    for (float* f : {&c.orig[0], &c.orig[1], &c.orig[2], &c.cs, &c.ch}) *f = r.f32();
    c.width = r.i32();
    c.height = r.i32();
    for (float* f : {&c.walkable_height, &c.walkable_radius, &c.walkable_climb, &c.max_simplification_error}) *f = r.f32();
    c.max_tiles = r.i32();
    c.max_obstacles = r.i32();
    MeshParams m;
    for (float* f : {&m.orig[0], &m.orig[1], &m.orig[2], &m.tile_width, &m.tile_height}) *f = r.f32();
    m.max_tiles = r.i32();
    m.max_polys = r.i32();
    if (r.failed()) return fail("cut short");
    // Figures no bake makes would have Detour allocate without bound or index past its tables.
    if (!finite({s.cell_size, s.cell_height, s.agent_radius, s.agent_height, s.agent_climb, s.max_agent_radius,
                 lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, c.orig[0], c.orig[1], c.orig[2], c.cs, c.ch, m.orig[0],
                 m.orig[1], m.orig[2], m.tile_width, m.tile_height}) ||
        s.cell_size <= 0.f || s.cell_height <= 0.f || s.max_agent_radius <= 0.f || s.max_agents < 1 ||
        s.max_agents > kMaxSavedTiles || s.max_obstacles < 1 || s.max_obstacles > kMaxSavedTiles ||
        st.tiles_x < 1 || st.tiles_z < 1 || st.tiles_x > 1024 || st.tiles_z > 1024 || c.width < 1 ||
        c.width > 255 || c.height < 1 || c.height > 255 || c.max_tiles < 1 || c.max_tiles > kMaxSavedTiles ||
        c.max_obstacles < 1 || c.max_obstacles > kMaxSavedTiles || m.max_tiles < 1 || m.max_tiles > (1 << 14) ||
        (m.max_tiles & (m.max_tiles - 1)) != 0 || m.max_polys < 1 ||
        static_cast<std::int64_t>(m.max_tiles) * m.max_polys > (1 << 22) || m.tile_width <= 0.f ||
        m.tile_height <= 0.f)
        return fail("its figures are out of range");

    settings = s;
    bmin = lo;
    bmax = hi;
    cache_params = c;
    mesh_params = m;
    if (!set_up()) return fail("the mesh could not be set up");

    const std::uint32_t layers = r.u32();
    if (r.failed() || layers != static_cast<std::uint32_t>(st.layers) || layers > static_cast<std::uint32_t>(c.max_tiles))
        return fail("a wrong number of layers");
    for (std::uint32_t i = 0; i < layers; ++i) {
        const std::uint32_t ref = r.u32(), bytes = r.u32();
        const unsigned char* at = r.take(bytes);
        if (!at) return fail("cut short");
        if (const char* why = check_layer(at, bytes, st.tiles_x, st.tiles_z)) return fail(why);
        std::uint32_t got = nav_js_add_layer(js, at, static_cast<int>(bytes), static_cast<int>(sizeof(LayerHeader)));
        if (!got) return fail("the tile cache refused a layer");
        if (got != ref) return fail("a layer came back in another slot");
        kept_layers.push_back({ref, std::vector<std::uint8_t>(at, at + bytes)});
    }

    const std::uint32_t tiles = r.u32();
    if (r.failed() || tiles > static_cast<std::uint32_t>(m.max_tiles)) return fail("a wrong number of tiles");
    int polygons = 0;
    for (std::uint32_t i = 0; i < tiles; ++i) {
        const std::uint32_t ref = r.u32(), bytes = r.u32();
        const unsigned char* at = r.take(bytes);
        if (!at) return fail("cut short");
        if (const char* why = check_tile(at, bytes, m.max_polys)) return fail(why);
        std::uint32_t got = nav_js_add_tile(js, at, static_cast<int>(bytes), ref);
        if (!got) return fail("Detour refused a tile");
        if (got != ref) return fail("a tile came back in another slot");
        MeshHeader h;
        std::memcpy(&h, at, sizeof h);
        polygons += h.poly_count;
        kept_tiles.push_back({ref, std::vector<std::uint8_t>(at, at + bytes)});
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
    if (!impl_->world()) {
        impl_->release();
        return false;
    }
    return impl_->bake(geometry, settings, saved);
}
bool NavWorld::save(std::vector<std::uint8_t>& out) const {
    return impl_->save(out);
}
bool NavWorld::load(std::span<const std::uint8_t> data, std::string* error) {
    std::string why;
    bool ok = false;
    if (impl_->world())
        ok = impl_->load(data, why);
    else {
        impl_->release();
        why = "the navigation module is not loaded";
    }
    if (error) *error = why;
    return ok;
}
bool NavWorld::baked() const {
    return impl_->meshed;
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
    if (!impl_->meshed || max_distance < 0.f) return std::nullopt;
    // Every polygon with a point within the distance overlaps the box around it, so the nearest
    // of those polygons is the answer when it is close enough.
    Vec3 out = point, ext(max_distance);
    if (!impl_->find_nearest(point, ext, out) || glm::distance(out, point) > max_distance) return std::nullopt;
    return out;
}

NavPathStatus NavWorld::calculate_path(Vec3 from, Vec3 to, NavPath& out) const {
    out.clear();
    PolyRef ref = 0;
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
    if (int idx = impl_->crowd_idx(a); idx >= 0) {
        float cp[10];
        impl_->crowd_params(params, cp);
        nav_js_agent_params(impl_->js, idx, cp);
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
    int idx = impl_->crowd_idx(a);
    if (idx < 0) return false;
    return impl_->go_to(*a, idx, target);
}

bool NavWorld::calculate_path(NavAgentId id, Vec3 target, NavPath& out) const {
    out.clear();
    const Impl::Agent* a = impl_->agent(id);
    int idx = impl_->crowd_idx(a);
    if (idx < 0) return false;
    Vec3 start = impl_->pos_of(idx);
    impl_->fill_path(impl_->plan(impl_->first_poly(idx), start, target), start, out);
    return out.valid();
}

bool NavWorld::set_path(NavAgentId id, const NavPath& path) {
    Impl::Agent* a = impl_->agent(id);
    int idx = impl_->crowd_idx(a);
    if (idx < 0) return false;
    if (!path.valid()) {
        impl_->drop_path(*a, idx);
        return false;
    }
    Impl::Route r;
    // The path's own polygons when the mesh under them is unchanged and the agent stands on
    // them; otherwise the route is walked again leg by leg through the path's corners.
    if (path.world_ == this && !path.polys_.empty() && impl_->all_valid(path.polys_)) {
        auto at = std::find(path.polys_.begin(), path.polys_.end(), impl_->first_poly(idx));
        if (at != path.polys_.end()) {
            r.polys.assign(at, path.polys_.end());
            r.end = path.end();
            r.status = path.status;
        }
    }
    if (r.polys.empty()) r = impl_->route_through(idx, path);
    if (r.polys.empty()) {
        impl_->drop_path(*a, idx);
        return false;
    }
    impl_->follow(*a, idx, r, r.end);
    return true;
}

void NavWorld::reset_path(NavAgentId id) {
    Impl::Agent* a = impl_->agent(id);
    if (a) impl_->drop_path(*a, impl_->crowd_idx(a));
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
    int idx = impl_->crowd_idx(a);
    if (idx < 0) return {};
    std::vector<Vec3> out{impl_->pos_of(idx)};
    if (!a->has_path) return out;
    std::vector<float> verts(kMaxCorners * 3);
    int n = nav_js_agent_corners(impl_->js, idx, verts.data(), kMaxCorners);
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
    if (int idx = impl_->crowd_idx(a); idx >= 0) return impl_->pos_of(idx);
    return a ? a->pos : Vec3(0.f);
}

Vec3 NavWorld::velocity(NavAgentId id) const {
    int idx = impl_->crowd_idx(impl_->agent(id));
    if (idx < 0) return Vec3(0.f);
    const float* s = impl_->slot(idx);
    return Vec3(s[3], s[4], s[5]);
}

Vec3 NavWorld::desired_velocity(NavAgentId id) const {
    int idx = impl_->crowd_idx(impl_->agent(id));
    if (idx < 0) return Vec3(0.f);
    const float* s = impl_->slot(idx);
    return Vec3(s[6], s[7], s[8]);
}

bool NavWorld::warp(NavAgentId id, Vec3 position) {
    Impl::Agent* a = impl_->agent(id);
    if (!a) return false;
    PolyRef ref = 0;
    Vec3 pos = position;
    bool found = impl_->locate(position, ref, pos);
    a->pos = pos;
    a->has_path = false;
    a->status = NavPathStatus::Invalid;
    if (int idx = impl_->crowd_idx(a); idx >= 0) impl_->place(idx, ref, pos);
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
    if (!impl_->has_crowd) return;
    impl_->apply_obstacles();
    bool changed = impl_->version != impl_->checked_version;
    impl_->checked_version = impl_->version;
    impl_->repair_agents(changed);
    if (dt > 0.f) nav_js_crowd_update(impl_->js, dt);
}

}  // namespace engine
