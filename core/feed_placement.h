// A feed booster being placed on the field, as the field's taps see it: the taps move it under
// the pointer, hide it over the interface, drop it or take it back. The booster inventory (a
// screen, above the taps) is the one that places feeds and implements this; the taps hold a
// `Ref<FeedPlacement>` the scene's builder sets, so they never reach up to the screens.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace farm {

class FeedPlacement : public engine::Component {
  public:
    /// Moves the feed being placed to a point of the field (while it is dragged).
    virtual void MovePrefab(engine::Vec3 position) = 0;
    /// Moves the feed to where a mouse release will drop it.
    virtual void MovePrefab_test(engine::Vec3 position) = 0;
    /// Cancels the placement: the feed goes, no booster is used.
    virtual void DestroyPrefab() = 0;
    /// Drops the feed in the field: it starts, and one feed booster is used.
    virtual void AddingFeedBusterToList() = 0;
    /// Ends a placement that is still under way, as if it were cancelled.
    virtual void CancelPlacement() = 0;
    /// Hides or shows the feed being placed.
    virtual void SetFeedVisible(bool visible) = 0;
};

}  // namespace farm
