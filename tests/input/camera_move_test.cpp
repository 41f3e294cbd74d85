// Camera control: panning stays inside the rig's rectangle, a pinch clamps the field of view and
// the listener's height, the wheel's step is taken only when four times it would still fit, and
// the two stop flags stop what they should.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "input/camera_move.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/virtual_camera.h"

using namespace farm;

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class CameraControl : public ::testing::Test {
  protected:
    void SetUp() override {
        CameraMove::CanMoveCamera = true;
        rig = &scene.create("CameraRig");
        // Looking down at the field from its corner, as the game's rig does.
        rig->transform().local_rotation = look_rotation(Vec3(13.7f, -16.f, 19.f));
        camera = &rig->add<Camera>();
        lens = &rig->add<VirtualCamera>();
        lens->lens.field_of_view = 42.f;
        listener = &scene.create("AudioListener");
        listener->transform().local_position = {2.f, 20.f, 4.f};
        swipe = &scene.create("SwipeHint");
        finger = &scene.create("FingerHint");
        finger->set_active(false);
        move = &rig->add<CameraMove>();
        move->speed = 2.f;
        move->minX = -30.f;
        move->maxX = 0.f;
        move->minZ = -30.f;
        move->maxZ = 0.f;
        move->ZoomMin = 20.f;
        move->ZoomMax = 60.f;
        move->AudioListener = listener;
        move->fingerSwipe_tutorial = swipe;
        move->finger_tutorial = finger;
        scene.frame(kFrame);  // start-up: the rig goes to its start point
        // Most cases start from the middle of the rectangle.
        rig->transform().set_position({-15.f, 16.f, -15.f});
    }
    void TearDown() override { CameraMove::CanMoveCamera = true; }

    void step(const std::function<void(InputState&)>& feed = {}) {
        engine.input.new_frame();
        if (feed) feed(engine.input);
        scene.frame(kFrame);
    }
    void mouse_drag(Vec2 by, int frames = 1) {
        move->isMobileInput = false;
        step([](InputState& in) { in.mouse_move({500.f, 300.f}); });
        step([](InputState& in) { in.mouse_press(MouseButton::Secondary); });
        Vec2 at{500.f, 300.f};
        for (int i = 0; i < frames; ++i) {
            at += by;
            step([at](InputState& in) { in.mouse_move(at); });
        }
        step([](InputState& in) { in.mouse_release(MouseButton::Secondary); });
    }
    void finger_drag(Vec2 from, Vec2 by, int frames = 1) {
        move->isMobileInput = true;
        step([from](InputState& in) { in.touch_down(0, from); });
        Vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at += by;
            step([at](InputState& in) { in.touch_move(0, at); });
        }
        step([](InputState& in) { in.touch_up(0); });
        step();
    }
    void pinch(float spread_from, float spread_to) {
        move->isMobileInput = true;
        Vec2 c{640.f, 360.f};
        step([&](InputState& in) {
            in.touch_down(0, c - Vec2(spread_from * 0.5f, 0.f));
            in.touch_down(1, c + Vec2(spread_from * 0.5f, 0.f));
        });
        step([&](InputState& in) {
            in.touch_move(0, c - Vec2(spread_to * 0.5f, 0.f));
            in.touch_move(1, c + Vec2(spread_to * 0.5f, 0.f));
        });
        step([](InputState& in) {
            in.touch_up(0);
            in.touch_up(1);
        });
        step();
    }
    void wheel(float s) {
        move->isMobileInput = false;
        step([s](InputState& in) { in.mouse_scroll(s); });
    }
    Vec3 rig_at() const { return rig->transform().position(); }
    float listener_y() const { return listener->transform().position().y; }

    MemoryPreferenceStore prefs;
    Engine engine{prefs};
    Scene scene{engine};
    SceneObject* rig = nullptr;
    SceneObject* listener = nullptr;
    SceneObject* swipe = nullptr;
    SceneObject* finger = nullptr;
    Camera* camera = nullptr;
    VirtualCamera* lens = nullptr;
    CameraMove* move = nullptr;
};

}  // namespace

TEST_F(CameraControl, StartsAtItsStartPointWithTheRigsLens) {
    auto& other = scene.create("OtherRig");
    auto& child = scene.create("Lens", &other.transform());
    auto& child_lens = child.add<VirtualCamera>();
    auto& m = other.add<CameraMove>();
    step();
    EXPECT_EQ(m.rigLens.get(), &child_lens);
    EXPECT_EQ(other.transform().position(), Vec3(-22.4f, 28.9f, -22.4f));
    EXPECT_EQ(move->rigLens.get(), lens);
}

TEST_F(CameraControl, PanningNeverLeavesTheRectangleNorChangesTheHeight) {
    struct Case {
        bool touch;
        Vec2 by;  // pixels a frame, for 60 frames
        Vec3 start;
    } cases[] = {
        {false, {400.f, 0.f}, {-15.f, 16.f, -15.f}},     {false, {-400.f, 0.f}, {-15.f, 16.f, -15.f}},
        {false, {0.f, 400.f}, {-15.f, 16.f, -15.f}},     {false, {0.f, -400.f}, {-15.f, 16.f, -15.f}},
        {false, {300.f, 300.f}, {-1.f, 16.f, -1.f}},     {true, {400.f, 0.f}, {-15.f, 16.f, -15.f}},
        {true, {-400.f, 300.f}, {-29.f, 16.f, -2.f}},    {true, {0.f, -400.f}, {-15.f, 16.f, -15.f}},
        {true, {-300.f, -300.f}, {-15.f, 28.9f, -15.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.touch ? "touch " : "mouse ") << c.by.x << "," << c.by.y);
        rig->transform().set_position(c.start);
        if (c.touch)
            finger_drag({640.f, 360.f}, c.by, 60);
        else
            mouse_drag(c.by, 60);
        Vec3 p = rig_at();
        EXPECT_GE(p.x, move->minX);
        EXPECT_LE(p.x, move->maxX);
        EXPECT_GE(p.z, move->minZ);
        EXPECT_LE(p.z, move->maxZ);
        EXPECT_FLOAT_EQ(p.y, c.start.y);
        // A drag that long pins the rig against a side of the rectangle.
        bool at_side = p.x == move->minX || p.x == move->maxX || p.z == move->minZ || p.z == move->maxZ;
        EXPECT_TRUE(at_side) << p.x << " " << p.z;
    }
}

TEST_F(CameraControl, TheGroundFollowsTheMouseAndTheFinger) {
    // Mouse: each pixel is a tenth of the axis, times 20 and the frame time, against the drag.
    Vec3 right = rig->transform().right();
    Vec3 start = rig_at();
    mouse_drag({30.f, 0.f});
    Vec3 moved = rig_at() - start;
    EXPECT_NEAR(glm::dot(moved, right), -30.f / 10.f * 20.f * kFrame, 1e-4f);
    EXPECT_NEAR(moved.y, 0.f, 1e-6f);

    // Finger: delta times speed and frame time, against the drag; forward is the rig's view laid flat.
    Vec3 forward = glm::normalize(glm::cross(right, kUp));
    start = rig_at();
    finger_drag({640.f, 360.f}, {0.f, 30.f});
    moved = rig_at() - start;
    EXPECT_NEAR(glm::dot(moved, forward), -30.f * 2.f * kFrame, 1e-4f);
    EXPECT_NEAR(glm::dot(moved, right), 0.f, 1e-4f);
}

TEST_F(CameraControl, AFingerMustMoveMoreThanHalfAPixelToPan) {
    struct Case {
        float moved;
        bool pans;
    } cases[] = {{0.f, false}, {0.5f, false}, {0.6f, true}, {10.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        Vec3 start = rig_at();
        finger_drag({640.f, 360.f}, {c.moved, 0.f});
        EXPECT_EQ(rig_at() != start, c.pans);
    }
}

TEST_F(CameraControl, APinchClampsTheFieldOfViewAndTheListener) {
    struct Case {
        float fov, listener;  // before
        float from, to;       // finger spread, pixels
        float want_fov, want_listener;
    } cases[] = {
        {42.f, 20.f, 200.f, 280.f, 40.f, 18.f},   // spread: d = 2, zoom in, listener sinks
        {42.f, 20.f, 280.f, 200.f, 44.f, 22.f},   // pinch together: zoom out, listener capped at 22
        {42.f, 20.f, 100.f, 2100.f, 20.f, 15.f},  // far apart: both at their lower bounds
        {42.f, 20.f, 2100.f, 100.f, 60.f, 22.f},  // far together: both at their upper bounds
        {30.f, 28.f, 200.f, 240.f, 29.f, 22.f},   // a listener the wheel raised is pulled into range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        lens->lens.field_of_view = c.fov;
        listener->transform().set_position({2.f, c.listener, 4.f});
        move->distance = 0.f;
        pinch(c.from, c.to);
        EXPECT_NEAR(lens->lens.field_of_view, c.want_fov, 1e-4f);
        EXPECT_NEAR(listener_y(), c.want_listener, 1e-4f);
        EXPECT_EQ(listener->transform().position().x, 2.f);
        EXPECT_NEAR(camera->field_of_view, c.want_fov, 1e-4f);  // the real camera follows its lens
    }
}

TEST_F(CameraControl, TheWheelTakesAStepOnlyWhenFourTimesItWouldStillFit) {
    struct Case {
        float fov, s;
        float want_fov, want_listener;  // listener starts at 20
    } cases[] = {
        {42.f, 1.f, 37.f, 15.f},    // 42 - 20 = 22 fits: step of 5, listener clamped at 15
        {41.f, 1.f, 36.f, 15.f},    //
        {40.f, 1.f, 40.f, 20.f},    // 40 - 20 = 20 touches the bound: ignored entirely
        {39.f, -1.f, 44.f, 30.f},   // 59 fits: step out, listener clamped at 30
        {40.f, -1.f, 40.f, 20.f},   // 60 touches the upper bound: ignored
        {30.f, 0.1f, 29.5f, 18.f},  // a tenth of a notch
        {30.f, -0.25f, 31.25f, 25.f}, {30.f, 0.f, 30.f, 20.f},  // no wheel, no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fov " << c.fov << " wheel " << c.s);
        lens->lens.field_of_view = c.fov;
        listener->transform().set_position({2.f, 20.f, 4.f});
        wheel(c.s);
        EXPECT_NEAR(lens->lens.field_of_view, c.want_fov, 1e-4f);
        EXPECT_NEAR(listener_y(), c.want_listener, 1e-4f);
    }
}

TEST_F(CameraControl, StopFlagsStopWhatTheyShould) {
    struct Case {
        bool stopped, can_move, touch;
        bool moves;
    } cases[] = {
        {true, true, false, false},   // stopped: the mouse does nothing
        {true, true, true, false},    // stopped: touches do nothing
        {false, false, true, false},  // placing feed: touches neither pan nor pinch
        {false, false, false, true},  // placing feed does not concern the mouse
        {false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stopped << c.can_move << c.touch);
        move->IsStoped = c.stopped;
        CameraMove::CanMoveCamera = c.can_move;
        lens->lens.field_of_view = 42.f;
        Vec3 start = rig_at();
        if (c.touch) {
            finger_drag({640.f, 360.f}, {40.f, 0.f});
            move->distance = 0.f;
            pinch(200.f, 400.f);
        } else {
            mouse_drag({40.f, 0.f});
            wheel(1.f);
        }
        EXPECT_EQ(rig_at() != start, c.moves);
        EXPECT_EQ(lens->lens.field_of_view != 42.f, c.moves);
    }
}

TEST_F(CameraControl, TheFirstMousePanSwapsTheSwipeHintForTheFingerHint) {
    finger_drag({640.f, 360.f}, {40.f, 0.f});
    EXPECT_TRUE(swipe->active_self()) << "a touch pan leaves the hints alone";
    mouse_drag({40.f, 0.f});
    EXPECT_FALSE(swipe->active_self());
    EXPECT_TRUE(finger->active_self());
    finger->set_active(false);
    mouse_drag({40.f, 0.f});
    EXPECT_FALSE(finger->active_self()) << "only the swipe hint's leaving shows the finger hint";
}
