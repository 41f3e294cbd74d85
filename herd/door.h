// A paddock's gate: opens and closes its leaves through their animation controllers and switches
// the leaves' navigation obstacles on and off.
#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/scene.h"

namespace farm {

class Door : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> MainDoor;
    /// One controller per gate leaf, each with the bool "isOpen"; the leaf's object also carries
    /// its navigation obstacle.
    std::vector<engine::Ref<engine::Animator>> anim;
    /// The gate was last told to open.
    bool isOpen = false;
    /// The leaves' obstacles were last switched on (for the snapshot).
    bool obstacles_on = false;

    void Open_door();
    void Close_door();
    void CloseOpenDoore();
    bool open_CloseDoor();
    void EnableColision(bool on);

  private:
    void SetLeaves(bool open);
};

}  // namespace farm
