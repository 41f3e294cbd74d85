// The scenery: trees that sway from a sine of the game time, and groups of objects that appear
// after a delay.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "scenery/dealyed_activation.h"
#include "scenery/tree_swinger.h"

using namespace farm;

namespace {

constexpr float kFrame = 1.f / 60.f;

// A quaternion and its negation describe the same rotation, hence the absolute value of the dot
// product. For unit quaternions the dot is the cosine of half the angle between them, so the 1e-5
// margin accepts a difference of about half a degree.
bool same_rotation(engine::Quat a, engine::Quat b) {
    return std::abs(glm::dot(a, b)) > 1.f - 1e-5f;
}

class Scenery : public ::testing::Test {
  protected:
    /// A swinger with `trees` children, made and given its first frame.
    TreeSwinger& grove(int trees, const std::function<void(TreeSwinger&)>& settings) {
        auto& o = scene.create("Trees");
        auto& swinger = o.add<TreeSwinger>();
        settings(swinger);
        // The children are made after the settings are applied and before any frame runs. No frame
        // is stepped here, so a test calls frames(1) before it looks at `trees`.
        for (int i = 0; i < trees; ++i) scene.create("Tree" + std::to_string(i), &o.transform());
        return swinger;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(kFrame);
    }
    // Lean in degrees, taken from how far the rotated forward vector dips. Turning about y leaves
    // f.y alone, so the heading does not disturb the result: a 4 degree lean gives f.y = -sin(4°)
    // and reads as 4 at any heading.
    float pitch_of(const engine::Transform& t) {
        engine::Vec3 f = t.rotation() * engine::kForward;
        return glm::degrees(std::asin(-f.y));
    }

    // Declaration order matters: the engine is built on the store and the scene on the engine, and
    // they are destroyed in reverse. The seed 5 is repeated by the reference generator in the last
    // test.
    engine::MemoryPreferenceStore prefs;
    engine::Engine engine{prefs, 5};
    engine::Scene scene{engine};
};

}  // namespace

TEST_F(Scenery, WithoutRandomnessEveryTreeSwaysTheSameInPhaseFromUpright) {
    TreeSwinger& s = grove(3, [](TreeSwinger& t) {
        t.swingSpeedX = 2.f;
        t.swingMaxAngleX = 4.f;
        t.direction = 30.f;
    });
    frames(1);
    ASSERT_EQ(s.trees.size(), 3u);
    for (const SwingingTree& t : s.trees) {
        EXPECT_FLOAT_EQ(t.speedX, 2.f);
        EXPECT_FLOAT_EQ(t.maxAngleX, 4.f);
        EXPECT_FLOAT_EQ(t.direction, 30.f);
    }
    // The sway starts from upright: one frame in, a tree leans by 4 sin(2 t) only.
    float first = static_cast<float>(scene.clock().time);
    EXPECT_NEAR(pitch_of(*s.trees[0].tree), 4.f * std::sin(first * 2.f), 1e-3f);
    // At about 1/60 s the lean is 4 sin(0.033), roughly 0.13 degrees; a random starting phase
    // would usually exceed this bound.
    EXPECT_LT(std::abs(pitch_of(*s.trees[0].tree)), 0.2f);
    frames(30);
    float t = static_cast<float>(scene.clock().time);
    float expected = 4.f * std::sin(t * 2.f);
    for (const SwingingTree& tree : s.trees) {
        EXPECT_NEAR(pitch_of(*tree.tree), expected, 1e-2f);
        EXPECT_TRUE(same_rotation(tree.tree->rotation(), s.trees[0].tree->rotation()));
    }
}

TEST_F(Scenery, WithoutYSwayEachTreeKeepsItsOwnHeadingAndSwaysOnlyAboutX) {
    TreeSwinger& s = grove(4, [](TreeSwinger& t) {
        t.swingSpeedX = 1.5f;
        t.swingMaxAngleX = 3.f;
        t.swingMaxAngleY = 20.f;  // unused while y swaying is off
        t.direction = 90.f;
        t.directionRandomness = 45.f;
    });
    frames(1);
    for (int step = 0; step < 4; ++step) {
        frames(25);
        for (const SwingingTree& tree : s.trees) {
            // 90 plus or minus the randomness of 45 gives 45 to 135.
            EXPECT_GE(tree.direction, 45.f);
            EXPECT_LE(tree.direction, 135.f);
            engine::Quat heading_only = engine::euler_degrees(0.f, tree.direction, 0.f);
            float t = static_cast<float>(scene.clock().time);
            // The heading stands on the left, so the sway turns about the tree's own x axis;
            // swapped, trees would lean about the parent's axis instead.
            engine::Quat expected = heading_only * engine::euler_degrees(3.f * std::sin(t * 1.5f), 0.f, 0.f);
            EXPECT_TRUE(same_rotation(tree.tree->rotation(), expected)) << step;
        }
    }
    // Headings differ from tree to tree.
    EXPECT_NE(s.trees[0].direction, s.trees[1].direction);
}

TEST_F(Scenery, ATreeAddedAfterTheStartDoesNotSway) {
    TreeSwinger& s = grove(1, [](TreeSwinger& t) { t.swingMaxAngleX = 5.f; });
    frames(1);
    auto& late = scene.create("LateTree", &s.transform());
    frames(40);
    EXPECT_EQ(s.trees.size(), 1u);
    EXPECT_TRUE(same_rotation(late.transform().rotation(), engine::identity_rotation()));
}

TEST_F(Scenery, DelayedChildrenAreHiddenAtTheStartAndAllShownAfterTheDelay) {
    auto& group = scene.create("Group");
    auto& later = group.add<DealyedActivation>();
    later.delay = 1.f;
    std::vector<engine::SceneObject*> children;
    for (int i = 0; i < 3; ++i) children.push_back(&scene.create("Child" + std::to_string(i), &group.transform()));
    frames(1);
    for (auto* c : children) EXPECT_FALSE(c->active_self());
    EXPECT_EQ(later.childs.size(), 3u);
    // 58 frames in all, about 0.97 s; the four that follow bring it to 62, about 1.03 s, so the
    // one second delay falls between the two checks.
    frames(57);  // just short of a second
    for (auto* c : children) EXPECT_FALSE(c->active_self());
    frames(4);
    for (auto* c : children) EXPECT_TRUE(c->active_self());
    EXPECT_TRUE(later.childs.empty());
}

TEST_F(Scenery, AnEmptyDelayedGroupEndsAtOnceAndTheGameDrawsAreUntouched) {
    engine::Random reference(5);
    auto& group = scene.create("Group");
    group.add<DealyedActivation>().delay = 0.5f;
    auto& full = scene.create("Full");
    full.add<DealyedActivation>().delay = 0.5f;
    for (int i = 0; i < 4; ++i) scene.create("Child", &full.transform());
    grove(3, [](TreeSwinger& t) { t.swingSpeedRandomnessX = 1.f; });
    // One second of frames outlasts both half second delays, so the activations have run before
    // the generators are compared.
    frames(60);
    // The scenery drew from generators of its own.
    EXPECT_EQ(engine.random.next(), reference.next());
}
