/*
 * Checks the rounding and rotation helpers, then pins down the seeded random generator. The
 * rotation checks allow a small tolerance, while the seeded draws are compared exactly. Each draw
 * moves the generator's state on, so the order and number of calls inside a random test are part
 * of what it expects.
 */
#include <gtest/gtest.h>

#include "platform/math.h"
#include "platform/random.h"

using namespace engine;

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2. 0.51 is no tie and goes up to 1.
TEST(Math, RoundsHalvesToEven) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {4.5f, 4}, {0.51f, 1}, {-0.5f, 0}, {-1.5f, -2}};
    for (auto c : cases) EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
}

// Yaw is measured from +z towards +x, in degrees. Straight back must come out as 180, not as -180,
// although both name the same direction.
TEST(Math, YawAndLookRotationFollowTheConventionsOfSpace) {
    EXPECT_NEAR(yaw_of(look_rotation({1.f, 0.f, 0.f})), 90.f, 1e-3f);
    EXPECT_NEAR(yaw_of(look_rotation({0.f, 0.f, -1.f})), 180.f, 1e-3f);
    Vec3 f = look_rotation({0.f, 0.f, 1.f}) * kForward;
    EXPECT_NEAR(f.z, 1.f, 1e-5f);
    EXPECT_NEAR(signed_angle(kForward, kRight, kUp), 90.f, 1e-3f);
    EXPECT_NEAR(signed_angle(kRight, kForward, kUp), -90.f, 1e-3f);
    Vec3 r = yaw_rotation(90.f) * kForward;
    EXPECT_NEAR(r.x, 1.f, 1e-5f);
}

TEST(Random, RangesRespectTheirBoundsAndTheSeed) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int v = a.range(2, 5);
        EXPECT_GE(v, 2);
        EXPECT_LT(v, 5);
        EXPECT_EQ(v, b.range(2, 5));
        EXPECT_LE(glm::length(a.inside_unit_sphere()), 1.f);
        // The result is dropped on purpose: b has to use up the same draws as a, or the next
        // integers would no longer match.
        b.inside_unit_sphere();
    }
    EXPECT_EQ(a.range(3, 3), 3) << "an empty range gives its minimum";
}

TEST(Random, ASeedGivesTheSameSequenceOnEveryToolchain) {
    // The engine itself: the standard fixes the 10000th output of the default-seeded engine.
    Random standard(5489);
    // Runs 9999 times, so the call after the loop gives the 10000th output.
    for (int i = 1; i < 10000; ++i) standard.next();
    EXPECT_EQ(standard.next(), 9981545732273789042ull);

    // The mappings, draw by draw. A change here changes every seeded game: update these values
    // only together with the seeded scenarios' expectations.
    Random r(42);
    // From here on all draws share r, so adding, removing or reordering one shifts the values
    // after it.
    EXPECT_EQ(r.next(), 13930160852258120406ull);
    EXPECT_EQ(r.next(), 11788048577503494824ull);
    for (int expected : {7, 1, 9, 0, 5, 3}) EXPECT_EQ(r.range(0, 10), expected);
    for (int expected : {273871, 390269, 12379}) EXPECT_EQ(r.range(-3, 1000000), expected);
    // The distance between these bounds does not fit in a 32-bit int, so this guards the width
    // calculation against overflow.
    EXPECT_EQ(r.range(INT32_MIN, INT32_MAX), 101814728);
    for (float expected : {66.6976776f, 49.4417419f, 117.557922f}) EXPECT_EQ(r.range(-180.f, 180.f), expected);
    for (Vec3 expected : {Vec3(-0.754963815f, 0.546037674f, -0.107606113f),
                          Vec3(0.501938701f, -0.352483511f, 0.490331054f)}) {
        Vec3 p = r.inside_unit_sphere();
        EXPECT_EQ(p.x, expected.x);
        EXPECT_EQ(p.y, expected.y);
        EXPECT_EQ(p.z, expected.z);
    }
    Vec2 q = r.inside_unit_circle();
    EXPECT_EQ(q.x, 0.487297297f);
    EXPECT_EQ(q.y, 0.852205038f);
    // The bound lies above 2^32, so 32 random bits could not cover it.
    EXPECT_EQ(r.below(1000000000000ull), 416048609681ull);
}

TEST(Random, RangesKeepTheirBoundsAndSpreadEvenly) {
    Random r(7);
    for (int i = 0; i < 10000; ++i) {
        // Unlike the integer range, the float range may return its upper bound.
        float v = r.range(-1.f, 1.f);
        ASSERT_GE(v, -1.f);
        ASSERT_LE(v, 1.f);
    }
    int seen[3] = {};
    for (int i = 0; i < 3000; ++i) {
        int v = r.range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        // Shifts -1..1 to the indices 0..2; the two asserts above keep a stray value from writing
        // outside the array.
        ++seen[v + 1];
    }
    // About 1000 each are expected from 3000 draws, and the fixed seed makes the counts repeat on
    // each run.
    for (int n : seen) EXPECT_GT(n, 800) << "each value about a third of the time";
    EXPECT_EQ(r.range(5.f, 5.f), 5.f);
    // Bounds given in reverse must still yield a value between them.
    float swapped = r.range(3.f, 2.f);
    EXPECT_GE(swapped, 2.f);
    EXPECT_LE(swapped, 3.f);
    for (int i = 0; i < 1000; ++i) {
        float s = r.symmetric();
        ASSERT_GE(s, -1.f);
        ASSERT_LT(s, 1.f);
    }
}
