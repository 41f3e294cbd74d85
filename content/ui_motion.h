// Motions of the interface: widgets that slide in from an edge of the screen when a bool of
// their animation controller turns true, and slide out when another turns true.
#pragma once

#include <string>

#include "platform/animator.h"
#include "platform/scene.h"

namespace content {

/// Gives `widget` an animation controller that slides it in from `from_offset` (canvas units,
/// relative to where it stands now) when the bool `show` turns true, and out again when the
/// bool `hide` takes the value `hide_when` (empty: never). It starts out of sight when
/// `start_hidden`. With `hide` the same bool as `show` and `hide_when` false, one bool says
/// where the widget is.
engine::Animator& add_slide(engine::SceneObject& widget, const std::string& show, const std::string& hide,
                            engine::Vec2 from_offset, bool start_hidden = true, float seconds = 0.45f,
                            bool hide_when = true);

}  // namespace content
