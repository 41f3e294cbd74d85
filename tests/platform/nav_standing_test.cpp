// Agents that stand still keep their place in the crowd at a small cost: what the others do
// around them must not change, and a standing agent must walk again as soon as it has to.
#include <gtest/gtest.h>

#include <vector>

#include "platform/nav/nav_world.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

NavGeometry field() {
    NavGeometry g;
    g.add_ground_rect(Vec3(0.f), Vec2(20.f, 20.f));
    return g;
}

NavAgentParams sheep(NavAvoidance avoidance = NavAvoidance::High) {
    NavAgentParams p;
    p.speed = 2.f;
    p.radius = 0.3f;
    p.height = 0.8f;
    p.avoidance = avoidance;
    return p;
}

/// A knot of five standing agents on the line from (-6, 0) to (6, 0), and a walker sent
/// through it; every agent's position after each step.
std::vector<Vec3> walk_through_a_knot(bool lean, NavAvoidance walker_avoidance) {
    NavWorld w;
    EXPECT_TRUE(w.bake(field()));
    w.set_lean_crowd(lean);
    std::vector<NavAgentId> agents;
    for (Vec3 at : {Vec3(0.f, 0.f, 0.f), Vec3(0.7f, 0.f, 0.3f), Vec3(-0.6f, 0.f, -0.4f), Vec3(0.1f, 0.f, 0.8f),
                    Vec3(0.2f, 0.f, -0.7f)})
        agents.push_back(w.add_agent(at, sheep()));
    NavAgentId walker = w.add_agent(Vec3(-6.f, 0.f, 0.05f), sheep(walker_avoidance));
    agents.push_back(walker);
    EXPECT_TRUE(w.set_destination(walker, Vec3(6.f, 0.f, 0.05f)));
    std::vector<Vec3> trace;
    for (int i = 0; i < 6 * 60; ++i) {
        w.update(kDt);
        for (NavAgentId a : agents) trace.push_back(w.position(a));
    }
    EXPECT_GT(glm::distance(w.position(walker), Vec3(-6.f, 0.f, 0.05f)), 6.f) << "the walker got through";
    return trace;
}

}  // namespace

// Standing agents sample no avoidance and look for neighbours only within a touch; both are
// exact for an agent with nowhere to go, so a walker that barges through (or steers around)
// a standing knot moves it exactly as at full settings.
TEST(NavStanding, AStandingKnotIsPushedExactlyAsAtFullSettings) {
    for (NavAvoidance walker : {NavAvoidance::None, NavAvoidance::High}) {
        SCOPED_TRACE(static_cast<int>(walker));
        std::vector<Vec3> lean = walk_through_a_knot(true, walker);
        std::vector<Vec3> full = walk_through_a_knot(false, walker);
        ASSERT_EQ(lean.size(), full.size());
        float moved = 0.f;
        for (std::size_t i = 0; i < lean.size(); ++i) {
            ASSERT_EQ(lean[i], full[i]) << "step " << i / 6 << ", agent " << i % 6;
            if (i % 6 != 5) moved = std::max(moved, glm::distance(lean[i], full[i % 6]));
        }
        if (walker == NavAvoidance::None) {
            EXPECT_GT(moved, 0.05f) << "the knot gave way to the walker";
        }
    }
}

TEST(NavStanding, AnAgentStandsWithoutAWayOrAtItsEndAndWalksWhenItHasOne) {
    NavWorld w;
    ASSERT_TRUE(w.bake(field()));
    NavAgentId a = w.add_agent(Vec3(-3.f, 0.f, 0.f), sheep());
    NavAgentId b = w.add_agent(Vec3(3.f, 0.f, 0.f), sheep());
    w.update(kDt);
    EXPECT_EQ(w.standing_agent_count(), 2);

    ASSERT_TRUE(w.set_destination(a, Vec3(-3.f, 0.f, 4.f)));
    EXPECT_EQ(w.standing_agent_count(), 1) << "a new way wakes it at once";
    for (int i = 0; i < 60; ++i) w.update(kDt);
    EXPECT_EQ(w.standing_agent_count(), 1) << "walking";
    for (int i = 0; i < 5 * 60; ++i) w.update(kDt);
    EXPECT_LT(glm::distance(w.position(a), Vec3(-3.f, 0.f, 4.f)), 0.1f);
    EXPECT_EQ(w.standing_agent_count(), 2) << "arrived, it stands with its path kept";
    EXPECT_TRUE(w.has_path(a));

    // Pushed well off its end by one that barges through, it walks back with full steering and
    // stands there again.
    w.set_agent_params(b, sheep(NavAvoidance::None));
    w.warp(b, Vec3(-3.f, 0.f, 0.f));
    ASSERT_TRUE(w.set_destination(b, Vec3(-3.f, 0.f, 8.f)));
    bool woke = false;
    for (int i = 0; i < 8 * 60; ++i) {
        w.update(kDt);
        if (w.standing_agent_count() == 0) woke = true;
    }
    EXPECT_TRUE(woke) << "the agent at the end was pushed off it and walked again";
    EXPECT_EQ(w.standing_agent_count(), 2) << "both at their ends";
    EXPECT_LT(glm::distance(w.position(a), Vec3(-3.f, 0.f, 4.f)), 0.1f);
}

TEST(NavStanding, FullSettingsForAMeasureLeaveTheStandingAsTheyWere) {
    NavWorld w;
    ASSERT_TRUE(w.bake(field()));
    NavAgentId a = w.add_agent(Vec3(0.f), sheep());
    w.add_agent(Vec3(2.f, 0.f, 0.f), sheep());
    ASSERT_TRUE(w.set_destination(a, Vec3(0.f, 0.f, 3.f)));
    for (int i = 0; i < 4 * 60; ++i) w.update(kDt);
    ASSERT_EQ(w.standing_agent_count(), 2);
    w.set_lean_crowd(false);
    w.step_crowd(1e-6f);
    w.set_lean_crowd(true);
    EXPECT_TRUE(w.lean_crowd());
    EXPECT_EQ(w.standing_agent_count(), 2);
    EXPECT_TRUE(w.has_path(a)) << "a bare crowd step repairs and settles nothing";
}
