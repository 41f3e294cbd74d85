// How a screen finds a kind's paddock without reaching the registry or the controller.
//
// What it holds: nothing; it is a function type, `paddock_of(kind)`.
// Who owns it: the component it is given to keeps a copy. The scene's author (content/) makes it
// from wherever the scene keeps its paddocks.
// How to use it: `AnimalPaddock* p = paddock_of ? paddock_of(kind) : nullptr;` It answers nullptr
// for a kind the farm has no paddock of, and once the paddocks are gone.
#pragma once

#include <functional>

#include "core/kinds.h"

namespace farm {

class AnimalPaddock;

using PaddockLookup = std::function<AnimalPaddock*(AnimalKind)>;

}  // namespace farm
