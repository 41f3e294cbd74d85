// The day's camera follows what it must frame, at the same pace at any frame rate, and gives way
// to the player: a pan, a pinch or a wheel step stops it until a few seconds pass with no touch,
// or until the next scare tap.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "herd/animal_paddock.h"
#include "input/camera_move.h"
#include "input/herd_framing.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/virtual_camera.h"
#include "tests/support/bare_farm.h"

using namespace farm;
using namespace engine;

namespace {

constexpr Vec3 kDayCamera{-11.74f, 16.f, -14.99f};
constexpr Vec3 kDayLookAt{7.f, 0.f, -1.f};

/// A camera rig as the game builds it, landed on the day view, with one bought paddock to frame.
struct Rig {
    Rig() {
        CameraMove::CanMoveCamera = true;
        engine.screen_width = 1280;
        engine.screen_height = 720;
        rig = &scene.create("CameraRig");
        rig->transform().local_position = kDayCamera;
        rig->transform().local_rotation = look_rotation(kDayLookAt - kDayCamera);
        camera = &scene.create("Lens", &rig->transform()).add<Camera>();
        framing = &rig->add<HerdFraming>();
        lens = &rig->add<VirtualCamera>();
        lens->lens.field_of_view = 42.f;
        lens->framing.reference_aspect = 16.f / 9.f;
        lens->framing.resting_field_of_view = 42.f;
        lens->framing.views = {{kDayCamera, rig->transform().local_rotation, {kDayLookAt}, Vec4(0.f)}};
        move = &rig->add<CameraMove>();
        move->speed = 2.f;
        move->minX = -32.f;
        move->maxX = -4.f;
        move->minZ = -33.f;
        move->maxZ = -6.f;
        move->ZoomMin = 10.f;
        move->ZoomMax = 70.f;
        move->following = framing;
        // One bought paddock far to the right of where the day view looks, and one not bought.
        paddock = &scene.create("Paddock").add<AnimalPaddock>();
        AnimalPaddock& other = scene.create("OtherPaddock").add<AnimalPaddock>();
        framing->paddocks = {{paddock, {{7.f, 0.f, 13.f}, {11.f, 0.f, 13.f}, {7.f, 1.f, 17.f}, {11.f, 1.f, 17.f}}},
                             {&other, {{-8.f, 0.f, 15.f}}}};
        framing->day_view = 0;
        framing->day_margins = Vec4(0.05f);
        framing->night_margins = Vec4(0.05f);
        framing->lens = lens;
        framing->move = move;
        framing->core = &farm.core;
        framing->listen();
        step();
        paddock->isActive = true;  // bought (its start-up read the empty store)
        // The start-up put the rig at its start point; the day-start flight would have landed here.
        rig->transform().set_position(kDayCamera);
        step();
        framing->DayViewReached();
    }

    void step(const std::function<void(InputState&)>& feed = {}, float dt = 1.f / 60.f) {
        engine.input.new_frame();
        if (feed) feed(engine.input);
        scene.frame(dt);
    }
    void idle(float seconds, float fps = 60.f) {
        for (int i = 0, n = int(seconds * fps + 0.5f); i < n; ++i) step({}, 1.f / fps);
    }
    Vec3 camera_at() const { return camera->transform().position(); }
    /// Where the camera sees a paddock point, as a share of the screen.
    Vec2 seen(Vec3 p) const {
        auto s = camera->world_to_screen(p);
        return s ? Vec2(s->x / 1280.f, s->y / 720.f) : Vec2(-1.f);
    }

    void pan() {
        move->isMobileInput = true;
        step([](InputState& in) { in.touch_down(0, {640.f, 360.f}); });
        step([](InputState& in) { in.touch_move(0, {700.f, 360.f}); });
        step([](InputState& in) { in.touch_up(0); });
    }
    void pinch() {
        move->isMobileInput = true;
        step([](InputState& in) {
            in.touch_down(0, {540.f, 360.f});
            in.touch_down(1, {740.f, 360.f});
        });
        step([](InputState& in) {
            in.touch_move(0, {440.f, 360.f});
            in.touch_move(1, {840.f, 360.f});
        });
        step([](InputState& in) {
            in.touch_up(0);
            in.touch_up(1);
        });
    }
    void wheel() {
        move->isMobileInput = false;
        step([](InputState& in) { in.mouse_scroll(0.2f); });
    }

    MemoryPreferenceStore prefs;
    Engine engine{prefs};
    Scene scene{engine};
    BareFarm farm;
    SceneObject* rig = nullptr;
    Camera* camera = nullptr;
    VirtualCamera* lens = nullptr;
    CameraMove* move = nullptr;
    HerdFraming* framing = nullptr;
    AnimalPaddock* paddock = nullptr;
};

class Following : public ::testing::Test, public Rig {
  protected:
    void TearDown() override { CameraMove::CanMoveCamera = true; }
};

}  // namespace

TEST_F(Following, GlidesToFrameTheBoughtPaddockAtTheSamePaceAtAnyFrameRate) {
    const Vec3 landed = camera_at();
    step();
    const float first_frame = glm::length(camera_at() - landed);
    idle(1.f, 30.f);
    const Vec3 slow = camera_at();
    EXPECT_GT(glm::length(slow - landed), 1.f) << "it moves towards the paddock";

    // The same second at four times the frame rate, from the same landing.
    Rig fast;
    fast.step();
    fast.idle(1.f, 120.f);
    EXPECT_LT(glm::length(fast.camera_at() - slow), 0.02f);

    idle(6.f);
    for (const Vec3& p : framing->paddocks[0].keep) {
        Vec2 s = seen(p);
        EXPECT_TRUE(s.x > 0.f && s.x < 1.f && s.y > 0.f && s.y < 1.f) << p.x << " " << p.z << " at " << s.x << " " << s.y;
    }
    EXPECT_LT(first_frame, 0.05f * glm::length(camera_at() - landed)) << "it glides: no jump";
    const Vec3 paddock_middle{9.f, 0.f, 15.f};
    EXPECT_LT(glm::length(camera_at() - paddock_middle), glm::length(landed - paddock_middle))
        << "it stands nearer the paddock than the day view";
}

TEST_F(Following, ThePlayersMoveStopsItUntilIdleOrAScare) {
    struct Case {
        const char* what;
        void (Rig::*move)();
    } moves[] = {{"a pan", &Rig::pan}, {"a pinch", &Rig::pinch}, {"a wheel step", &Rig::wheel}};
    Rig& hands = *this;
    for (const Case& c : moves) {
        SCOPED_TRACE(c.what);
        // Resumed by three seconds with no touch.
        idle(0.5f);
        (hands.*c.move)();
        EXPECT_TRUE(framing->paused());
        const Vec3 left = camera_at();
        idle(2.5f);
        EXPECT_TRUE(framing->paused());
        EXPECT_LT(glm::length(camera_at() - left), 1e-4f) << "the camera stays where the player left it";
        idle(0.6f);
        EXPECT_FALSE(framing->paused());

        // A finger resting on the screen is a touch: the pause lasts while it rests.
        (hands.*c.move)();
        step([](InputState& in) { in.touch_down(0, {100.f, 100.f}); });
        for (int i = 0; i < 4 * 60; ++i) step();
        EXPECT_TRUE(framing->paused());
        step([](InputState& in) { in.touch_up(0); });
        idle(3.1f);
        EXPECT_FALSE(framing->paused());

        // Resumed at once by a scare tap.
        (hands.*c.move)();
        idle(0.5f);
        EXPECT_TRUE(framing->paused());
        farm.events.publish(ScareTapped{});
        EXPECT_FALSE(framing->paused());
        const Vec3 before = camera_at();
        idle(0.5f);
        EXPECT_GT(glm::length(camera_at() - before), 1e-3f) << "the camera follows again";
    }
}

TEST_F(Following, TheDaysEndFramesTheSignsFromWhereTheDayLeftIt) {
    framing->night_keep = {{-8.f, 0.f, 15.f}, {-8.f, 4.f, 15.f}, {18.f, 4.f, -18.f}, {18.f, 0.f, 15.f}};
    idle(6.f);
    const Vec3 day = camera_at();
    farm.events.publish(DayRunEnded{});
    idle(6.f);
    EXPECT_EQ(framing->phase(), HerdFraming::Phase::Night);
    for (const Vec3& p : framing->night_keep) {
        Vec2 s = seen(p);
        EXPECT_TRUE(s.x > 0.f && s.x < 1.f && s.y > 0.f && s.y < 1.f) << p.x << " " << p.z << " at " << s.x << " " << s.y;
    }
    EXPECT_GT(glm::length(camera_at() - day), 1.f) << "it backed away to hold them";
    // The next day's flight takes the camera back to the resting views.
    framing->Release();
    EXPECT_FALSE(lens->held.has_value());
}
