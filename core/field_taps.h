// What a tap on the field hands up to the rooms above the taps: a tap in the manager mode on an
// object (a shop sign there sells), and a feed booster set down on the field (the booster
// walkthrough may take its next step). The scene's builder fills both in; the taps hold a
// `FieldTaps` by value, and a function left empty does nothing.
#pragma once

#include <functional>

namespace engine {
class SceneObject;
}

namespace farm {

struct FieldTaps {
    /// A manager-mode tap hit this object.
    std::function<void(engine::SceneObject&)> TappedInManagerMode;
    /// A feed booster was set down on the field.
    std::function<void()> FeedPlaced;
};

}  // namespace farm
