// The result screen: the day number and the animals brought home per kind, which are also the
// products the day yields.
#pragma once

#include <vector>

#include "core/events.h"
#include "core/kinds.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

struct FarmCore;

class Result_ui : public engine::Component {
  public:
    template <class T>
    using Ref = engine::Ref<T>;

    /// The farm whose day's results are shown.
    FarmCore* core = nullptr;

    Ref<engine::ui::Text> income_Chicken_text, income_Goose_text, income_Goat_text, income_Pig_text,
        income_Sheep_text, income_Cow_text, incomeP_Ostrich_text, income_Horse_text;
    Ref<engine::ui::Text> dayText;

    /// Follows the farm on `core`: shows the day's results when the farm turns to them, and goes
    /// with the night. Called once by the scene's author.
    void listen();
    void DisplayCurrentDay(int value);
    /// `animals`: the animals brought home per kind, in kind order.
    void Gold_earned(const PerKind<int>& animals);

    /// The number text of a kind (the eight `income…_text` fields by kind).
    Ref<engine::ui::Text>& income_text(AnimalKind kind);
    /// The `income…_text` fields by kind.
    static const KindFields<Result_ui, Result_ui::Ref<engine::ui::Text>> income_fields;

  private:
    std::vector<Subscription> heard_;
};

inline constexpr KindFields<Result_ui, Result_ui::Ref<engine::ui::Text>> Result_ui::income_fields = {
    &Result_ui::income_Goose_text, &Result_ui::income_Goat_text,   &Result_ui::incomeP_Ostrich_text,
    &Result_ui::income_Pig_text,   &Result_ui::income_Cow_text,    &Result_ui::income_Horse_text,
    &Result_ui::income_Sheep_text, &Result_ui::income_Chicken_text};

static_assert(every_field_named(Result_ui::income_fields));

}  // namespace farm
