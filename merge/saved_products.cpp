#include "merge/saved_products.h"

#include "save/save.h"

int saved_products(AnimalKind kind) {
    return Save::res_of(kind);
}

void set_saved_products(AnimalKind kind, int value) {
    Save::res_of(kind) = value;
}
