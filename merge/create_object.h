// The merge board: its cells and the objects placed on them.
#pragma once

#include "platform/scene.h"

class CreateObject : public engine::Component {};
