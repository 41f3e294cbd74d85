/*
 * Turns the farm's mode changes into the day-end screen: the finish writes the day number, picks a
 * panel by the death count and fills in the home counts. All of this is written even while the
 * object stays inactive behind the first day's end panel, so the contents are ready when it is
 * shown.
 */
#include "ui/finish_ui.h"

#include <string>

#include "herd/animal_paddock.h"
#include "save/farm_core.h"

namespace farm {

void Finish_Ui::listen() {
    if (!core) return;
    heard_.push_back(core->events.subscribe<ModeChanged>([this](const ModeChanged& e) {
        if (e.mode == FarmMode::Finish) show_day_end();
        if (e.mode == FarmMode::Result || e.mode == FarmMode::InMenu) object().set_active(false);
    }));
}

void Finish_Ui::show_day_end() {
    const FarmState& farm = core->state;
    // After the first day its end panel (which hears the day's end) comes before this screen.
    if (!core->first_days().guides(FirstDays::Guide::FirstDayEndPanel)) object().set_active(true);
    DisplaDayFinished(farm.day);
    // Only the death count decides: one death shows the lose panel, whatever the home counts are.
    if (farm.dead_count > 0)
        LoseDay(farm.died);
    else
        WinDay();
}


Finish_Ui::Ref<engine::ui::Text>& Finish_Ui::line_text(AnimalKind kind) {
    return this->*line_fields[kind_index(kind)];
}

void Finish_Ui::DisplaDayFinished(int value) {
    for (auto& t : DayFinished)
        if (t) t->text = std::to_string(value);
}

void Finish_Ui::WinDay() {
    if (LosePanel) LosePanel->set_active(false);
    if (WinPanel) WinPanel->set_active(true);
    write_lines(true);
}

void Finish_Ui::LoseDay(const PerKind<int>&) {
    // The lost counts are not shown: each line reads animals home against animals that went out.
    if (LosePanel) LosePanel->set_active(true);
    if (WinPanel) WinPanel->set_active(false);
    write_lines(false);
}

void Finish_Ui::write_lines(bool against_count_after_day) {
    if (!paddock_of) return;
    for (AnimalKind kind : kAllKinds) {
        Ref<engine::ui::Text>& text = line_text(kind);
        AnimalPaddock* p = paddock_of(kind);
        // A kind without a text or a paddock is skipped, and its line keeps its old text.
        if (!text || !p) continue;
        // With 4 inside, animal_max_count 5 and MaxAnimalsToDisplay 6, true writes "4/5" and false
        // "4/6".
        int reference = against_count_after_day ? p->animal_max_count : p->MaxAnimalsToDisplay;
        text->text = std::to_string(p->In_Side_animals.size()) + "/" + std::to_string(reference);
    }
}

}  // namespace farm
