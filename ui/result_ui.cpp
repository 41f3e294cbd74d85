#include "ui/result_ui.h"

#include <string>

#include "game/game_controller.h"

void Result_ui::DisplayCurrentDay(int value) {
    if (dayText) dayText->text = "Day " + std::to_string(value) + " Results";
}

void Result_ui::Gold_earned(int Goose, int Goat, int Ostrich, int Pig, int Cow, int Horse, int Sheep,
                            int Chicken) {
    auto put = [](Ref<engine::ui::Text>& t, int v) {
        if (t) t->text = std::to_string(v);
    };
    put(income_Goose_text, Goose);
    put(income_Goat_text, Goat);
    put(incomeP_Ostrich_text, Ostrich);
    put(income_Pig_text, Pig);
    put(income_Cow_text, Cow);
    put(income_Horse_text, Horse);
    put(income_Sheep_text, Sheep);
    put(income_Chicken_text, Chicken);
    // Only shown: the day's end already granted these products (and saved them), so that a
    // player who quits at the finish screen keeps them and none is counted twice.
}
