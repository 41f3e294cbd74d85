// The saved product counts of each kind, reached by kind (the saved progress keeps them as eight
// named fields; these go through its per-kind access).
#pragma once

#include "core/kinds.h"

namespace farm {

/// The saved count of the kind's products waiting to be placed (the in-memory copy).
int saved_products(AnimalKind kind);

}  // namespace farm
