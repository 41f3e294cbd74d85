#include <gtest/gtest.h>

#include "platform/math.h"
#include "platform/random.h"

using namespace engine;

TEST(Math, RoundsHalvesToEven) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {4.5f, 4}, {0.51f, 1}, {-0.5f, 0}, {-1.5f, -2}};
    for (auto c : cases) EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
}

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
        b.inside_unit_sphere();
    }
    EXPECT_EQ(a.range(3, 3), 3) << "an empty range gives its minimum";
}
