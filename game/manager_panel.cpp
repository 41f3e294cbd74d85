/*
 * Refreshes a paddock's shop sign from the paddock's state and the panel's own animal counts.
 * Tables of member pointers turn a kind into its named fields, which view() gathers for
 * DisplayManagerPanel. The counts shown are copies set through AnimalsCount, so that must run
 * after a purchase and before the sign is redrawn, or the old number appears.
 */
#include "game/manager_panel.h"

#include <string>

#include "game/display_shop_image.h"
#include "herd/animal_paddock.h"
#include "platform/engine.h"

namespace {

using M = Manager_panel;
// Entries in these tables must follow the AnimalKind order, since kind_index is the position. Two
// swapped entries would still compile, as their types are equal.
constexpr KindFields<M, M::TextRef> kPriceTexts = {
    &M::Goose_price_text, &M::Goat_price_text,  &M::Ostrich_price_text, &M::Pig_price_text,
    &M::Cow_price_text,   &M::Horse_price_text, &M::Sheep_price_text,   &M::Chicken_price_text};
constexpr KindFields<M, M::TextRef> kPaddockPriceTexts = {
    &M::Goose_paddock_price_text, &M::Goat_paddock_price_text,   &M::Ostrich_paddock_price_text,
    &M::Pig_paddock_price_text,   &M::Cow_paddock_price_text,    &M::Horse_paddock_price_text,
    &M::Sheep_paddock_price_text, &M::Chicken_paddock_price_text};
constexpr KindFields<M, std::vector<M::TextRef>> kCountTexts = {
    &M::Goose_count_text, &M::Goat_count_text,  &M::Ostrich_count_text, &M::Pig_count_text,
    &M::Cow_count_text,   &M::Horse_count_text, &M::Sheep_count_text,   &M::Chicken_count_text};
constexpr KindFields<M, engine::Ref<DisplayShopImage>> kPanels = {
    &M::Goose_Panel, &M::Goat_Panel,  &M::Ostrich_Panel, &M::Pig_Panel,
    &M::Cow_Panel,   &M::Horse_Panel, &M::Sheep_Panel,   &M::Chicken_Panel};
constexpr KindFields<M, int> kCounts = {&M::Goose_count, &M::Goat_count,   &M::Ostrich_count,
                                        &M::Pig_count,   &M::Cow_count,    &M::Horse_count,
                                        &M::Sheep_count, &M::Chicken_count};

}  // namespace

// The pointers lead into this panel's own fields, so they are valid only while the panel lives.
Manager_panel::KindView Manager_panel::view(AnimalKind kind) {
    std::size_t i = kind_index(kind);
    return {&(this->*kPriceTexts[i]), &(this->*kPaddockPriceTexts[i]), &(this->*kCountTexts[i]),
            &(this->*kPanels[i]), &(this->*kCounts[i])};
}

void Manager_panel::DisplayManagerPanel(AnimalPaddock& paddoc) {
    int t = static_cast<int>(paddoc.type);
    if (!is_kind(t)) return;
    AnimalKind kind = static_cast<AnimalKind>(t);
    KindView v = view(kind);
    int count = *v.count;
    // Without a limits table the maximum is 0, so an active paddock takes the full view.
    int max = animalMax ? animalMax->of(kind) : 0;
    DisplayShopImage* panel = v.panel->get();
    auto write_counts = [&] {
        for (TextRef& text : *v.counts)
            if (text) text->text = std::to_string(count) + "/" + std::to_string(max);
    };
    // An active paddock with 3 of 5 animals offers another and shows "3/5"; at 5 of 5 it shows the
    // full view. An inactive one shows its own price, whatever the count.
    if (paddoc.isActive && count < max) {
        if (panel) panel->BuyAnimal();
        if (*v.price && animalPrice) (*v.price)->text = std::to_string(animalPrice->of(kind));
        write_counts();
    } else if (paddoc.isActive) {
        if (panel) panel->MaxAnimal();
        write_counts();
    } else {
        if (panel) panel->Buy_Paddock();
        if (*v.paddock_price && paddocPrice)
            (*v.paddock_price)->text = "$" + std::to_string(paddocPrice->of(kind));
    }
}

void Manager_panel::AnimalsCount(const PerKind<int>& counts) {
    for (AnimalKind k : kAllKinds) this->*kCounts[kind_index(k)] = counts[kind_index(k)];
}

// Empties the whole preference store, while the counts held in this panel stay as they are.
void Manager_panel::ResetAll() {
    engine().prefs().delete_all();
}
