// The finish screen: whether every animal came home, with one line per kind.
#pragma once

#include <vector>

#include "core/events.h"
#include "core/kinds.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/paddock_lookup.h"

namespace farm {

struct FarmCore;

class Finish_Ui : public engine::Component {
  public:
    /// The farm whose day's end is shown.
    FarmCore* core = nullptr;
    template <class T>
    using Ref = engine::Ref<T>;

    Ref<engine::SceneObject> WinPanel;
    Ref<engine::SceneObject> LosePanel;
    Ref<engine::ui::Text> Die_Chicken_text, Die_Goose_text, Die_Goat_text, Die_Pig_text, Die_Sheep_text,
        Die_Cow_text, Die_Ostrich_text, Die_Horse_text;
    std::vector<Ref<engine::ui::Text>> DayFinished;
    /// The eight paddocks, whose counts the lines show.
    PaddockLookup paddock_of;

    /// Follows the farm on `core`: shows the day's end when the farm turns to its finish (after the
    /// first day its end panel comes first), and goes with the results. Called once by the scene's author.
    void listen();
    void DisplaDayFinished(int value);
    void WinDay();
    /// `lost`: the animals lost per kind, in kind order (not shown).
    void LoseDay(const PerKind<int>& lost);

    /// The line of a kind (the eight `Die_…_text` fields by kind).
    Ref<engine::ui::Text>& line_text(AnimalKind kind);
    /// The `Die_…_text` fields by kind.
    static const KindFields<Finish_Ui, Finish_Ui::Ref<engine::ui::Text>> line_fields;

  private:
    void show_day_end();
    std::vector<Subscription> heard_;
    /// Writes every kind's line as "inside/reference", the reference read from its paddock.
    void write_lines(bool against_count_after_day);
};

inline constexpr KindFields<Finish_Ui, Finish_Ui::Ref<engine::ui::Text>> Finish_Ui::line_fields = {
    &Finish_Ui::Die_Goose_text, &Finish_Ui::Die_Goat_text,   &Finish_Ui::Die_Ostrich_text,
    &Finish_Ui::Die_Pig_text,   &Finish_Ui::Die_Cow_text,    &Finish_Ui::Die_Horse_text,
    &Finish_Ui::Die_Sheep_text, &Finish_Ui::Die_Chicken_text};

static_assert(every_field_named(Finish_Ui::line_fields));

}  // namespace farm
