// Camera control over the field in both modes: one finger (or the secondary mouse button) pans
// the rig over the ground inside a rectangle; a pinch (or the mouse wheel) zooms by narrowing
// or widening the rig lens's field of view and lowers or raises the audio listener with it.
#pragma once

#include "platform/scene.h"
#include "platform/virtual_camera.h"
#include "save/farm_core.h"

namespace farm {

class HerdFraming;

class CameraMove : public engine::Component {
  public:
    template <class T>
    using Ref = engine::Ref<T>;

    /// Touch pan: world units per pixel of finger motion per second of frame time.
    float speed = 1.f;
    /// This frame's sideways and forward steps, world units.
    float transX = 0.f;
    float transZ = 0.f;
    /// Finger spread of the last pinch frame, pixels; 0 until first measured.
    float distance = 0.f;
    /// Where the rig may stand on the ground.
    float minX = -1.f, maxX = 1.f;
    float minZ = -1.f, maxZ = 1.f;
    /// Bounds of the lens's field of view, degrees.
    float ZoomMin = 20.f, ZoomMax = 60.f;
    /// The rig's lens (found at start on the rig or its children).
    Ref<engine::VirtualCamera> rigLens;
    /// The camera stands still while a feed object is being placed.
    static inline bool CanMoveCamera = true;
    /// Touch handling instead of mouse handling.
    bool isMobileInput = false;
    /// Screen point where the current single touch began (x, y, 0).
    engine::Vec3 startClickPosition{0.f};
    /// Where the rig starts.
    engine::Vec3 startPos{0.f};
    /// The object that carries the audio listener; zoom moves it up and down.
    Ref<engine::SceneObject> AudioListener;
    /// The first day's swipe hint gives way to the finger hint after the first mouse pan.
    Ref<engine::SceneObject> fingerSwipe_tutorial;
    Ref<engine::SceneObject> finger_tutorial;
    /// A tutorial page or the pause screen freezes the camera.
    bool IsStoped = false;
    /// The farm whose first days' script may hold the camera (the booster walkthrough's first
    /// pages); set by the scene's author.
    const FarmCore* core = nullptr;
    /// The camera stands still: frozen, or held by the first days' script.
    /// The day's following of the herd, told of each pan and zoom step the player makes.
    Ref<HerdFraming> following;
    bool held() const { return IsStoped || (core && core->first_days().holds(FirstDays::Hold::Camera)); }

    void on_start() override;
    void on_update() override;

    /// The pinch: two fingers moving apart zoom in, together zoom out.
    void zoom();

  private:
    void TouchMove();
    void MouseMove();
    /// Moves the rig by this frame's steps along the ground and keeps it inside its bounds.
    void Pan();
    void SetListenerHeight(float height, float low, float high);
    /// The player moved the camera this frame.
    void Moved();
};

}  // namespace farm
