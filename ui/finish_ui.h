// The finish screen: whether every animal came home, with one line per kind.
#pragma once

#include <vector>

#include "platform/scene.h"
#include "platform/ui/ui.h"

class Container;

class Finish_Ui : public engine::Component {
public:
    template <class T>
    using Ref = engine::Ref<T>;

    Ref<engine::SceneObject> WinPanel;
    Ref<engine::SceneObject> LosePanel;
    Ref<engine::ui::Text> Die_Chicken_text, Die_Goose_text, Die_Goat_text, Die_Pig_text, Die_Sheep_text,
        Die_Cow_text, Die_Ostrich_text, Die_Horse_text;
    std::vector<Ref<engine::ui::Text>> DayFinished;
    Ref<Container> container;

    void DisplaDayFinished(int value);
    void WinDay();
    void LoseDay(int Goose, int Goat, int Ostrich, int Pig, int Cow, int Horse, int Sheep, int Chicken);

private:
    /// Writes every kind's line as "inside/reference", the reference read from its paddock.
    void write_lines(bool against_count_after_day);
};
