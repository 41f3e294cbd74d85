// The products panel: places the day's products on the merge board and sells board objects.
#pragma once

#include "platform/scene.h"

class MergeUI : public engine::Component {};
