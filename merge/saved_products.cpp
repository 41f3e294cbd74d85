#include "merge/saved_products.h"

#include "save/save.h"

int saved_products(AnimalKind kind) {
    return Save::res_of(kind);
}
