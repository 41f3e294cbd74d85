/*
 * Keeps the paddock signs in step with the farm through its events. HerdCounted copies the counts
 * into the panel's own fields, and PaddockSignChanged redraws one sign from those copies, so new
 * counts must be published before the sign that shows them. ModeChanged and DaylightCame switch
 * the whole panel object on and off.
 */
#include "game/manager_panel.h"

#include <string>

#include "game/display_shop_image.h"
#include "herd/animal_paddock.h"
#include "platform/engine.h"
#include "save/farm_core.h"

namespace farm {

void Manager_panel::listen() {
    if (!core) return;
    FarmEvents& events = core->events;
    // Only InMenu acts here: the other modes leave the panel as it is, and DaylightCame hides it.
    heard_.push_back(events.subscribe<ModeChanged>([this](const ModeChanged& e) {
        if (e.mode == FarmMode::InMenu) object().set_active(true);
    }));
    heard_.push_back(events.subscribe<DaylightCame>([this](const DaylightCame&) { object().set_active(false); }));
    heard_.push_back(events.subscribe<HerdCounted>([this](const HerdCounted& e) { AnimalsCount(e.count); }));
    heard_.push_back(events.subscribe<PaddockSignChanged>([this](const PaddockSignChanged& e) {
        if (AnimalPaddock* p = paddock_of ? paddock_of(e.kind) : nullptr) DisplayManagerPanel(*p);
    }));
}


Manager_panel::KindView Manager_panel::view(AnimalKind kind) {
    std::size_t i = kind_index(kind);
    return {&(this->*price_text_fields[i]), &(this->*paddock_price_text_fields[i]),
            &(this->*count_text_fields[i]), &(this->*panel_fields[i]), &(this->*count_fields[i])};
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
    // With a maximum of 5, a count of 3 offers the next animal and writes "3/5", while 5 takes the
    // full view and writes "5/5".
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

// Texts stay as they are until each sign is redrawn.
void Manager_panel::AnimalsCount(const PerKind<int>& counts) {
    for (AnimalKind k : kAllKinds) this->*count_fields[kind_index(k)] = counts[kind_index(k)];
}

// Erases the whole preference store, while the counts held here and the drawn signs stay.
void Manager_panel::ResetAll() {
    engine().prefs().delete_all();
}

}  // namespace farm
