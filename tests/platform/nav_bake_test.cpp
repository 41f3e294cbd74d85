// A baked mesh written to bytes and read back: it answers exactly as the bake did, damaged bytes
// are refused without harm, the key follows every input, and the scene's bake reuses what its
// engine's cache keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/bytes.h"
#include "platform/nav/nav_system.h"
#include "platform/scene.h"
#include "support/nav_compare.h"
#include "support/nav_field.h"

using namespace engine;
using nav_testing::MemoryBakeCache;

namespace {

/// 20 x 20 m of ground with a fence across it (a gap in the middle), a pond, and a solid wall.
NavGeometry small_scene(float fence_x = 0.f) {
    NavGeometry g;
    g.add_ground_rect(Vec3(0.f), Vec2(20.f, 20.f));
    g.add_blocking_box(Vec3(fence_x - 5.4f, 0.5f, 0.f), Vec3(4.6f, 0.5f, 0.1f));
    g.add_blocking_box(Vec3(fence_x + 5.4f, 0.5f, 0.f), Vec3(4.6f, 0.5f, 0.1f), 5.f);
    g.add_blocking_area({{3.f, 4.f}, {6.f, 4.f}, {6.f, 7.f}, {3.f, 7.f}}, -1.f, 0.5f);
    g.add_solid_triangles({{-6.f, 0.f, 5.f}, {-2.f, 0.f, 5.f}, {-2.f, 2.f, 5.f}, {-6.f, 2.f, 5.f}}, {0, 1, 2, 0, 2, 3});
    return g;
}

std::vector<std::uint8_t> baked_bytes(const NavGeometry& g, const NavSettings& s = {}) {
    NavWorld w;
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(w.bake(g, s, &bytes));
    return bytes;
}

/// The payload digest sits after the magic, the format, the layout and the size.
void fix_digest(std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kHeader = 32;
    std::uint64_t d = hash_bytes(bytes.data() + kHeader, bytes.size() - kHeader);
    for (int i = 0; i < 8; ++i) bytes[24 + i] = static_cast<std::uint8_t>(d >> (8 * i));
}

std::size_t find_bytes(const std::vector<std::uint8_t>& in, const char* text) {
    auto it = std::search(in.begin() + 32, in.end(), text, text + std::strlen(text));
    return it == in.end() ? 0 : static_cast<std::size_t>(it - in.begin());
}

void expect_empty(const NavWorld& w) {
    EXPECT_FALSE(w.baked());
    EXPECT_FALSE(w.nearest_point(Vec3(1.f, 0.f, 1.f)).has_value());
    NavPath path;
    EXPECT_EQ(w.calculate_path(Vec3(1.f, 0.f, -5.f), Vec3(1.f, 0.f, 5.f), path), NavPathStatus::Invalid);
}

}  // namespace

TEST(NavBake, ALoadedMeshAnswersExactlyAsTheBakeThatMadeIt) {
    NavWorld baked, loaded;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(baked.bake(small_scene(), {}, &bytes));
    std::string why;
    ASSERT_TRUE(loaded.load(bytes, &why)) << why;
    EXPECT_EQ(loaded.settings().cell_size, baked.settings().cell_size);
    // What the loaded world writes is what it read: nothing of the bake was left out.
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(loaded.save(again));
    EXPECT_TRUE(again == bytes);
    nav_testing::expect_same_world(baked, loaded, 10.f, Vec3(-3.f, 0.5f, -4.f));
    // Once carved, the mesh is no longer the one baked: it is not written.
    EXPECT_FALSE(loaded.save(again));
    EXPECT_TRUE(again.empty());
}

TEST(NavBake, AgentsAndObstaclesOfTheWorldSurviveALoadAsTheySurviveABake) {
    std::vector<std::uint8_t> bytes = baked_bytes(small_scene());
    NavWorld a, b;
    for (NavWorld* w : {&a, &b}) {
        w->add_obstacle(Vec3(0.f, 0.5f, 0.f), Vec3(0.8f, 0.5f, 0.05f), 0.f);  // shuts the gap
        w->add_agent(Vec3(0.f, 0.f, -5.f));
    }
    ASSERT_TRUE(a.bake(small_scene()));
    ASSERT_TRUE(b.load(bytes));
    nav_testing::expect_same_world(a, b, 10.f, Vec3(4.f, 0.5f, -4.f));
    NavPath path;
    EXPECT_EQ(b.calculate_path(Vec3(0.f, 0.f, -5.f), Vec3(0.f, 0.f, 5.f), path), NavPathStatus::Partial)
        << "the obstacle shuts the fence's gap";
    EXPECT_TRUE(b.has_agent(NavAgentId{1}));
}

TEST(NavBake, DamagedBytesAreRefusedAndLeaveTheWorldEmpty) {
    const std::vector<std::uint8_t> good = baked_bytes(small_scene());
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    auto flipped = [&](std::size_t at, bool digest_fixed) {
        std::vector<std::uint8_t> b = good;
        b.at(at) ^= 0x5a;
        if (digest_fixed) fix_digest(b);
        return b;
    };
    auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + size); };
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    const std::size_t tile = find_bytes(good, "VAND"), layer = find_bytes(good, "RLTD");
    ASSERT_GT(tile, 0u);
    ASSERT_GT(layer, 0u);
    std::vector<Case> cases = {
        {"empty", {}},
        {"half a header", cut(16)},
        {"the header alone", cut(32)},
        {"cut in half", cut(good.size() / 2)},
        {"one byte short", cut(good.size() - 1)},
        {"one byte longer", longer},
        {"magic", flipped(0, false)},
        {"format", flipped(4, false)},
        {"layout", flipped(9, false)},
        {"a byte of the settings", flipped(40, false)},
        {"a byte in the middle", flipped(good.size() / 2, false)},
        {"the last byte", flipped(good.size() - 1, false)},
        {"a tile's magic, digest made to match", flipped(tile, true)},
        {"a layer's magic, digest made to match", flipped(layer, true)},
        {"a tile's polygon count, digest made to match", flipped(tile + 24, true)},
        {"a layer's width, digest made to match", flipped(layer + 48, true)},
    };
    for (const Case& c : cases) {
        NavWorld w;
        ASSERT_TRUE(w.bake(small_scene()));
        w.add_agent(Vec3(0.f, 0.f, -5.f));
        std::string why;
        EXPECT_FALSE(w.load(c.bytes, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        expect_empty(w);
        // The world takes a bake again afterwards.
        EXPECT_TRUE(w.bake(small_scene())) << c.name;
        w.update(1.f / 60.f);
    }
}

// Bytes whose digest was made to match but whose content is damaged anywhere: each load is
// either refused, leaving the world empty, or gives a mesh that queries, carving and the crowd
// use without reading outside it (the sanitizer build is what checks this).
TEST(NavBake, NoDamagedByteMakesALoadedMeshReadOutsideItself) {
    const std::vector<std::uint8_t> good = baked_bytes(small_scene());
    const std::size_t step = std::max<std::size_t>(good.size() / 700, 1);
    int refused = 0, loaded = 0;
    for (std::size_t at = 32; at < good.size(); at += step) {
        std::vector<std::uint8_t> b = good;
        b[at] ^= static_cast<std::uint8_t>(0x81 + at % 97);
        fix_digest(b);
        NavWorld w;
        if (!w.load(b)) {
            ++refused;
            expect_empty(w);
            continue;
        }
        ++loaded;
        NavPath path;
        w.calculate_path(Vec3(-8.f, 0.f, -8.f), Vec3(8.f, 0.f, 8.f), path);
        NavAgentId a = w.add_agent(Vec3(2.f, 0.f, -3.f));
        w.set_destination(a, Vec3(-2.f, 0.f, 6.f));
        w.add_obstacle(Vec3(-1.f, 0.5f, -2.f), Vec3(2.f, 0.5f, 0.2f), 20.f);
        for (int f = 0; f < 4; ++f) w.update(1.f / 60.f);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

TEST(NavBake, TheKeyFollowsEveryInputOfTheBake) {
    const NavGeometry g = small_scene();
    const std::uint64_t key = nav_bake_key(g, {});
    EXPECT_EQ(nav_bake_key(small_scene(), {}), key);

    std::vector<std::pair<const char*, std::uint64_t>> others;
    others.emplace_back("a blocker moved by a centimetre", nav_bake_key(small_scene(0.01f), {}));
    NavSettings s;
    s.cell_size = 0.15f;
    others.emplace_back("the cell size", nav_bake_key(g, s));
    s = {};
    s.max_agents = 100;
    others.emplace_back("the crowd's size", nav_bake_key(g, s));
    NavGeometry swapped = g;
    std::swap(swapped.ground, swapped.solids);
    others.emplace_back("ground and solids swapped", nav_bake_key(swapped, {}));
    NavGeometry reordered = g;
    std::swap(reordered.blocking_boxes[0], reordered.blocking_boxes[1]);
    others.emplace_back("the blockers in another order", nav_bake_key(reordered, {}));
    NavGeometry area = g;
    area.blocking_areas[0].max_y = 0.6f;
    others.emplace_back("an area's height", nav_bake_key(area, {}));
    NavGeometry negative_zero = g;
    negative_zero.blocking_boxes[0].yaw_degrees = -0.f;
    others.emplace_back("-0 for 0", nav_bake_key(negative_zero, {}));
    for (auto& [what, other] : others) EXPECT_NE(other, key) << what;

    // The digest is fixed by the bytes alone: this value holds on every compiler and machine
    // (and changes, rightly, with the format number: then this value is written anew).
    NavGeometry tiny;
    tiny.add_ground_triangles({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}}, {0, 1, 2});
    EXPECT_EQ(nav_bake_key(tiny, {}), 0x5d3bec9bd11baba7u) << std::hex << nav_bake_key(tiny, {});
}

namespace {

/// A scene of the small field: ground with its bake hook and two fence boxes.
void build_field(Scene& scene, float fence_x) {
    scene.begin_build();
    nav_testing::add_fenced_field(scene, fence_x);
    scene.finish_build();
}

bool logged_reuse() {
    for (const std::string& line : Log::instance().last(64))
        if (line.starts_with("navigation mesh: reused (") && line.ends_with(" ms)")) return true;
    return false;
}

}  // namespace

TEST(NavBake, TheScenesBakeReusesWhatTheCacheKeepsAndBakesWhatItCannotUse) {
    MemoryPreferenceStore prefs;
    Engine engine{prefs};
    MemoryBakeCache cache;
    engine.nav_bake_cache = &cache;
    Log::instance().clear();

    Scene first{engine};
    build_field(first, 0.f);
    EXPECT_EQ(cache.stores, 1);
    EXPECT_FALSE(logged_reuse());
    ASSERT_EQ(cache.kept.size(), 1u);

    Scene second{engine};
    build_field(second, 0.f);
    EXPECT_EQ(cache.stores, 1);
    EXPECT_TRUE(logged_reuse());
    nav_testing::expect_same_world(NavSystem::of(first).world, NavSystem::of(second).world, 10.f,
                                   Vec3(3.f, 0.5f, 4.f));

    // Damaged bytes under the key: refused, baked again, and the good bytes replace them.
    const std::vector<std::uint8_t> good = cache.kept.begin()->second;
    cache.kept.begin()->second[good.size() / 3] ^= 1;
    Log::instance().clear();
    Scene third{engine};
    build_field(third, 0.f);
    EXPECT_FALSE(logged_reuse());
    EXPECT_TRUE(Log::instance().contains(
        "navigation mesh: the kept mesh was refused (damaged: its digest does not match); baking it again"));
    EXPECT_TRUE(NavSystem::of(third).world.baked());
    EXPECT_EQ(cache.stores, 2);
    EXPECT_TRUE(cache.kept.begin()->second == good);

    // A moved fence is another input: another key, baked and kept beside the first.
    Scene moved{engine};
    build_field(moved, 0.5f);
    EXPECT_EQ(cache.kept.size(), 2u);
    EXPECT_EQ(cache.stores, 3);

    // Without a cache the scene bakes as it always did.
    engine.nav_bake_cache = nullptr;
    int finds = cache.finds;
    Scene plain{engine};
    build_field(plain, 0.f);
    EXPECT_EQ(cache.finds, finds);
    EXPECT_TRUE(NavSystem::of(plain).world.baked());
}
