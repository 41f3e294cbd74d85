// The navigation world on small hand-built fields: a ground square of 20 x 20 m with walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/nav/nav_world.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

/// Ground from -10 to 10 on x and z. Walls are boxes 1 m high and 0.2 m thick.
NavGeometry field() {
    NavGeometry g;
    g.add_ground_rect(Vec3(0.f), Vec2(20.f, 20.f));
    return g;
}

void wall_x(NavGeometry& g, float x0, float x1, float z) {
    g.add_blocking_box(Vec3((x0 + x1) * 0.5f, 0.5f, z), Vec3((x1 - x0) * 0.5f, 0.5f, 0.1f));
}

void wall_z(NavGeometry& g, float z0, float z1, float x) {
    g.add_blocking_box(Vec3(x, 0.5f, (z0 + z1) * 0.5f), Vec3(0.1f, 0.5f, (z1 - z0) * 0.5f));
}

float flat_distance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

NavAgentParams sheep() {
    NavAgentParams p;
    p.speed = 2.f;
    p.acceleration = 8.f;
    p.radius = 0.3f;
    p.height = 0.8f;
    return p;
}

/// Steps the world until `done` holds or `seconds` have passed; returns whether it held.
template <class Done>
bool run_until(NavWorld& w, float seconds, Done done) {
    for (float t = 0.f; t < seconds; t += kDt) {
        w.update(kDt);
        if (done()) return true;
    }
    return false;
}

void run(NavWorld& w, float seconds) {
    run_until(w, seconds, [] { return false; });
}

bool arrived(NavWorld& w, NavAgentId a) {
    return glm::distance(w.position(a), w.path_end(a)) < 0.1f && glm::length(w.velocity(a)) < 0.05f;
}

}  // namespace

TEST(NavWorld, BakesAFieldAndFindsTheNearestPoint) {
    NavWorld w;
    ASSERT_TRUE(w.bake(field()));
    EXPECT_GT(w.bake_stats().polygons, 0);
    auto p = w.nearest_point(Vec3(1.f, 0.5f, 2.f));
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 1.f, 1e-3f);
    EXPECT_NEAR(p->y, 0.f, 0.01f);
    EXPECT_NEAR(p->z, 2.f, 1e-3f);
    // The rim is kept clear by the agent radius, and nothing is found beyond the distance.
    auto rim = w.nearest_point(Vec3(10.5f, 0.f, 0.f));
    ASSERT_TRUE(rim.has_value());
    EXPECT_NEAR(rim->x, 9.7f, 0.11f);
    EXPECT_FALSE(w.nearest_point(Vec3(30.f, 0.f, 0.f)).has_value());
    EXPECT_FALSE(w.nearest_point(Vec3(10.5f, 0.f, 0.f), 0.7f).has_value());
}

TEST(NavWorld, PathGoesAroundAWall) {
    NavGeometry g = field();
    wall_x(g, -10.f, 6.f, 0.f);
    NavWorld w;
    ASSERT_TRUE(w.bake(g));
    NavPath path;
    EXPECT_EQ(w.calculate_path(Vec3(0.f, 0.f, -5.f), Vec3(0.f, 0.f, 5.f), path), NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(flat_distance(path.end(), Vec3(0.f, 0.f, 5.f)), 0.f, 1e-3f);
    // It turns round the wall's free end, keeping the agent radius from it.
    float max_x = 0.f;
    for (Vec3 c : path.corners) max_x = std::max(max_x, c.x);
    EXPECT_GT(max_x, 6.f + 0.25f);
    EXPECT_LT(max_x, 6.f + 0.6f);
    EXPECT_GT(path.length(), 2.f * std::sqrt(6.4f * 6.4f + 25.f) - 0.1f);
}

TEST(NavWorld, UnreachableTargetGivesAPartialPathThatTheAgentFollowsToItsEnd) {
    // A closed pen from -8 to -4 on both axes: its inside has mesh but no way in.
    NavGeometry g = field();
    wall_x(g, -8.f, -4.f, -8.f);
    wall_x(g, -8.f, -4.f, -4.f);
    wall_z(g, -8.f, -4.f, -8.f);
    wall_z(g, -8.f, -4.f, -4.f);
    NavWorld w;
    ASSERT_TRUE(w.bake(g));
    const Vec3 inside(-6.f, 0.f, -6.f);
    ASSERT_TRUE(w.nearest_point(inside).has_value());

    NavPath path;
    EXPECT_EQ(w.calculate_path(Vec3(5.f, 0.f, 5.f), inside, path), NavPathStatus::Partial);
    ASSERT_TRUE(path.valid());
    // The path ends outside the pen, right next to it.
    Vec3 end = path.end();
    float out_x = std::max({-8.f - end.x, end.x + 4.f, 0.f}),
          out_z = std::max({-8.f - end.z, end.z + 4.f, 0.f});
    EXPECT_GT(std::max(out_x, out_z), 0.3f) << "outside the pen";
    EXPECT_LT(glm::length(Vec2(out_x, out_z)), 0.7f) << "next to the pen";

    NavAgentId a = w.add_agent(Vec3(5.f, 0.f, 5.f), sheep());
    EXPECT_TRUE(w.set_destination(a, inside));
    EXPECT_EQ(w.path_status(a), NavPathStatus::Partial);
    EXPECT_LT(flat_distance(w.path_end(a), end), 0.05f);
    ASSERT_TRUE(run_until(w, 15.f, [&] { return arrived(w, a); }));
    // It stays there: no replanning towards the unreachable target, no drift.
    Vec3 stop = w.position(a);
    run(w, 3.f);
    EXPECT_LT(glm::distance(w.position(a), stop), 0.02f);
    EXPECT_LT(glm::distance(w.position(a), w.path_end(a)), 0.1f);
}

TEST(NavWorld, ObstacleTurnedOnShutsAGapAndTurnedOffOpensIt) {
    // A wall right across the field with one gap of 1.6 m at x = 0.
    NavGeometry g = field();
    wall_x(g, -10.f, -0.8f, 0.f);
    wall_x(g, 0.8f, 10.f, 0.f);
    NavWorld w;
    ASSERT_TRUE(w.bake(g));
    const Vec3 from(0.f, 0.f, -5.f), to(0.f, 0.f, 5.f);
    NavPath path;
    ASSERT_EQ(w.calculate_path(from, to, path), NavPathStatus::Complete);

    // A gate leaf lying across the gap.
    NavObstacleId gate = w.add_obstacle(Vec3(0.f, 0.5f, 0.f), Vec3(0.8f, 0.5f, 0.05f), 0.f);
    w.apply_obstacles();
    EXPECT_EQ(w.calculate_path(from, to, path), NavPathStatus::Partial);
    EXPECT_LT(path.end().z, 0.f);

    w.set_obstacle_enabled(gate, false);
    w.update(kDt);
    EXPECT_EQ(w.calculate_path(from, to, path), NavPathStatus::Complete);

    // Swung open: turned 90 degrees about its hinge it lies along the wall's line of travel
    // (+z turned towards +x), so the gap is open again.
    w.set_obstacle_enabled(gate, true);
    w.set_obstacle_pose(gate, Vec3(-0.75f, 0.5f, 0.8f), Vec3(0.05f, 0.5f, 0.8f), 0.f);
    w.update(kDt);
    EXPECT_EQ(w.calculate_path(from, to, path), NavPathStatus::Complete);
    // The same leaf given as a box along x turned by 90 degrees blocks the gap: yaw turns the
    // local +z axis onto +x, so the local x axis ends up along z.
    w.set_obstacle_pose(gate, Vec3(0.f, 0.5f, 0.f), Vec3(0.05f, 0.5f, 0.8f), 90.f);
    w.update(kDt);
    EXPECT_EQ(w.calculate_path(from, to, path), NavPathStatus::Partial);
    w.set_obstacle_pose(gate, Vec3(0.f, 0.5f, 0.f), Vec3(0.8f, 0.5f, 0.05f), 90.f);
    w.update(kDt);
    EXPECT_EQ(w.calculate_path(from, to, path), NavPathStatus::Complete);
}

TEST(NavWorld, ManyObstaclesChangedAtOnceAreAllCarved) {
    // A post on every inner tile corner of a 60 m field (tiles of 6.4 m from -30): each post
    // touches four tiles, far more tiles to rebuild than the tile cache takes at once.
    NavGeometry g;
    g.add_ground_rect(Vec3(0.f), Vec2(60.f, 60.f));
    NavWorld w;
    ASSERT_TRUE(w.bake(g));
    std::vector<Vec3> posts;
    for (int i = 1; i < 10; ++i)
        for (int k = 1; k < 10; ++k) posts.emplace_back(-30.f + 6.4f * i, 0.5f, -30.f + 6.4f * k);
    for (Vec3 p : posts) w.add_obstacle(p, Vec3(0.25f, 0.5f, 0.25f), 0.f);
    w.update(kDt);
    int carved = 0;
    for (Vec3 p : posts) carved += !w.nearest_point(Vec3(p.x, 0.f, p.z), 0.4f).has_value();
    EXPECT_EQ(carved, 81);
}

TEST(NavWorld, AgentWalkingThroughAGapThatShutsStopsShortOfIt) {
    NavGeometry g = field();
    wall_x(g, -10.f, -0.8f, 0.f);
    wall_x(g, 0.8f, 10.f, 0.f);
    NavWorld w;
    ASSERT_TRUE(w.bake(g));
    NavAgentId a = w.add_agent(Vec3(0.f, 0.f, -6.f), sheep());
    ASSERT_TRUE(w.set_destination(a, Vec3(0.f, 0.f, 6.f)));
    EXPECT_EQ(w.path_status(a), NavPathStatus::Complete);
    run(w, 1.f);
    w.add_obstacle(Vec3(0.f, 0.5f, 0.f), Vec3(0.8f, 0.5f, 0.05f), 0.f);
    w.update(kDt);
    // The path was planned again at once; the new one ends before the shut gap.
    EXPECT_EQ(w.path_status(a), NavPathStatus::Partial);
    EXPECT_LT(w.path_end(a).z, 0.f);
    ASSERT_TRUE(run_until(w, 10.f, [&] { return arrived(w, a); }));
    EXPECT_LT(w.position(a).z, -0.3f);
}

TEST(NavWorld, SetPathFollowsTheGivenRouteEvenWhenAShorterOneOpens) {
    // A wall with two gaps: A at x = -6 (the long way) and B at x = 2 (the short way).
    NavGeometry g = field();
    wall_x(g, -10.f, -6.8f, 0.f);
    wall_x(g, -5.2f, 1.2f, 0.f);
    wall_x(g, 2.8f, 10.f, 0.f);
    NavWorld w;
    ASSERT_TRUE(w.bake(g));
    NavObstacleId gate_b = w.add_obstacle(Vec3(2.f, 0.5f, 0.f), Vec3(0.8f, 0.5f, 0.05f), 0.f);
    w.apply_obstacles();

    const Vec3 start(3.f, 0.f, -4.f), goal(3.f, 0.f, 4.f), gap_a(-6.f, 0.f, 0.f);
    NavAgentId a = w.add_agent(start, sheep());
    NavPath route;
    ASSERT_TRUE(w.calculate_path(a, goal, route));
    ASSERT_EQ(route.status, NavPathStatus::Complete);
    EXPECT_GT(route.length(), 15.f);

    // Gap B opens; the tiles around it are rebuilt. The agent is given the old route.
    w.set_obstacle_enabled(gate_b, false);
    w.update(kDt);
    NavPath shortcut;
    ASSERT_EQ(w.calculate_path(start, goal, shortcut), NavPathStatus::Complete);
    EXPECT_LT(shortcut.length(), 9.f);

    ASSERT_TRUE(w.set_path(a, route));
    EXPECT_TRUE(w.has_path(a));
    EXPECT_LT(glm::distance(w.path_end(a), route.end()), 1e-3f);
    float closest_to_a = 1e9f;
    ASSERT_TRUE(run_until(w, 20.f, [&] {
        closest_to_a = std::min(closest_to_a, flat_distance(w.position(a), gap_a));
        return arrived(w, a);
    }));
    EXPECT_LT(closest_to_a, 0.8f) << "the agent went through gap A, as its path said";
    EXPECT_LT(flat_distance(w.position(a), goal), 0.1f);
}

TEST(NavWorld, SetPathAlsoWorksWithAnUnchangedMesh) {
    NavGeometry g = field();
    wall_x(g, -10.f, 6.f, 0.f);
    NavWorld w;
    ASSERT_TRUE(w.bake(g));
    NavAgentId a = w.add_agent(Vec3(0.f, 0.f, -5.f), sheep());
    NavPath route;
    ASSERT_TRUE(w.calculate_path(a, Vec3(0.f, 0.f, 5.f), route));
    ASSERT_TRUE(w.set_path(a, route));
    EXPECT_NEAR(w.remaining_distance(a), route.length(), 0.05f);
    ASSERT_TRUE(run_until(w, 20.f, [&] { return arrived(w, a); }));
    EXPECT_LT(flat_distance(w.position(a), Vec3(0.f, 0.f, 5.f)), 0.1f);
}

TEST(NavWorld, SetDestinationUpdatesThePathEndAtOnce) {
    NavWorld w;
    ASSERT_TRUE(w.bake(field()));
    NavAgentId a = w.add_agent(Vec3(0.f), sheep());
    EXPECT_FALSE(w.has_path(a));
    EXPECT_EQ(w.path_end(a), w.position(a));

    ASSERT_TRUE(w.set_destination(a, Vec3(5.f, 0.f, 0.f)));
    EXPECT_LT(flat_distance(w.path_end(a), Vec3(5.f, 0.f, 0.f)), 1e-3f);
    w.update(kDt);
    EXPECT_LT(flat_distance(w.path_end(a), Vec3(5.f, 0.f, 0.f)), 1e-3f);
    EXPECT_GT(glm::length(w.velocity(a)), 0.f);

    // A new destination replaces the path, again at once.
    ASSERT_TRUE(w.set_destination(a, Vec3(-5.f, 0.f, 3.f)));
    EXPECT_LT(flat_distance(w.path_end(a), Vec3(-5.f, 0.f, 3.f)), 1e-3f);
    ASSERT_TRUE(run_until(w, 15.f, [&] { return arrived(w, a); }));
    EXPECT_LT(flat_distance(w.position(a), Vec3(-5.f, 0.f, 3.f)), 0.1f);

    // A destination off the mesh is clamped to its nearest point.
    ASSERT_TRUE(w.set_destination(a, Vec3(40.f, 0.f, 0.f)));
    EXPECT_EQ(w.path_status(a), NavPathStatus::Complete);
    EXPECT_NEAR(w.path_end(a).x, 9.7f, 0.11f);
}

TEST(NavWorld, ResetPathStopsTheAgentAtOnce) {
    NavWorld w;
    ASSERT_TRUE(w.bake(field()));
    NavAgentId a = w.add_agent(Vec3(-5.f, 0.f, 0.f), sheep());
    ASSERT_TRUE(w.set_destination(a, Vec3(5.f, 0.f, 0.f)));
    run(w, 1.f);
    ASSERT_GT(glm::length(w.velocity(a)), 1.f);
    w.reset_path(a);
    EXPECT_FALSE(w.has_path(a));
    EXPECT_EQ(glm::length(w.velocity(a)), 0.f);
    EXPECT_EQ(w.path_end(a), w.position(a));
    Vec3 at = w.position(a);
    run(w, 1.f);
    EXPECT_LT(glm::distance(w.position(a), at), 1e-3f);
    EXPECT_EQ(w.remaining_distance(a), 0.f);
}

TEST(NavWorld, WarpAndReenableTakeTheNewPosition) {
    NavWorld w;
    ASSERT_TRUE(w.bake(field()));
    NavAgentId a = w.add_agent(Vec3(0.f), sheep());
    ASSERT_TRUE(w.set_destination(a, Vec3(5.f, 0.f, 5.f)));
    run(w, 0.5f);

    EXPECT_TRUE(w.warp(a, Vec3(-4.f, 0.3f, 2.f)));
    EXPECT_LT(flat_distance(w.position(a), Vec3(-4.f, 0.f, 2.f)), 1e-3f);
    EXPECT_FALSE(w.has_path(a));
    run(w, 0.5f);
    EXPECT_LT(flat_distance(w.position(a), Vec3(-4.f, 0.f, 2.f)), 1e-3f);

    // Disabled, moved, enabled: the agent starts from where it was put.
    w.set_agent_enabled(a, false);
    EXPECT_FALSE(w.agent_enabled(a));
    w.warp(a, Vec3(3.f, 0.f, -3.f));
    w.set_agent_enabled(a, true);
    EXPECT_LT(flat_distance(w.position(a), Vec3(3.f, 0.f, -3.f)), 1e-3f);
    ASSERT_TRUE(w.set_destination(a, Vec3(3.f, 0.f, 0.f)));
    ASSERT_TRUE(run_until(w, 10.f, [&] { return arrived(w, a); }));

    // A disabled agent is out of the crowd: others pass through its place.
    w.set_agent_enabled(a, false);
    EXPECT_FALSE(w.set_destination(a, Vec3(0.f)));
    EXPECT_FALSE(w.has_path(a));
}

TEST(NavWorld, AgentsAvoidEachOther) {
    NavWorld w;
    ASSERT_TRUE(w.bake(field()));
    NavAgentId a = w.add_agent(Vec3(-5.f, 0.f, 0.f), sheep());
    NavAgentId b = w.add_agent(Vec3(5.f, 0.f, 0.f), sheep());
    w.set_destination(a, Vec3(5.f, 0.f, 0.f));
    w.set_destination(b, Vec3(-5.f, 0.f, 0.f));
    float closest = 1e9f;
    run_until(w, 12.f, [&] {
        closest = std::min(closest, flat_distance(w.position(a), w.position(b)));
        return arrived(w, a) && arrived(w, b);
    });
    EXPECT_GT(closest, 0.5f) << "two agents of radius 0.3 passed without overlapping much";
    EXPECT_LT(flat_distance(w.position(a), Vec3(5.f, 0.f, 0.f)), 0.1f);
    EXPECT_LT(flat_distance(w.position(b), Vec3(-5.f, 0.f, 0.f)), 0.1f);
}

TEST(NavWorld, NoMeshMeansNoPathAndNoCrash) {
    NavWorld w;
    NavPath path;
    EXPECT_EQ(w.calculate_path(Vec3(0.f), Vec3(1.f, 0.f, 0.f), path), NavPathStatus::Invalid);
    EXPECT_FALSE(w.nearest_point(Vec3(0.f)).has_value());
    NavAgentId a = w.add_agent(Vec3(1.f, 0.f, 2.f));
    EXPECT_FALSE(w.set_destination(a, Vec3(3.f, 0.f, 0.f)));
    EXPECT_FALSE(w.set_path(a, path));
    EXPECT_EQ(w.path_end(a), Vec3(1.f, 0.f, 2.f));
    w.update(kDt);
    // Baking later puts the agent on the mesh.
    ASSERT_TRUE(w.bake(field()));
    EXPECT_TRUE(w.set_destination(a, Vec3(3.f, 0.f, 0.f)));
}
