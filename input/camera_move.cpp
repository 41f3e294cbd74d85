/*
 * Pans the rig and zooms its lens from touch or mouse input each frame, unless held. Both input
 * paths fill `transX` and `transZ` and share `Pan`, which keeps the rig inside its rectangle,
 * while zooming changes the lens and the listener's height. Nonzero steps go through `Moved` to
 * the framing, which pauses its day following.
 */
#include "input/camera_move.h"

#include <algorithm>

#include "input/herd_framing.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace farm {

void CameraMove::on_start() {
    startPos = {-22.4f, 28.9f, -22.4f};
    transform().set_position(startPos);
    rigLens = engine::VirtualCamera::find_on(object());
}

void CameraMove::on_update() {
    if (held()) return;
    if (isMobileInput)
        TouchMove();
    else
        MouseMove();
}

void CameraMove::TouchMove() {
    // Placing a feed booster drags with the same finger: the camera must not follow it.
    if (!CanMoveCamera) return;
    const engine::InputState& in = engine().input;
    float dt = clock().delta;
    if (in.touch_count() == 1) {
        const engine::Touch& t = in.touch(0);
        if (t.phase == engine::TouchPhase::Began) startClickPosition = {t.position.x, t.position.y, 0.f};
        // Measured from where the touch began, not from the last frame, so a drag coming back
        // within half a pixel of its start stops panning there.
        if (glm::length(t.position - engine::Vec2(startClickPosition)) > 0.5f) {
            // The ground follows the finger.
            transX = -(t.delta.x * speed * dt);
            transZ = -(t.delta.y * speed * dt);
            if (t.phase == engine::TouchPhase::Moved) Pan();
        }
    }
    if (in.touch_count() >= 2) zoom();
}

void CameraMove::zoom() {
    const engine::InputState& in = engine().input;
    const engine::Touch& a = in.touch(0);
    const engine::Touch& b = in.touch(1);
    float spread = glm::length(a.position - b.position);
    if (distance == 0.f) distance = spread;
    if (a.phase == engine::TouchPhase::Moved && b.phase == engine::TouchPhase::Moved) {
        engine::log_line("Touch 2");
        // Fingers spreading from 200 to 240 pixels give 1: the view narrows by one degree and the
        // listener sinks by one unit, within their bounds.
        float d = (spread - distance) * 0.025f;
        if (rigLens)
            rigLens->lens.field_of_view = std::clamp(rigLens->lens.field_of_view - d, ZoomMin, ZoomMax);
        if (d != 0.f) Moved();
        if (AudioListener) SetListenerHeight(AudioListener->transform().position().y - d, 15.f, 22.f);
    }
    // Stored even when no zoom was made, so the frame in which a new finger lands replaces the
    // last pinch's spread and the zoom does not jump.
    distance = spread;
}

void CameraMove::MouseMove() {
    const engine::InputState& in = engine().input;
    float dt = clock().delta;
    if (in.mouse_button(engine::MouseButton::Secondary)) {
        transX = in.axis("Mouse X") * -20.f * dt;
        transZ = in.axis("Mouse Y") * -20.f * dt;
        Pan();
        if (fingerSwipe_tutorial && fingerSwipe_tutorial->active_self()) {
            fingerSwipe_tutorial->set_active(false);
            if (finger_tutorial) finger_tutorial->set_active(true);
        }
    }
    float s = in.axis("Mouse ScrollWheel");
    if (s == 0.f || !rigLens) return;
    // A wheel step is taken only when four times that step would still keep inside the bounds,
    // so the wheel never reaches the bounds a pinch may reach.
    float fov = rigLens->lens.field_of_view;
    // With bounds 20 and 60, a step of 0.1 at 40 degrees probes 38 and sets 39.5; at 21.5 it
    // probes 19.5 and is dropped.
    float probe = fov - 20.f * s;
    if (!(probe > ZoomMin && probe < ZoomMax)) return;
    if (AudioListener) SetListenerHeight(AudioListener->transform().position().y - 20.f * s, 15.f, 30.f);
    rigLens->lens.field_of_view = fov - 5.f * s;
    Moved();
}

void CameraMove::Pan() {
    engine::Transform& rig = transform();
    engine::Vec3 right = rig.right();
    // Built from the right axis and world up, so it stays level and full length however steeply
    // the rig looks down.
    engine::Vec3 forward = glm::normalize(glm::cross(right, engine::kUp));
    engine::Vec3 p = rig.position();
    const float height = p.y;
    p += forward * transZ;
    p += right * transX;
    p.y = height;
    p.x = std::clamp(p.x, minX, maxX);
    p.z = std::clamp(p.z, minZ, maxZ);
    rig.set_position(p);
    // Tests the step, not the result: pushing against the edge still counts as moving the camera.
    if (transX != 0.f || transZ != 0.f) Moved();
}

void CameraMove::Moved() {
    if (following) following->PlayerMoved();
}

void CameraMove::SetListenerHeight(float height, float low, float high) {
    // Callers must check `AudioListener` first.
    engine::Transform& t = AudioListener->transform();
    engine::Vec3 p = t.position();
    p.y = std::clamp(height, low, high);
    t.set_position(p);
}

}  // namespace farm
