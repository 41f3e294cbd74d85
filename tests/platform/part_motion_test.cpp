// Rigid-part motions: the first of the controller's motion bools that is true picks the motion,
// and a change of motion blends over its time instead of jumping.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/part_motion.h"
#include "platform/prefs.h"

using namespace engine;

namespace {

class PartMotionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& animal = scene.create("Animal");
        animator = &animal.add<Animator>();
        motion = &animal.add<PartMotion>();
        part = &scene.create("Leg", &animal.transform()).transform();
        motion->parts = {part};
        motion->motion_bools = {"Run", "Walk"};
        // Motion m stands the part m metres along x, whatever the time.
        motion->pose = [](int m, float) {
            return std::vector<Mat4>{glm::translate(Mat4(1.f), Vec3(float(m), 0.f, 0.f))};
        };
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(kFrame);
    }
    static constexpr float kFrame = 0.02f;

    MemoryPreferenceStore prefs;
    Engine engine{prefs, 1};
    Scene scene{engine};
    Animator* animator = nullptr;
    PartMotion* motion = nullptr;
    Transform* part = nullptr;
};

}  // namespace

TEST_F(PartMotionTest, TheFirstTrueBoolPicksTheMotionAndNoneIdles) {
    EXPECT_EQ(motion->motion, 0);
    EXPECT_FLOAT_EQ(part->local_position.x, 0.f);
    animator->set_bool("Walk", true);
    frames(1);
    EXPECT_EQ(motion->motion, 2);
    animator->set_bool("Run", true);
    frames(1);
    EXPECT_EQ(motion->motion, 1) << "the earlier bool wins";
    animator->set_bool("Run", false);
    animator->set_bool("Walk", false);
    frames(1);
    EXPECT_EQ(motion->motion, 0);
}

TEST_F(PartMotionTest, AChangeOfMotionBlendsOverItsTime) {
    animator->set_bool("Walk", true);
    frames(1);
    float x = part->local_position.x;
    EXPECT_GT(x, 0.f);
    EXPECT_LT(x, 2.f) << "one frame into the blend the part is on its way";
    frames(int(motion->blend_seconds / kFrame) + 1);
    EXPECT_FLOAT_EQ(part->local_position.x, 2.f);
}
