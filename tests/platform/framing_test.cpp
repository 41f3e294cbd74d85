// The lens's framing on screens of every shape: a view that fits on the screen it was authored for
// is left exactly as it is; on any other shape, from 9:21 upright to 21:9 on its side, every
// subject of the view stays inside the picture's margins and the real camera never opens wider
// than it may.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/virtual_camera.h"

using namespace engine;

namespace {

/// A row of fence posts 56 m long in front of a camera 30 m up, looking down at it, the way the
/// farm's paddocks line the far side of the field.
FramedView row_view() {
    FramedView v;
    v.rig_position = {0.f, 30.f, -32.f};
    v.rig_rotation = look_rotation(Vec3(0.f, -30.f, 32.f));
    for (float x = -28.f; x <= 28.f; x += 4.f) {
        v.keep_in_sight.push_back({x, 0.f, 0.f});
        v.keep_in_sight.push_back({x, 4.f, 6.f});
    }
    v.margins = {0.03f, 0.1f, 0.03f, 0.1f};
    return v;
}

Framing framing_for(const FramedView& v) {
    Framing f;
    f.reference_aspect = 16.f / 9.f;
    f.widest_field_of_view = 62.f;
    f.resting_field_of_view = 60.f;
    f.steepest_tilt = 20.f;
    f.views = {v};
    return f;
}

/// Where the framed camera sees `p`, in the picture's -1..1 on both axes.
Vec2 seen(const FramedView& v, const FramedShot& shot, float aspect, Vec3 p) {
    Quat look = v.rig_rotation * shot.tilt;
    Vec3 at = v.rig_position + v.rig_rotation * shot.offset;
    Vec3 l = glm::inverse(look) * (p - at);
    return {l.x / (l.z * shot.tan_half_fov * aspect), l.y / (l.z * shot.tan_half_fov)};
}

TEST(Framing, AViewThatFitsItsAuthoredScreenIsLeftAsItIs) {
    FramedView v = row_view();
    FramedShot shot = frame_view(framing_for(v), v, 16.f / 9.f);
    EXPECT_EQ(shot.offset, Vec3(0.f));
    EXPECT_EQ(shot.tilt, identity_rotation());
    EXPECT_NEAR(shot.tan_half_fov, std::tan(glm::radians(30.f)), 1e-5f);
}

TEST(Framing, EveryShapeOfScreenHoldsTheSubjectsWithinTheWidestLens) {
    FramedView v = row_view();
    // The same row, twice as wide: even the authored screen must back away for it.
    FramedView wide = v;
    for (Vec3& p : wide.keep_in_sight) p.x *= 2.f;
    for (const FramedView* view : {&v, &wide})
        for (float aspect : {9.f / 21.f, 390.f / 844.f, 720.f / 1280.f, 1.f, 16.f / 9.f, 21.f / 9.f}) {
            SCOPED_TRACE(std::to_string(aspect) + (view == &wide ? " wide" : ""));
            FramedShot shot = frame_view(framing_for(*view), *view, aspect);
            EXPECT_LE(2.f * glm::degrees(std::atan(shot.tan_half_fov)), 62.f + 1e-3f);
            const Vec4& m = view->margins;
            for (const Vec3& p : view->keep_in_sight) {
                Vec2 s = seen(*view, shot, aspect, p);
                EXPECT_GE(s.x, -1.f + 2.f * m.x - 1e-3f);
                EXPECT_LE(s.x, 1.f - 2.f * m.z + 1e-3f);
                EXPECT_GE(s.y, -1.f + 2.f * m.y - 1e-3f);
                EXPECT_LE(s.y, 1.f - 2.f * m.w + 1e-3f);
            }
        }
}

}  // namespace
