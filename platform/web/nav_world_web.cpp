// The browser's navigation backend: Recast/Detour compiled to WebAssembly as a module of its own
// (the @recast-navigation/wasm package), driven through the small glue in web/js/nav_glue.js,
// which copies numbers between this program's heap and the module's. NavWorld itself (its
// tables, planning, repair, the saved mesh) is platform/nav/nav_world_shared.cpp, the same code
// as on the desktop; this file holds only the calls into the module, behind the interface of
// platform/nav/nav_backend.h, in place of the desktop's platform/nav/nav_world.cpp.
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
// - A bake rasterises each tile through the module's Recast functions (heightfield, rasterising,
//   filters, convex areas, erosion, layers); only the walkable-slope marking is done here, with
//   Recast's arithmetic. The module cannot hand back its layers and tiles as they sit in it, so
//   this backend keeps a copy of each as baked or loaded, for `save`.
// - The module is a newer Recast/Detour than the desktop's (1.5.1 of 2021), with the same data
//   formats (mesh version 7, tile cache version 1). On the fields of the tests and on the farm the
//   two answer alike to the last bit: the same baked bytes, nearest points, paths and crowd walk
//   (tests/web/nav_pack_test.cpp compares them). Where a later library changes its arithmetic,
//   paths and the crowd's steps may come to differ in their last bits; that test allows for it.
// - The bindings cannot set an agent's corridor, nor read its polygons or find its corners, so
//   the glue reaches the corridor's fields through its address in the module's heap (their
//   places are checked against the bindings' own accessors when the first crowd is made, and a
//   module laid out otherwise is refused). `agent_corners` straightens the corridor as the
//   corridor's own corner search does (the same query, the same pruning at the agent's feet).
// - The crowd is stepped in one call per `update`, which also copies every agent's position,
//   velocity, desired velocity, state and first polygon into one buffer of this program's; the
//   agents' getters read that buffer.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/log.h"
#include "platform/nav/nav_backend.h"
#include "platform/nav/nav_detour_data.h"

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

namespace engine::nav {

namespace {

constexpr int kSlot = 12;  // numbers per crowd slot in the agents' buffer (web/js/nav_glue.js)
constexpr std::uint32_t kStateInvalid = 0;   // the crowd's state of an agent off the mesh
constexpr unsigned char kWalkableArea = 63;  // Recast's walkable area id

class WebBackend final : public NavBackend {
  public:
    ~WebBackend() override {
        if (js) nav_js_destroy(js);
    }

    // ---- the mesh ------------------------------------------------------------------------
    const char* unavailable() override { return world() ? nullptr : "the navigation module is not loaded"; }

    void release() override {
        if (js) nav_js_release(js);
        meshed_ = false;
        has_crowd_ = false;
        kept_layers.clear();
        kept_tiles.clear();
        out.clear();
    }

    bool meshed() const override { return meshed_; }

    const char* set_up(const CacheParams& c, const MeshParams& m) override {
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
        meshed_ = nav_js_init(world(), p, kQueryNodes) != 0;
        return meshed_ ? nullptr : "the mesh";
    }

    /// Recast's walkable-slope test: a triangle is ground where its normal is steep enough upward.
    void mark_walkable(float slope, BakeSoup& soup) override {
        const std::vector<float>& v = soup.verts;
        const std::vector<int>& tris = soup.tris;
        const float threshold = std::cos(slope / 180.f * 3.14159265f);
        for (std::size_t i = 0; i * 3 + 2 < tris.size(); ++i) {
            const float* a = &v[static_cast<std::size_t>(tris[i * 3]) * 3];
            const float* b = &v[static_cast<std::size_t>(tris[i * 3 + 1]) * 3];
            const float* c = &v[static_cast<std::size_t>(tris[i * 3 + 2]) * 3];
            float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                  e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                          e0[0] * e1[1] - e0[1] * e1[0]};
            float d = 1.f / std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (n[1] * d > threshold) soup.areas[i] = kWalkableArea;
        }
    }

    int bake_tile(int tx, int ty, const float tb[4], const BakePlan& plan, const BakeSoup& soup,
                  const std::vector<int>& tile_tris, const std::vector<unsigned char>& tile_areas,
                  const std::vector<float>& marks) override {
        if (out.empty()) out.resize(static_cast<std::size_t>(plan.width) * plan.width * 3 * 8 + 4096);
        const float cfg[14] = {tb[0],
                               plan.bmin.y,
                               tb[1],
                               tb[2],
                               plan.bmax.y,
                               tb[3],
                               plan.cs,
                               plan.ch,
                               float(plan.width),
                               float(plan.width),
                               float(plan.walkable_height),
                               float(plan.walkable_climb),
                               float(plan.walkable_radius),
                               float(plan.border_size)};
        int n = -1;
        while ((n = nav_js_bake_tile(js, cfg, soup.verts.data(), static_cast<int>(soup.verts.size() / 3),
                                     tile_tris.data(), tile_areas.data(), static_cast<int>(tile_areas.size()),
                                     marks.data(), static_cast<int>(marks.size()), out.data(),
                                     static_cast<int>(out.size()))) < 0)
            out.resize(out.size() * 2);
        return add_layers(tx, ty, n, plan.ch);
    }

    int build_tiles(int tiles_x, int tiles_z) override {
        for (int ty = 0; ty < tiles_z; ++ty)
            for (int tx = 0; tx < tiles_x; ++tx) nav_js_build_tiles_at(js, tx, ty);
        // The built tiles, kept as the mesh's pristine state for `save`.
        std::vector<std::uint8_t> tiles(static_cast<std::size_t>(nav_js_mesh_tiles(js, nullptr)));
        int polygons = nav_js_mesh_tiles(js, tiles.data());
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
        return polygons;
    }

    void write_tiles(ByteWriter& w) const override {
        for (const std::vector<Kept>* list : {&kept_layers, &kept_tiles}) {
            w.u32(static_cast<std::uint32_t>(list->size()));
            for (const Kept& k : *list) {
                w.u32(k.ref);
                w.u32(static_cast<std::uint32_t>(k.bytes.size()));
                w.raw(k.bytes.data(), k.bytes.size());
            }
        }
    }

    const char* add_layer(const std::uint8_t* data, std::uint32_t size, std::uint32_t& got) override {
        got = nav_js_add_layer(js, data, static_cast<int>(size),
                               static_cast<int>(sizeof(detour_data::LayerHeader)));
        if (!got) return "the tile cache refused a layer";
        kept_layers.push_back({got, std::vector<std::uint8_t>(data, data + size)});
        return nullptr;
    }

    const char* add_tile(const std::uint8_t* data, std::uint32_t size, std::uint32_t ref,
                         std::uint32_t& got) override {
        got = nav_js_add_tile(js, data, static_cast<int>(size), ref);
        if (!got) return "Detour refused a tile";
        kept_tiles.push_back({got, std::vector<std::uint8_t>(data, data + size)});
        return nullptr;
    }

    // ---- queries -------------------------------------------------------------------------
    PolyRef nearest(Vec3 p, Vec3 ext, Vec3& out_point) const override {
        return nav_js_nearest(js, &p.x, &ext.x, &out_point.x);
    }
    int find_path(PolyRef from, PolyRef to, Vec3 start, Vec3 end, PolyRef* polys, int max) const override {
        return nav_js_find_path(js, from, to, &start.x, &end.x, polys, max);
    }
    bool closest_point(PolyRef ref, Vec3 p, Vec3& out_point) const override {
        return nav_js_closest(js, ref, &p.x, &out_point.x) != 0;
    }
    int straight_path(Vec3 start, Vec3 end, const PolyRef* polys, int n, float* corners,
                      int max) const override {
        return nav_js_straight(js, &start.x, &end.x, polys, n, corners, max);
    }
    bool all_valid(const std::vector<PolyRef>& polys) const override {
        return nav_js_all_valid(js, polys.data(), static_cast<int>(polys.size())) != 0;
    }

    // ---- obstacles -----------------------------------------------------------------------
    std::uint32_t add_box(Vec3 center, Vec3 half, float yaw_radians, std::uint32_t& ref) override {
        return nav_js_add_box(js, &center.x, &half.x, yaw_radians, &ref);
    }
    std::uint32_t remove_box(std::uint32_t ref) override { return nav_js_remove_box(js, ref); }
    bool cache_step() override { return nav_js_cache_step(js) != 0; }  // up to date, or failed

    // ---- the crowd -----------------------------------------------------------------------
    bool crowd_init(int max_agents, float max_agent_radius) override {
        slots.assign(static_cast<std::size_t>(max_agents) * kSlot, 0.f);
        has_crowd_ = nav_js_crowd_init(js, max_agents, max_agent_radius, slots.data()) != 0;
        return has_crowd_;
    }
    bool has_crowd() const override { return has_crowd_; }

    int agent_add(Vec3 pos, const CrowdParams& params) override {
        float cp[10];
        pack(params, cp);
        return nav_js_agent_add(js, &pos.x, cp);
    }
    void agent_params(int idx, const CrowdParams& params) override {
        float cp[10];
        pack(params, cp);
        nav_js_agent_params(js, idx, cp);
    }
    void agent_remove(int idx) override { nav_js_agent_remove(js, idx); }
    void agent_place(int idx, PolyRef ref, Vec3 pos) override { nav_js_agent_place(js, idx, ref, &pos.x); }
    void agent_follow(int idx, Vec3 end, const std::vector<PolyRef>& polys, bool partial) override {
        nav_js_agent_follow(js, idx, &end.x, polys.data(), static_cast<int>(polys.size()), partial);
    }
    void agent_drop(int idx) override { nav_js_agent_drop(js, idx); }
    void agent_move_to(int idx, PolyRef ref, Vec3 pos) override {
        nav_js_agent_move_to(js, idx, ref, &pos.x);
    }
    bool agent_invalid(int idx) const override { return slot_u32(idx, 9) == kStateInvalid; }
    bool agent_off_mesh(int idx, bool mesh_changed) const override {
        // Without a change only an agent off the mesh can be lost, which its state tells.
        return mesh_changed && nav_js_agent_lost(js, idx);
    }
    bool agent_path_valid(int idx) const override { return nav_js_agent_path_valid(js, idx) != 0; }
    int agent_corners(int idx, float* corners, int max) const override {
        return nav_js_agent_corners(js, idx, corners, max);
    }
    Vec3 agent_position(int idx) const override { return Vec3(slot(idx)[0], slot(idx)[1], slot(idx)[2]); }
    Vec3 agent_velocity(int idx) const override { return Vec3(slot(idx)[3], slot(idx)[4], slot(idx)[5]); }
    Vec3 agent_desired_velocity(int idx) const override {
        return Vec3(slot(idx)[6], slot(idx)[7], slot(idx)[8]);
    }
    PolyRef agent_first_poly(int idx) const override { return slot_u32(idx, 10); }
    void crowd_update(float dt) override { nav_js_crowd_update(js, dt); }

  private:
    struct Kept {  // a layer or a tile as baked or loaded, under its reference
        std::uint32_t ref = 0;
        std::vector<std::uint8_t> bytes;
    };

    /// The world in the glue, or 0 (with a log line) when the navigation module is not there.
    int world() {
        if (js) return js;
        if (!nav_js_available()) {
            Log::instance().warn(
                "navigation: the navigation module is not loaded (the program is linked without "
                "web/js/nav_glue.js, or the page could not load recast-navigation.wasm.js); there is no "
                "mesh");
            return 0;
        }
        return js = nav_js_create();
    }

    /// The layers the glue made for a tile (16 numbers of header figures, then the three grids),
    /// as the desktop's bake lays them out: Detour's header, then the grids as they are. Returns
    /// how many the tile cache took.
    int add_layers(int tx, int ty, int count, float cell_height) {
        int added = 0;
        std::size_t at = 0;
        for (int i = 0; i < std::min(count, kMaxLayersPerTile); ++i) {
            float f[16];
            std::memcpy(f, &out[at], sizeof f);
            detour_data::LayerHeader h{};
            h.magic = static_cast<std::int32_t>(detour_data::kTileCacheMagic);
            h.version = static_cast<std::int32_t>(detour_data::kTileCacheVersion);
            h.tx = tx;
            h.ty = ty;
            h.tlayer = i;
            for (int k = 0; k < 3; ++k) {
                h.bmin[k] = f[k];
                h.bmax[k] = f[3 + k];
            }
            h.bmin[1] -= cell_height * 0.5f;
            h.bmax[1] -= cell_height * 0.5f;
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
            ++added;
            kept_layers.push_back(std::move(k));
        }
        return added;
    }

    static void pack(const CrowdParams& p, float out_params[10]) {
        const float v[10] = {p.radius,
                             p.height,
                             p.max_acceleration,
                             p.max_speed,
                             p.collision_query_range,
                             p.path_optimization_range,
                             p.separation_weight,
                             float(p.update_flags),
                             float(p.obstacle_avoidance_type),
                             float(p.query_filter_type)};
        std::copy(v, v + 10, out_params);
    }

    const float* slot(int idx) const { return &slots[static_cast<std::size_t>(idx) * kSlot]; }
    std::uint32_t slot_u32(int idx, int k) const {
        std::uint32_t v;
        std::memcpy(&v, slot(idx) + k, sizeof v);
        return v;
    }

    int js = 0;            // the world in the glue; made on first use (the module loads first)
    bool meshed_ = false;  // a mesh is set up in the module
    bool has_crowd_ = false;
    std::vector<Kept> kept_layers, kept_tiles;  // the mesh as baked or loaded, for `save`
    std::vector<std::uint8_t> out;              // what the glue hands back of a tile's bake
    std::vector<float> slots;  // the crowd's agents as the glue copies them after each change
};

}  // namespace

std::unique_ptr<NavBackend> make_nav_backend() {
    return std::make_unique<WebBackend>();
}

}  // namespace engine::nav
