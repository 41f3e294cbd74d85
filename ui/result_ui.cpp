#include "ui/result_ui.h"

#include <string>

#include "platform/text_table.h"
#include "save/farm_core.h"

namespace farm {

void Result_ui::listen() {
    if (!core) return;
    heard_.push_back(core->events.subscribe<ModeChanged>([this](const ModeChanged& e) {
        if (e.mode == FarmMode::Result) {
            object().set_active(true);
            DisplayCurrentDay(core->state.day);
        }
        if (e.mode == FarmMode::InMenu) object().set_active(false);
    }));
    heard_.push_back(core->events.subscribe<ResultsCounted>([this](const ResultsCounted& e) {
        Gold_earned(e.products);  // the products the day's end granted
    }));
}

Result_ui::Ref<engine::ui::Text>& Result_ui::income_text(AnimalKind kind) {
    return this->*income_fields[kind_index(kind)];
}

void Result_ui::DisplayCurrentDay(int value) {
    if (dayText) dayText->text = engine::text("day_results", {{"n", engine::TextTable::instance().number(value)}});
}

void Result_ui::Gold_earned(const PerKind<int>& animals) {
    for (AnimalKind k : kAllKinds)
        if (Ref<engine::ui::Text>& t = income_text(k)) t->text = std::to_string(animals[kind_index(k)]);
    // Only shown: the day's end already granted these products (and saved them), so that a
    // player who quits at the finish screen keeps them and none is counted twice.
}

}  // namespace farm
