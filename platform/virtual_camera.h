// A virtual camera: the lens a camera rig is steered by. Game code reads and writes the lens;
// the real `Camera` it drives follows it after every frame's updates, optionally easing into a
// change so a zoom step glides instead of jumping.
#pragma once

#include "platform/camera.h"
#include "platform/scene.h"

namespace engine {

/// What the virtual camera asks of the real one.
struct Lens {
    float field_of_view = 40.f;  ///< vertical, degrees
};

class VirtualCamera : public Component {
  public:
    Lens lens;
    /// Seconds in which the real camera closes about two thirds of a change (0: at once).
    float damping = 0.f;
    /// The camera it drives; found on this object or its children at start when left empty.
    Ref<Camera> target;

    void on_start() override;
    void on_late_update() override;

    /// The first virtual camera on `object` or among its children (depth first), or null.
    static VirtualCamera* find_on(const SceneObject& object);
};

}  // namespace engine
