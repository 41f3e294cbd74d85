// Helpers for the tests of kept navigation meshes: a cache that keeps the bytes in memory, and a
// comparison of two worlds that must answer alike to the last bit (paths, a walking crowd, and
// paths again once an obstacle is carved into both).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/nav/nav_bake_cache.h"
#include "platform/nav/nav_world.h"

namespace nav_testing {

using engine::Vec3;

class MemoryBakeCache : public engine::NavBakeCache {
  public:
    std::map<std::uint64_t, std::vector<std::uint8_t>> kept;
    mutable int finds = 0;
    int stores = 0;

    const std::vector<std::uint8_t>* find(std::uint64_t key) const override {
        ++finds;
        auto it = kept.find(key);
        return it == kept.end() ? nullptr : &it->second;
    }
    void store(std::uint64_t key, const std::vector<std::uint8_t>& data) override {
        ++stores;
        kept[key] = data;
    }
};

inline bool same(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

/// Points on a grid over a square of side `2 * half` around the origin, at ground height.
inline std::vector<Vec3> grid(float half, int n) {
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k)
            out.emplace_back(-half + 2.f * half * (i + 0.37f) / n, 0.f, -half + 2.f * half * (k + 0.61f) / n);
    return out;
}

inline void expect_same_paths(const engine::NavWorld& a, const engine::NavWorld& b, const std::vector<Vec3>& points) {
    int differing = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i % 5; j < points.size(); j += 5) {
            engine::NavPath pa, pb;
            auto sa = a.calculate_path(points[i], points[j], pa);
            auto sb = b.calculate_path(points[i], points[j], pb);
            bool alike = sa == sb && pa.corners.size() == pb.corners.size();
            for (std::size_t c = 0; alike && c < pa.corners.size(); ++c) alike = same(pa.corners[c], pb.corners[c]);
            if (!alike) ++differing;
        }
    for (Vec3 p : points) {
        auto na = a.nearest_point(p + Vec3(0.f, 0.3f, 0.f)), nb = b.nearest_point(p + Vec3(0.f, 0.3f, 0.f));
        if (na.has_value() != nb.has_value() || (na && !same(*na, *nb))) ++differing;
    }
    EXPECT_EQ(differing, 0) << "queries answered differently";
}

/// The whole comparison: paths, then a crowd walking for `frames` frames, then paths and the
/// crowd again once an obstacle (a box at `carve`) is carved into both worlds.
inline void expect_same_world(engine::NavWorld& a, engine::NavWorld& b, float half, Vec3 carve, int frames = 240) {
    ASSERT_TRUE(a.baked());
    ASSERT_TRUE(b.baked());
    EXPECT_EQ(a.bake_stats().polygons, b.bake_stats().polygons);
    EXPECT_EQ(a.bake_stats().layers, b.bake_stats().layers);
    std::vector<Vec3> points = grid(half, 8);
    expect_same_paths(a, b, points);

    std::vector<engine::NavAgentId> in_a, in_b;
    engine::NavAgentParams p;
    p.speed = 2.f;
    p.radius = 0.35f;
    for (std::size_t i = 0; i < points.size(); i += 4) {
        in_a.push_back(a.add_agent(points[i], p));
        in_b.push_back(b.add_agent(points[i], p));
        Vec3 to = points[(i * 7 + 11) % points.size()];
        EXPECT_EQ(a.set_destination(in_a.back(), to), b.set_destination(in_b.back(), to));
    }
    auto walk = [&](int n) {
        int differing = 0;
        for (int f = 0; f < n; ++f) {
            a.update(1.f / 60.f);
            b.update(1.f / 60.f);
            for (std::size_t i = 0; i < in_a.size(); ++i)
                if (!same(a.position(in_a[i]), b.position(in_b[i])) || !same(a.velocity(in_a[i]), b.velocity(in_b[i])))
                    ++differing;
        }
        EXPECT_EQ(differing, 0) << "the crowd walked differently";
    };
    walk(frames / 2);

    a.add_obstacle(carve, Vec3(2.f, 0.5f, 0.2f), 30.f);
    b.add_obstacle(carve, Vec3(2.f, 0.5f, 0.2f), 30.f);
    walk(frames / 2);
    expect_same_paths(a, b, points);
}

}  // namespace nav_testing
