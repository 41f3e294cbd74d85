// The feed booster's piles: one template per kind, dropped in the field from the booster panel.
#pragma once

#include "core/kinds.h"
#include "content/farm_rooms.h"
#include "platform/scene.h"

namespace content {

/// The pile that draws animals of `kind`.
const engine::Template& feed_template(AnimalKind kind);

}  // namespace content
