// The paddock shop panel: decides which view each paddock's sign shows and fills its texts.
#pragma once

#include <vector>

#include "core/economy_assets.h"
#include "core/events.h"
#include "core/kinds.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/paddock_lookup.h"

namespace farm {

class AnimalPaddock;
class DisplayShopImage;
struct FarmCore;

// Each per-kind item is a set of eight named fields, and the static tables at the end of the class
// reach the same fields by kind index, so the drawing code needs no switch over kinds.
class Manager_panel : public engine::Component {
  public:
    using TextRef = engine::Ref<engine::ui::WorldText>;

    // Set in the scene, one per kind in kind order.
    TextRef Goose_price_text, Goat_price_text, Ostrich_price_text, Pig_price_text, Cow_price_text,
        Horse_price_text, Sheep_price_text, Chicken_price_text;
    TextRef Goose_paddock_price_text, Goat_paddock_price_text, Ostrich_paddock_price_text,
        Pig_paddock_price_text, Cow_paddock_price_text, Horse_paddock_price_text, Sheep_paddock_price_text,
        Chicken_paddock_price_text;
    // A kind may have several count texts; each filled one receives the same "count/max" string.
    std::vector<TextRef> Goose_count_text, Goat_count_text, Ostrich_count_text, Pig_count_text,
        Cow_count_text, Horse_count_text, Sheep_count_text, Chicken_count_text;
    engine::Ref<DisplayShopImage> Goose_Panel, Goat_Panel, Ostrich_Panel, Pig_Panel, Cow_Panel, Horse_Panel,
        Sheep_Panel, Chicken_Panel;
    // The panel's own copies of the herd counts, replaced together by AnimalsCount. They are 0
    // until the first HerdCounted arrives, so a sign drawn earlier would show no animals.
    int Goose_count = 0, Goat_count = 0, Ostrich_count = 0, Pig_count = 0, Cow_count = 0, Horse_count = 0,
        Sheep_count = 0, Chicken_count = 0;
    // While null, the animal price texts keep what they already show.
    const AnimalPrice* animalPrice = nullptr;
    // While null, the maximum is taken as 0, so an active paddock gets the full view.
    const Max_animals* animalMax = nullptr;
    const PaddockPrice* paddocPrice = nullptr;
    /// The farm whose herd and paddocks the signs show, and the paddocks themselves.
    FarmCore* core = nullptr;
    // May be left empty, or return null for a kind without a paddock: the sign change is then
    // ignored.
    PaddockLookup paddock_of;

    /// Follows the farm on `core`: the counts and the signs as they change, hiding for the day's
    /// light and coming back with the night. Called once by the scene's author.
    void listen();

    // Redraws one sign from the paddock's active flag and the stored count, not from the animals
    // in it. A paddock whose type is not a kind is skipped.
    void DisplayManagerPanel(AnimalPaddock& paddoc);
    /// Sets the eight counts, given in kind order.
    void AnimalsCount(const PerKind<int>& counts);
    void ResetAll();

    /// The per-kind fields of one kind.
    struct KindView {
        // These point at the panel's own fields, so they are not null themselves, but the
        // reference behind each may be empty and is checked before use. A view must not outlive
        // its panel.
        TextRef* price;
        TextRef* paddock_price;
        std::vector<TextRef>* counts;
        engine::Ref<DisplayShopImage>* panel;
        int* count;
    };
    // Takes entry kind_index(kind) of each table: index 2, for example, gives the Ostrich fields.
    KindView view(AnimalKind kind);
    /// The per-kind fields above, by kind.
    static const KindFields<Manager_panel, Manager_panel::TextRef> price_text_fields;
    static const KindFields<Manager_panel, Manager_panel::TextRef> paddock_price_text_fields;
    static const KindFields<Manager_panel, std::vector<Manager_panel::TextRef>> count_text_fields;
    static const KindFields<Manager_panel, engine::Ref<DisplayShopImage>> panel_fields;
    static const KindFields<Manager_panel, int> count_fields;

  private:
    // The handlers capture the panel's `this`, so they must not run after it is gone. Each call of
    // listen() appends another set, which is why it is called once.
    std::vector<Subscription> heard_;
};

// Entries stand in kind order, since the position is the kind's index. Two swapped entries would
// still compile but put one kind's price on the other's sign. The definition follows the class
// because it names the class's members, and inline lets several source files include it.
inline constexpr KindFields<Manager_panel, Manager_panel::TextRef> Manager_panel::price_text_fields = {
    &Manager_panel::Goose_price_text, &Manager_panel::Goat_price_text,   &Manager_panel::Ostrich_price_text,
    &Manager_panel::Pig_price_text,   &Manager_panel::Cow_price_text,    &Manager_panel::Horse_price_text,
    &Manager_panel::Sheep_price_text, &Manager_panel::Chicken_price_text};

inline constexpr KindFields<Manager_panel, Manager_panel::TextRef> Manager_panel::paddock_price_text_fields = {
    &Manager_panel::Goose_paddock_price_text,   &Manager_panel::Goat_paddock_price_text,
    &Manager_panel::Ostrich_paddock_price_text, &Manager_panel::Pig_paddock_price_text,
    &Manager_panel::Cow_paddock_price_text,     &Manager_panel::Horse_paddock_price_text,
    &Manager_panel::Sheep_paddock_price_text,   &Manager_panel::Chicken_paddock_price_text};

inline constexpr KindFields<Manager_panel, std::vector<Manager_panel::TextRef>> Manager_panel::count_text_fields =
    {&Manager_panel::Goose_count_text, &Manager_panel::Goat_count_text,   &Manager_panel::Ostrich_count_text,
     &Manager_panel::Pig_count_text,   &Manager_panel::Cow_count_text,    &Manager_panel::Horse_count_text,
     &Manager_panel::Sheep_count_text, &Manager_panel::Chicken_count_text};

inline constexpr KindFields<Manager_panel, engine::Ref<DisplayShopImage>> Manager_panel::panel_fields = {
    &Manager_panel::Goose_Panel, &Manager_panel::Goat_Panel,   &Manager_panel::Ostrich_Panel,
    &Manager_panel::Pig_Panel,   &Manager_panel::Cow_Panel,    &Manager_panel::Horse_Panel,
    &Manager_panel::Sheep_Panel, &Manager_panel::Chicken_Panel};

inline constexpr KindFields<Manager_panel, int> Manager_panel::count_fields = {
    &Manager_panel::Goose_count, &Manager_panel::Goat_count,   &Manager_panel::Ostrich_count,
    &Manager_panel::Pig_count,   &Manager_panel::Cow_count,    &Manager_panel::Horse_count,
    &Manager_panel::Sheep_count, &Manager_panel::Chicken_count};

// These checks run at compile time, which the tables allow by being constexpr.
static_assert(every_field_named(Manager_panel::price_text_fields));
static_assert(every_field_named(Manager_panel::paddock_price_text_fields));
static_assert(every_field_named(Manager_panel::count_text_fields));
static_assert(every_field_named(Manager_panel::panel_fields));
static_assert(every_field_named(Manager_panel::count_fields));

}  // namespace farm
