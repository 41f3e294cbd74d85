// The rows of an end-of-day screen, one per kind the player keeps (a paddock bought), in kind
// order: one column for up to four kinds, two beyond. Rows of kinds not kept are not drawn, so a
// player with chickens alone sees one line, not seven lines of "0/0".
#pragma once

#include "core/kinds.h"
#include "platform/scene.h"
#include "ui/paddock_lookup.h"

namespace farm {

class KindRows : public engine::Component {
  public:
    /// The paddocks: a kind is kept when its paddock is bought.
    PaddockLookup paddock_of;
    PerKind<engine::Ref<engine::SceneObject>> rows;
    /// The middle of the rows' block, canvas units from the screen's middle: however many rows
    /// there are, they stand evenly about it.
    engine::Vec2 middle{0.f};
    /// From one row to the next, downwards, and between the middles of two columns.
    float step = 100.f;
    float columns_apart = 460.f;

    void on_late_update() override;
};

}  // namespace farm
