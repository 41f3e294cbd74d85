/*
 * Reaches the separate getters and setters of the saved progress through one index per kind, so
 * callers can loop over kinds.
 */
#include "merge/saved_products.h"

#include <array>
#include <cstddef>

#include "save/save.h"

namespace {

// The kinds' getters and setters, in the kinds' order.
constexpr std::array<int (*)(), kKindCount> kGetters = {
    &Save::Goose_res_Get, &Save::Goat_res_Get,  &Save::Ostrich_res_Get, &Save::Pig_res_Get,
    &Save::Cow_res_Get,   &Save::Horse_res_Get, &Save::Sheep_res_Get,   &Save::Chicken_res_Get};
// Must list the kinds in the same order as kGetters; otherwise a count read for one kind would be
// written back to another.
constexpr std::array<void (*)(int), kKindCount> kSetters = {
    &Save::Save_Goose_res, &Save::Save_Goat_res,  &Save::Save_Ostrich_rest, &Save::Save_Pig_res,
    &Save::Save_Cow_res,   &Save::Save_Horse_res, &Save::Save_Sheep_res,    &Save::Save_Chicken_res};

std::size_t at(AnimalKind kind) {
    return static_cast<std::size_t>(index_of(kind));
}

}  // namespace

int saved_products(AnimalKind kind) {
    return kGetters[at(kind)]();
}

void set_saved_products(AnimalKind kind, int value) {
    kSetters[at(kind)](value);
}
