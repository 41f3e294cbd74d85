// NavWorld's own code, the same in every build: the obstacle and agent tables, the bake's input
// and its tiling, path planning and repair, the path handed to and taken from the game, and the
// saved mesh. Whatever touches Recast/Detour goes through the build's NavBackend
// (platform/nav/nav_backend.h): Detour itself on the desktop (platform/nav/nav_world.cpp), the
// browser's navigation module there (platform/web/nav_world_web.cpp). So both builds make the
// same decisions, and a change of them is made once.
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
#include "platform/nav/nav_backend.h"
#include "platform/nav/nav_detour_data.h"
#include "platform/nav/nav_footprint.h"
#include "platform/nav/nav_world.h"

namespace engine {

using namespace nav;

namespace {

// Standing agents: within this of its path's end an agent has arrived (as the herd counts it)
// and stands; pushed farther than the second off it, it walks back with full steering. The
// margin covers how far two agents close in during one step, with room to spare.
constexpr float kRestReach = 0.1f, kWakeReach = 0.3f, kTouchMargin = 0.25f;
// How far ahead the crowd's avoidance looks, in seconds (Detour's setting, left as it is).
constexpr float kHorizon = 2.5f;

float radians(float degrees) {
    return degrees * 3.14159265358979f / 180.f;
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
        bool resting = false;  // it stands: its crowd slot carries the standing settings (when lean)
    };
    struct Route {
        std::vector<PolyRef> polys;
        Vec3 end{0.f};
        NavPathStatus status = NavPathStatus::Invalid;
    };

    NavWorld* self = nullptr;
    std::unique_ptr<NavBackend> be = make_nav_backend();
    NavSettings settings;
    BakeStats stats;
    std::uint64_t version = 0;
    std::uint64_t checked_version = 0;
    Vec3 bmin{0.f}, bmax{0.f};
    CacheParams cache_params;
    MeshParams mesh_params;
    bool pristine = false;  // the mesh is as baked or loaded: no obstacle has been carved into it

    std::unordered_map<std::uint32_t, Obstacle> obstacles;
    std::vector<std::uint32_t> removed_obstacles;
    std::uint32_t next_obstacle = 1;
    int pending_requests = 0;
    std::unordered_map<std::uint32_t, Agent> agents;
    std::uint32_t next_agent = 1;
    bool lean = true;  // the crowd does only what the herd needs (see make_lean)

    mutable std::vector<PolyRef> scratch = std::vector<PolyRef>(kMaxPathPolys);

    void release() {
        for (auto& [id, a] : agents) take_out_of_crowd(a);
        be->release();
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

    // ---- queries -------------------------------------------------------------------------
    /// The mesh polygon and point nearest to `p`, searched in widening boxes.
    bool locate(Vec3 p, PolyRef& ref, Vec3& out) const {
        ref = 0;
        if (!be->meshed()) return false;
        Vec3 size = bmax - bmin;
        float whole = std::max({size.x, size.y, size.z}) * 2.f + glm::length(p - (bmin + bmax) * 0.5f);
        const Vec3 stages[] = {{0.5f, 2.f, 0.5f}, {2.f, 4.f, 2.f}, {10.f, 10.f, 10.f}, Vec3(whole)};
        for (const Vec3& ext : stages) {
            Vec3 pt = p;
            if ((ref = be->nearest(p, ext, pt)) != 0) {
                out = pt;
                return true;
            }
        }
        return false;
    }

    /// Plans from a polygon and point to `target` (clamped to the mesh).
    Route plan(PolyRef start_ref, Vec3 start, Vec3 target) const {
        Route r;
        PolyRef end_ref = 0;
        Vec3 end = target;
        if (!be->meshed() || !start_ref || !locate(target, end_ref, end)) return r;
        int n = be->find_path(start_ref, end_ref, start, end, scratch.data(), kMaxPathPolys);
        if (n <= 0) return r;
        bool partial = scratch[n - 1] != end_ref;
        if (partial) {
            Vec3 closest = end;
            if (be->closest_point(scratch[n - 1], end, closest)) end = closest;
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
        int n = be->straight_path(start, r.end, r.polys.data(), static_cast<int>(r.polys.size()),
                                  verts.data(), kMaxCorners);
        for (int i = 0; i < n; ++i)
            out.corners.emplace_back(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
        if (out.corners.empty()) out.corners = {start, r.end};
        out.polys_.assign(r.polys.begin(), r.polys.end());
        out.mesh_version_ = version;
        out.world_ = self;
    }

    // ---- obstacles -----------------------------------------------------------------------
    void rebuild_tiles() {
        pending_requests = 0;
        for (int i = 0; i < kMaxRebuildSteps; ++i)
            if (be->cache_step()) break;
    }

    /// Issues an obstacle request. The tile cache takes 64 requests and 64 tiles to rebuild at a
    /// time and silently drops tiles beyond that, so the changes are carved in batches of 8
    /// (an obstacle touches at most 8 tiles).
    template <class Request>
    std::uint32_t request(Request&& r) {
        if (pending_requests >= 8) rebuild_tiles();
        std::uint32_t st = r();
        if (st & kStatusBufferTooSmall) {
            rebuild_tiles();
            st = r();
        }
        if (!status_failed(st)) {
            ++pending_requests;
            pristine = false;
        }
        return st;
    }

    void apply_obstacles() {
        if (!be->meshed()) return;
        bool changed = false;
        for (std::uint32_t ref : removed_obstacles) {
            request([&] { return be->remove_box(ref); });
            changed = true;
        }
        removed_obstacles.clear();
        for (auto& entry : obstacles) {
            // Named apart: the browser's compiler cannot capture structured bindings in lambdas.
            const std::uint32_t id = entry.first;
            Obstacle& o = entry.second;
            if (!o.dirty) continue;
            o.dirty = false;
            if (o.ref) {
                request([&] { return be->remove_box(o.ref); });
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
            std::uint32_t st = request([&] { return be->add_box(c, h, radians(o.yaw), ref); });
            if (status_failed(st)) {
                char status[16];
                std::snprintf(status, sizeof status, "%#x", static_cast<unsigned>(st));
                Log::instance().warn("navigation: obstacle " + std::to_string(id) +
                                     " could not be carved (status " + status + ")");
            } else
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
    int crowd_idx(const Agent* a) const { return a && a->idx >= 0 && be->has_crowd() ? a->idx : -1; }

    CrowdParams crowd_params(const Agent& a) const {
        const NavAgentParams& p = a.params;
        CrowdParams c;
        c.radius = std::max(p.radius, 0.01f);
        c.height = std::max(p.height, 0.01f);
        c.max_acceleration = std::max(p.acceleration, 0.f);
        c.max_speed = std::max(p.speed, 0.f);
        c.collision_query_range = c.radius * 12.f;
        c.path_optimization_range = c.radius * 30.f;
        c.separation_weight = 0.f;
        // No topology optimisation: paths are planned whole and the crowd must not swap the
        // route of a given path for a shorter one. Visibility shortcuts only straighten it.
        c.update_flags = kCrowdAnticipateTurns | kCrowdOptimizeVis;
        if (p.avoidance != NavAvoidance::None) c.update_flags |= kCrowdObstacleAvoidance;
        // Avoidance settings: four qualities, each in an insistent variant for important agents
        // (priority below 50: they care less about near misses, so the others give way).
        int quality = std::clamp(static_cast<int>(p.avoidance) - 1, 0, 3);
        c.obstacle_avoidance_type = quality + (p.priority < 50 ? 4 : 0);
        c.query_filter_type = 0;
        if (lean) make_lean(c, a.resting);
        return c;
    }

    /// The crowd's work cut to what the agent needs. A walking agent looks for neighbours only
    /// as far as it could itself go within the avoidance's time horizon (but never farther than
    /// at full settings); one that comes towards it from beyond looks just as far itself. A
    /// standing agent has nothing to steer around: its avoidance would only confirm that it
    /// stands. It still looks for neighbours, but only as far as any of them could touch it
    /// within a step, so the others bump into it and it gives way exactly as before.
    void make_lean(CrowdParams& c, bool resting) const {
        const float touch = c.radius + std::max(settings.max_agent_radius, 0.01f);
        if (resting) {
            c.update_flags &= ~kCrowdObstacleAvoidance;
            c.collision_query_range = touch + kTouchMargin;
        } else {
            c.collision_query_range = std::min(c.collision_query_range, touch + c.max_speed * kHorizon);
        }
    }

    /// Gives the agent's crowd slot the standing or the walking settings.
    void set_resting(Agent& a, bool resting) {
        if (a.resting == resting) return;
        a.resting = resting;
        int idx = crowd_idx(&a);
        if (idx >= 0 && lean) be->agent_params(idx, crowd_params(a));
    }

    /// Before each crowd step: an agent without a path, or at its path's end, stands and costs
    /// the crowd little; one that gets a way, or is pushed off its end, walks again.
    void settle_agents() {
        for (auto& entry : agents) {
            Agent& a = entry.second;
            int idx = crowd_idx(&a);
            if (idx < 0) continue;
            set_resting(a, standing(a, idx));
        }
    }

    bool standing(const Agent& a, int idx) const {
        if (!a.has_path) return true;
        Vec3 off = be->agent_position(idx) - a.end;
        float reach = a.resting ? kWakeReach : kRestReach;
        return off.x * off.x + off.z * off.z < reach * reach;
    }

    void put_in_crowd(Agent& a) {
        if (!be->has_crowd() || a.idx >= 0 || !a.enabled) return;
        PolyRef ref = 0;
        Vec3 pos = a.pos;
        if (locate(a.pos, ref, pos)) a.pos = pos;
        a.resting = false;
        a.idx = be->agent_add(pos, crowd_params(a));
        if (a.idx < 0) {
            a.idx = -1;
            Log::instance().warn("navigation: the crowd is full; an agent stands still");
            return;
        }
        be->agent_place(a.idx, ref, pos);
        a.has_path = false;
    }

    void take_out_of_crowd(Agent& a) {
        if (a.idx < 0) return;
        if (be->has_crowd()) {
            a.pos = be->agent_position(a.idx);
            be->agent_remove(a.idx);
        }
        a.idx = -1;
        a.has_path = false;
        a.resting = false;
    }

    /// Hands a planned route to the crowd agent: from now on it follows exactly these polygons.
    void follow(Agent& a, int idx, const Route& r, Vec3 target) {
        set_resting(a, false);
        be->agent_follow(idx, r.end, r.polys, r.status == NavPathStatus::Partial);
        a.has_path = true;
        a.status = r.status;
        a.end = r.end;
        a.target = target;
    }

    void drop_path(Agent& a, int idx) {
        a.has_path = false;
        a.status = NavPathStatus::Invalid;
        if (idx >= 0) be->agent_drop(idx);
    }

    /// Plans the agent to `target` and follows the result; a failure leaves it standing.
    bool go_to(Agent& a, int idx, Vec3 target) {
        Route r = plan(be->agent_first_poly(idx), be->agent_position(idx), target);
        if (r.status == NavPathStatus::Invalid) {
            drop_path(a, idx);
            return false;
        }
        follow(a, idx, r, target);
        return true;
    }

    /// Rebuilds a route through a given path's corners, one leg at a time, from the agent.
    Route route_through(int idx, const NavPath& path) const {
        Route out;
        PolyRef ref = be->agent_first_poly(idx);
        Vec3 pos = be->agent_position(idx);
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
    /// paths that cross rebuilt tiles are planned again to the same target.
    void repair_agents(bool mesh_changed) {
        for (auto& [id, a] : agents) {
            int idx = crowd_idx(&a);
            if (idx < 0) continue;
            bool invalid = be->agent_invalid(idx);
            bool lost = invalid || be->agent_off_mesh(idx, mesh_changed);
            if (lost) {
                PolyRef ref = 0;
                Vec3 pos = be->agent_position(idx);
                if (!locate(pos, ref, pos)) continue;
                if (invalid) {
                    bool had_path = a.has_path;
                    be->agent_place(idx, ref, pos);
                    if (had_path) go_to(a, idx, a.target);
                    continue;
                }
                // Its tile was rebuilt (or carved away under it): it keeps its pace and goes on
                // from the nearest polygon.
                be->agent_move_to(idx, ref, pos);
                if (a.has_path) go_to(a, idx, a.target);
                continue;
            }
            if (mesh_changed && a.has_path && !be->agent_path_valid(idx)) go_to(a, idx, a.target);
        }
    }
};

bool NavWorld::Impl::bake(const NavGeometry& g, const NavSettings& s, std::vector<std::uint8_t>* saved) {
    auto t0 = std::chrono::steady_clock::now();
    release();
    settings = s;
    stats = {};

    // One triangle soup: the ground, walkable where it is not too steep, then the solids.
    BakeSoup soup;
    std::vector<float>& verts = soup.verts;
    std::vector<int>& tris = soup.tris;
    std::vector<unsigned char>& areas = soup.areas;
    for (const Vec3& v : g.ground.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    for (std::size_t i = 0; i + 2 < g.ground.indices.size(); i += 3) {
        int a = g.ground.indices[i], b = g.ground.indices[i + 1], c = g.ground.indices[i + 2];
        const auto& gv = g.ground.vertices;
        // Recast takes a triangle's normal from its winding; ground always faces up.
        if (glm::cross(gv[b] - gv[a], gv[c] - gv[a]).y < 0.f) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    areas.assign(tris.size() / 3, 0);  // Recast's null area
    be->mark_walkable(s.max_slope, soup);
    int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& v : g.solids.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    for (std::size_t i = 0; i + 2 < g.solids.indices.size(); i += 3) {
        tris.insert(tris.end(), {base + g.solids.indices[i], base + g.solids.indices[i + 1],
                                 base + g.solids.indices[i + 2]});
        areas.push_back(0);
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

    BakePlan plan;
    const float cs = plan.cs = s.cell_size, ch = plan.ch = s.cell_height;
    plan.walkable_height = static_cast<int>(std::ceil(s.agent_height / ch));
    plan.walkable_climb = static_cast<int>(std::floor(s.agent_climb / ch));
    plan.walkable_radius = static_cast<int>(std::ceil(s.agent_radius / cs));
    const int tile_size = plan.tile_size = std::clamp(s.tile_size, 16, 240);
    const int border_size = plan.border_size = plan.walkable_radius + 3;
    plan.width = tile_size + border_size * 2;
    plan.bmin = bmin;
    plan.bmax = bmax;
    // Recast's grid size: the cells the bounds span, rounded to the nearest.
    const int gw = static_cast<int>((bmax.x - bmin.x) / cs + 0.5f),
              gh = static_cast<int>((bmax.z - bmin.z) / cs + 0.5f);
    const int tw = plan.tiles_x = (gw + tile_size - 1) / tile_size,
              th = plan.tiles_z = (gh + tile_size - 1) / tile_size;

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
    if (const char* part = be->set_up(tcp, mp)) {
        Log::instance().warn(std::string("navigation: ") + part + " could not be set up");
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

    // Each tile takes the triangles that overlap it with its border.
    std::vector<int> tile_tris;
    std::vector<unsigned char> tile_areas;
    const float tcs = tile_size * cs, border = border_size * cs;
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            const float tb[4] = {bmin.x + tx * tcs - border, bmin.z + ty * tcs - border,
                                 bmin.x + (tx + 1) * tcs + border, bmin.z + (ty + 1) * tcs + border};
            tile_tris.clear();
            tile_areas.clear();
            for (std::size_t t = 0; t < tri_bounds.size(); ++t) {
                const Vec4& b = tri_bounds[t];
                if (b.z < tb[0] || b.x > tb[2] || b.w < tb[1] || b.y > tb[3]) continue;
                tile_tris.insert(tile_tris.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
                tile_areas.push_back(areas[t]);
            }
            if (tile_areas.empty()) continue;
            stats.layers += be->bake_tile(tx, ty, tb, plan, soup, tile_tris, tile_areas, marks);
        }
    stats.polygons = be->build_tiles(tw, th);
    stats.tiles_x = tw;
    stats.tiles_z = th;
    pristine = true;
    if (saved) save(*saved);
    return finish(t0);
}

bool NavWorld::Impl::finish(std::chrono::steady_clock::time_point t0) {
    if (!be->crowd_init(std::max(settings.max_agents, 1), settings.max_agent_radius)) {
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
// Little-endian fields: a header (magic, format, layout, payload size, payload digest), then the
// payload: the settings, the bounds, the bake's figures, the tile cache's and the mesh's
// parameters, the tile cache's layers and Detour's tiles, each with the reference it had. The
// tiles themselves are Detour's own bytes; the layout value tells when they were written by a
// build whose structures differ, and such bytes are refused. Every build writes and reads the
// same bytes: the browser's loads the meshes the asset pack keeps.

namespace {

constexpr std::uint32_t kSavedMagic = 0x4D564E50;  // "PNVM"
constexpr int kMaxSavedTiles = 1 << 16;

/// The shapes of the structures the tiles are made of (the desktop build checks these numbers
/// against Detour's headers, nav_bake_key.cpp).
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

/// A layer of the tile cache as the bake makes it: header, then heights, areas and connections
/// of every cell (kept uncompressed), every connection to a cell inside the layer.
const char* check_layer(const std::uint8_t* data, std::size_t size, int tiles_x, int tiles_z) {
    detour_data::LayerHeader h;
    const std::int64_t header_size = align4(sizeof h);
    if (static_cast<std::int64_t>(size) < header_size) return "a layer is cut short";
    std::memcpy(&h, data, sizeof h);
    if (static_cast<std::uint32_t>(h.magic) != detour_data::kTileCacheMagic ||
        static_cast<std::uint32_t>(h.version) != detour_data::kTileCacheVersion)
        return "a layer has a wrong magic or version";
    if (h.tx < 0 || h.tx >= tiles_x || h.ty < 0 || h.ty >= tiles_z || h.tlayer < 0 ||
        h.tlayer >= kMaxLayersPerTile)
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
    using namespace detour_data;
    MeshHeader h;
    if (size < sizeof h) return "a tile is cut short";
    std::memcpy(&h, data, sizeof h);
    if (static_cast<std::uint32_t>(h.magic) != kNavMeshMagic ||
        static_cast<std::uint32_t>(h.version) != kNavMeshVersion)
        return "a tile has a wrong magic or version";
    if (h.poly_count <= 0 || h.poly_count > max_polys || h.vert_count < 3 || h.max_link_count < 0 ||
        h.detail_mesh_count != h.poly_count || h.detail_vert_count < 0 || h.detail_tri_count < 0 ||
        h.bv_node_count < 0 || h.off_mesh_con_count != 0 || h.off_mesh_base != h.poly_count)
        return "a tile has wrong counts";
    // The search tree quantises points inside the tile's box by this factor into 16 bits.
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
    const std::uint8_t* tree =
        data + header_size + verts + polys + links + details + detail_verts + detail_tris;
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
    if (!be->meshed() || !pristine) return false;
    ByteWriter w;
    const NavSettings& s = settings;
    for (float f : {s.cell_size, s.cell_height, s.agent_radius, s.agent_height, s.agent_climb, s.max_slope})
        w.f32(f);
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
    for (float f : {c.walkable_height, c.walkable_radius, c.walkable_climb, c.max_simplification_error})
        w.f32(f);
    w.i32(c.max_tiles);
    w.i32(c.max_obstacles);
    const MeshParams& m = mesh_params;
    for (float f : {m.orig[0], m.orig[1], m.orig[2], m.tile_width, m.tile_height}) w.f32(f);
    w.i32(m.max_tiles);
    w.i32(m.max_polys);
    // In the order of their slots, which is the order the bake added them in: loaded in this
    // order, every layer and tile gets its slot back and Detour links them as it did.
    be->write_tiles(w);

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
    for (float* f :
         {&s.cell_size, &s.cell_height, &s.agent_radius, &s.agent_height, &s.agent_climb, &s.max_slope})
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
    for (float* f : {&c.walkable_height, &c.walkable_radius, &c.walkable_climb, &c.max_simplification_error})
        *f = r.f32();
    c.max_tiles = r.i32();
    c.max_obstacles = r.i32();
    MeshParams m;
    for (float* f : {&m.orig[0], &m.orig[1], &m.orig[2], &m.tile_width, &m.tile_height}) *f = r.f32();
    m.max_tiles = r.i32();
    m.max_polys = r.i32();
    if (r.failed()) return fail("cut short");
    // Figures no bake makes would have Detour allocate without bound or index past its tables.
    if (!finite(
            {s.cell_size, s.cell_height, s.agent_radius, s.agent_height, s.agent_climb, s.max_agent_radius,
             lo.x,        lo.y,          lo.z,           hi.x,           hi.y,          hi.z,
             c.orig[0],   c.orig[1],     c.orig[2],      c.cs,           c.ch,          m.orig[0],
             m.orig[1],   m.orig[2],     m.tile_width,   m.tile_height}) ||
        s.cell_size <= 0.f || s.cell_height <= 0.f || s.max_agent_radius <= 0.f || s.max_agents < 1 ||
        s.max_agents > kMaxSavedTiles || s.max_obstacles < 1 || s.max_obstacles > kMaxSavedTiles ||
        st.tiles_x < 1 || st.tiles_z < 1 || st.tiles_x > 1024 || st.tiles_z > 1024 || c.width < 1 ||
        c.width > 255 || c.height < 1 || c.height > 255 || c.max_tiles < 1 || c.max_tiles > kMaxSavedTiles ||
        c.max_obstacles < 1 || c.max_obstacles > kMaxSavedTiles || m.max_tiles < 1 ||
        m.max_tiles > (1 << 14) || (m.max_tiles & (m.max_tiles - 1)) != 0 || m.max_polys < 1 ||
        static_cast<std::int64_t>(m.max_tiles) * m.max_polys > (1 << 22) || m.tile_width <= 0.f ||
        m.tile_height <= 0.f)
        return fail("its figures are out of range");

    settings = s;
    bmin = lo;
    bmax = hi;
    cache_params = c;
    mesh_params = m;
    if (be->set_up(c, m)) return fail("the mesh could not be set up");

    const std::uint32_t layers = r.u32();
    if (r.failed() || layers != static_cast<std::uint32_t>(st.layers) ||
        layers > static_cast<std::uint32_t>(c.max_tiles))
        return fail("a wrong number of layers");
    for (std::uint32_t i = 0; i < layers; ++i) {
        const std::uint32_t ref = r.u32(), bytes = r.u32();
        const unsigned char* at = r.take(bytes);
        if (!at) return fail("cut short");
        if (const char* why = check_layer(at, bytes, st.tiles_x, st.tiles_z)) return fail(why);
        std::uint32_t got = 0;
        if (const char* why = be->add_layer(at, bytes, got)) return fail(why);
        if (got != ref) return fail("a layer came back in another slot");
    }

    const std::uint32_t tiles = r.u32();
    if (r.failed() || tiles > static_cast<std::uint32_t>(m.max_tiles)) return fail("a wrong number of tiles");
    int polygons = 0;
    for (std::uint32_t i = 0; i < tiles; ++i) {
        const std::uint32_t ref = r.u32(), bytes = r.u32();
        const unsigned char* at = r.take(bytes);
        if (!at) return fail("cut short");
        if (const char* why = check_tile(at, bytes, m.max_polys)) return fail(why);
        std::uint32_t got = 0;
        if (const char* why = be->add_tile(at, bytes, ref, got)) return fail(why);
        if (got != ref) return fail("a tile came back in another slot");
        detour_data::MeshHeader h;
        std::memcpy(&h, at, sizeof h);
        polygons += h.poly_count;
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

bool NavWorld::bake(const NavGeometry& geometry, const NavSettings& settings,
                    std::vector<std::uint8_t>* saved) {
    if (saved) saved->clear();
    if (impl_->be->unavailable()) {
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
    if (const char* unavailable = impl_->be->unavailable()) {
        impl_->release();
        why = unavailable;
    } else
        ok = impl_->load(data, why);
    if (error) *error = why;
    return ok;
}
bool NavWorld::baked() const {
    return impl_->be->meshed();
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
    if (!impl_->be->meshed() || max_distance < 0.f) return std::nullopt;
    // Every polygon with a point within the distance overlaps the box around it, so the nearest
    // of those polygons is the answer when it is close enough.
    Vec3 out = point, ext(max_distance);
    if (!impl_->be->nearest(point, ext, out) || glm::distance(out, point) > max_distance) return std::nullopt;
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
    if (int idx = impl_->crowd_idx(a); idx >= 0) impl_->be->agent_params(idx, impl_->crowd_params(*a));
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
    Vec3 start = impl_->be->agent_position(idx);
    impl_->fill_path(impl_->plan(impl_->be->agent_first_poly(idx), start, target), start, out);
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
    if (path.world_ == this && !path.polys_.empty() && impl_->be->all_valid(path.polys_)) {
        auto at = std::find(path.polys_.begin(), path.polys_.end(), impl_->be->agent_first_poly(idx));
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
    std::vector<Vec3> out{impl_->be->agent_position(idx)};
    if (!a->has_path) return out;
    std::vector<float> verts(kMaxCorners * 3);
    int n = impl_->be->agent_corners(idx, verts.data(), kMaxCorners);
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
    if (int idx = impl_->crowd_idx(a); idx >= 0) return impl_->be->agent_position(idx);
    return a ? a->pos : Vec3(0.f);
}

Vec3 NavWorld::velocity(NavAgentId id) const {
    int idx = impl_->crowd_idx(impl_->agent(id));
    return idx >= 0 ? impl_->be->agent_velocity(idx) : Vec3(0.f);
}

NavAgentMotion NavWorld::motion(NavAgentId id) const {
    NavAgentMotion m;
    const Impl::Agent* a = impl_->agent(id);
    if (!a) return m;
    m.has_path = a->has_path;
    if (int idx = impl_->crowd_idx(a); idx >= 0) {
        m.position = impl_->be->agent_position(idx);
        m.velocity = impl_->be->agent_velocity(idx);
    } else {
        m.position = a->pos;
    }
    return m;
}

Vec3 NavWorld::desired_velocity(NavAgentId id) const {
    int idx = impl_->crowd_idx(impl_->agent(id));
    return idx >= 0 ? impl_->be->agent_desired_velocity(idx) : Vec3(0.f);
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
    if (int idx = impl_->crowd_idx(a); idx >= 0) impl_->be->agent_place(idx, ref, pos);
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
    if (!impl_->be->has_crowd()) return;
    impl_->apply_obstacles();
    bool changed = impl_->version != impl_->checked_version;
    impl_->checked_version = impl_->version;
    impl_->repair_agents(changed);
    impl_->settle_agents();
    if (dt > 0.f) impl_->be->crowd_update(dt);
}

void NavWorld::set_lean_crowd(bool on) {
    if (impl_->lean == on) return;
    impl_->lean = on;
    for (auto& entry : impl_->agents) {
        const Impl::Agent& a = entry.second;
        int idx = impl_->crowd_idx(&a);
        if (idx >= 0) impl_->be->agent_params(idx, impl_->crowd_params(a));
    }
}

bool NavWorld::lean_crowd() const {
    return impl_->lean;
}

int NavWorld::standing_agent_count() const {
    int n = 0;
    for (const auto& entry : impl_->agents)
        if (entry.second.resting && impl_->crowd_idx(&entry.second) >= 0) ++n;
    return n;
}

void NavWorld::step_crowd(float dt) {
    if (impl_->be->has_crowd() && dt > 0.f) impl_->be->crowd_update(dt);
}

}  // namespace engine
