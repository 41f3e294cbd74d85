/*
 * Turns a kind into one of the registry's named fields through two member-pointer tables, which
 * the getters, setters and lookup share.
 */
#include "game/container.h"

#include "herd/animal_paddock.h"

namespace farm {

AnimalPaddock* Container::paddock(AnimalKind kind) const {
    // The index is unchecked, so `kind` must be one of the eight; Pig, 3, picks `Pig_paddock`.
    return (this->*paddock_fields[kind_index(kind)]).get();
}

const engine::Template* Container::prefab(AnimalKind kind) const {
    return this->*prefab_fields[kind_index(kind)];
}

Container::Ref<AnimalPaddock>& Container::paddock_field(AnimalKind kind) {
    return this->*paddock_fields[kind_index(kind)];
}

const engine::Template*& Container::prefab_field(AnimalKind kind) {
    return this->*prefab_fields[kind_index(kind)];
}

PaddockLookup Container::paddock_lookup() {
    // Captures a `Ref` instead of `this`, because the returned function may outlive the registry.
    engine::Ref<Container> registry(this);
    return [registry](AnimalKind kind) { return registry ? registry->paddock(kind) : nullptr; };
}

std::vector<AnimalPaddock*> Container::paddocks() const {
    std::vector<AnimalPaddock*> out;
    // Skipping shifts later entries, so a position is not a kind index: without Goat, Ostrich
    // lands at 1.
    for (AnimalKind k : kAllKinds)
        if (AnimalPaddock* p = paddock(k)) out.push_back(p);
    return out;
}

}  // namespace farm
