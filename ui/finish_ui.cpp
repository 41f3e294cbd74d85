#include "ui/finish_ui.h"

#include <string>

#include "game/container.h"
#include "herd/animal_paddock.h"

void Finish_Ui::DisplaDayFinished(int value) {
    for (auto& t : DayFinished)
        if (t) t->text = std::to_string(value);
}

void Finish_Ui::WinDay() {
    if (LosePanel) LosePanel->set_active(false);
    if (WinPanel) WinPanel->set_active(true);
    write_lines(true);
}

void Finish_Ui::LoseDay(int, int, int, int, int, int, int, int) {
    // The lost counts are not shown: each line reads animals home against animals that went out.
    if (LosePanel) LosePanel->set_active(true);
    if (WinPanel) WinPanel->set_active(false);
    write_lines(false);
}

void Finish_Ui::write_lines(bool against_count_after_day) {
    if (!container) return;
    auto line = [&](AnimalKind kind, Ref<engine::ui::Text>& text) {
        AnimalPaddock* p = container->paddock(kind);
        if (!text || !p) return;
        int reference = against_count_after_day ? p->animal_max_count : p->MaxAnimalsToDisplay;
        text->text = std::to_string(p->In_Side_animals.size()) + "/" + std::to_string(reference);
    };
    line(AnimalKind::Goose, Die_Goose_text);
    line(AnimalKind::Goat, Die_Goat_text);
    line(AnimalKind::Ostrich, Die_Ostrich_text);
    line(AnimalKind::Pig, Die_Pig_text);
    line(AnimalKind::Cow, Die_Cow_text);
    line(AnimalKind::Horse, Die_Horse_text);
    line(AnimalKind::Sheep, Die_Sheep_text);
    line(AnimalKind::Chicken, Die_Chicken_text);
}
