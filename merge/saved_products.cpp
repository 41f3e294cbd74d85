/*
 * Asks the save on each call and keeps no copy here.
 */
#include "merge/saved_products.h"

#include "save/save.h"

namespace farm {

int saved_products(AnimalKind kind) {
    return Save::res_of(kind);
}

}  // namespace farm
