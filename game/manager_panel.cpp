#include "game/manager_panel.h"

#include <string>

#include "game/display_shop_image.h"
#include "herd/animal_paddock.h"
#include "platform/engine.h"

Manager_panel::KindView Manager_panel::view(AnimalKind kind) {
    switch (kind) {
        case AnimalKind::Goose:
            return {&Goose_price_text, &Goose_paddock_price_text, &Goose_count_text, &Goose_Panel, &Goose_count};
        case AnimalKind::Goat:
            return {&Goat_price_text, &Goat_paddock_price_text, &Goat_count_text, &Goat_Panel, &Goat_count};
        case AnimalKind::Ostrich:
            return {&Ostrich_price_text, &Ostrich_paddock_price_text, &Ostrich_count_text, &Ostrich_Panel,
                    &Ostrich_count};
        case AnimalKind::Pig: return {&Pig_price_text, &Pig_paddock_price_text, &Pig_count_text, &Pig_Panel, &Pig_count};
        case AnimalKind::Cow: return {&Cow_price_text, &Cow_paddock_price_text, &Cow_count_text, &Cow_Panel, &Cow_count};
        case AnimalKind::Horse:
            return {&Horse_price_text, &Horse_paddock_price_text, &Horse_count_text, &Horse_Panel, &Horse_count};
        case AnimalKind::Sheep:
            return {&Sheep_price_text, &Sheep_paddock_price_text, &Sheep_count_text, &Sheep_Panel, &Sheep_count};
        case AnimalKind::Chicken:
            return {&Chicken_price_text, &Chicken_paddock_price_text, &Chicken_count_text, &Chicken_Panel,
                    &Chicken_count};
    }
    return {};
}

void Manager_panel::DisplayManagerPanel(AnimalPaddock& paddoc) {
    int t = static_cast<int>(paddoc.type);
    if (!is_kind(t)) return;
    AnimalKind kind = static_cast<AnimalKind>(t);
    KindView v = view(kind);
    int count = *v.count;
    int max = animalMax ? animalMax->of(kind) : 0;
    DisplayShopImage* panel = v.panel->get();
    auto write_counts = [&] {
        for (TextRef& text : *v.counts)
            if (text) text->text = std::to_string(count) + "/" + std::to_string(max);
    };
    if (paddoc.isActive && count < max) {
        if (panel) panel->BuyAnimal();
        if (*v.price && animalPrice) (*v.price)->text = std::to_string(animalPrice->of(kind));
        write_counts();
    } else if (paddoc.isActive) {
        if (panel) panel->MaxAnimal();
        write_counts();
    } else {
        if (panel) panel->Buy_Paddock();
        if (*v.paddock_price && paddocPrice) (*v.paddock_price)->text = "$" + std::to_string(paddocPrice->of(kind));
    }
}

void Manager_panel::AnimalsCount(int goose, int goat, int ostrich, int pig, int cow, int horse, int sheep,
                                 int chicken) {
    Goose_count = goose;
    Goat_count = goat;
    Ostrich_count = ostrich;
    Pig_count = pig;
    Cow_count = cow;
    Horse_count = horse;
    Sheep_count = sheep;
    Chicken_count = chicken;
}

void Manager_panel::ResetAll() { engine().prefs().delete_all(); }
