#include "game/container.h"

#include "herd/animal_paddock.h"

AnimalPaddock* Container::paddock(AnimalKind kind) const {
    switch (kind) {
        case AnimalKind::Goose: return Goose_paddock.get();
        case AnimalKind::Goat: return Goat_paddock.get();
        case AnimalKind::Ostrich: return Ostrich_paddock.get();
        case AnimalKind::Pig: return Pig_paddock.get();
        case AnimalKind::Cow: return Cow_paddock.get();
        case AnimalKind::Horse: return Horse_paddock.get();
        case AnimalKind::Sheep: return Sheep_paddock.get();
        case AnimalKind::Chicken: return Chicken_paddock.get();
    }
    return nullptr;
}

const engine::Template* Container::prefab(AnimalKind kind) const {
    switch (kind) {
        case AnimalKind::Goose: return Goose_prefab;
        case AnimalKind::Goat: return Goat_prefab;
        case AnimalKind::Ostrich: return Ostrich_prefab;
        case AnimalKind::Pig: return pig_prefab;
        case AnimalKind::Cow: return Cow_prefab;
        case AnimalKind::Horse: return horse_prefab;
        case AnimalKind::Sheep: return Sheep_prefab;
        case AnimalKind::Chicken: return Chicken_prefab;
    }
    return nullptr;
}

std::vector<AnimalPaddock*> Container::paddocks() const {
    std::vector<AnimalPaddock*> out;
    for (AnimalKind k : kAllKinds)
        if (AnimalPaddock* p = paddock(k)) out.push_back(p);
    return out;
}
