// Marks an interface element that must not keep taps from reaching the field (hints, badges).
#pragma once

#include "platform/scene.h"

namespace farm {

class IgnoreRaycastUI : public engine::Component {};

}  // namespace farm
