/*
 * Maps an animal kind to its named field through two tables of member pointers, so other code can
 * loop over kinds instead of naming eight fields. Entries are picked by position and must stay in
 * kind order.
 */
#include "game/container.h"

#include "herd/animal_paddock.h"

namespace {

using C = Container;
constexpr KindFields<C, C::Ref<AnimalPaddock>> kPaddocks = {
    &C::Goose_paddock, &C::Goat_paddock,  &C::Ostrich_paddock, &C::Pig_paddock,
    &C::Cow_paddock,   &C::Horse_paddock, &C::Sheep_paddock,   &C::Chicken_paddock};
// Two of the template fields are spelled in lower case.
constexpr KindFields<C, const engine::Template*> kPrefabs = {
    &C::Goose_prefab, &C::Goat_prefab,  &C::Ostrich_prefab, &C::pig_prefab,
    &C::Cow_prefab,   &C::horse_prefab, &C::Sheep_prefab,   &C::Chicken_prefab};

}  // namespace

AnimalPaddock* Container::paddock(AnimalKind kind) const {
    return (this->*kPaddocks[kind_index(kind)]).get();
}

const engine::Template* Container::prefab(AnimalKind kind) const {
    return this->*kPrefabs[kind_index(kind)];
}

Container::Ref<AnimalPaddock>& Container::paddock_field(AnimalKind kind) {
    return this->*kPaddocks[kind_index(kind)];
}

const engine::Template*& Container::prefab_field(AnimalKind kind) {
    return this->*kPrefabs[kind_index(kind)];
}

// A kind without a paddock leaves no gap, so a position in the result is not a kind index.
std::vector<AnimalPaddock*> Container::paddocks() const {
    std::vector<AnimalPaddock*> out;
    for (AnimalKind k : kAllKinds)
        if (AnimalPaddock* p = paddock(k)) out.push_back(p);
    return out;
}
