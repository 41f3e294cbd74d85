// One cell of the merge board. Its box is the drop target a dragged board object finds; while the
// pointer is held, only the cells that were free when it went down take drops.
#pragma once

#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace farm {

class ParentGrid : public engine::Component {
  public:
    /// The cell's drop-target volume; taken from the cell's own object when it first runs.
    engine::Ref<engine::Collider> box;
    /// When false the cell leaves its box alone (a tutorial holds it).
    bool IsActive = true;

    void on_start() override;
    void on_update() override;

    void BoxOn();
    void BoxOff();
    /// The box is on exactly when the cell holds no object.
    void CheckChild();

    /// Whether the cell holds no board object (one being destroyed no longer counts).
    bool is_free() const;
};

}  // namespace farm
