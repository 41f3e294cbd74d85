// A trigger volume where the animals must turn back: the field's edges, the water, the road. An
// animal that wanders in is sent back to the field. One already on a directed run (out of its
// paddock, or back from a wall) passes, and so does one counted inside its own paddock.
#pragma once

#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace farm {

class Wall_fear : public engine::Component {
  public:
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
};

}  // namespace farm
