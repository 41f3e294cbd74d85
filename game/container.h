// The scene registry: references to every paddock, animal template and configuration asset, and
// to the screens and supporting components the scene's author hands on, set when the scene is
// authored and never changed by code. The screens that only follow the farm's events are not
// here: the scene's author hands them the farm where it builds them.
#pragma once

#include <vector>

#include "core/economy_assets.h"
#include "ui/paddock_lookup.h"
#include "platform/scene.h"

namespace farm {

class AnimalPaddock;
class Manager_UI;
class MergeUI;
class Inventory_container;
class StartDayAnimPanel;
class InGameTutorial;
class Bust_tutorial;
class RandomPoint;
class InputDetect;
class SoundController;
class CreateObject;
class ActionFeedback;

// One field shares its name with its type; C++ cannot declare a member that changes what a type
// name means inside the class, so it carries a trailing underscore (`PaddockPrice_`).
class Container : public engine::Component {
  public:
    template <class T>
    using Ref = engine::Ref<T>;

    Ref<AnimalPaddock> Goose_paddock, Goat_paddock, Ostrich_paddock, Pig_paddock, Cow_paddock, Horse_paddock,
        Sheep_paddock, Chicken_paddock;
    const engine::Template* Goose_prefab = nullptr;
    const engine::Template* Goat_prefab = nullptr;
    const engine::Template* Ostrich_prefab = nullptr;
    const engine::Template* pig_prefab = nullptr;
    const engine::Template* Cow_prefab = nullptr;
    const engine::Template* horse_prefab = nullptr;
    const engine::Template* Sheep_prefab = nullptr;
    const engine::Template* Chicken_prefab = nullptr;
    Ref<Manager_UI> Manager_ui;
    Ref<MergeUI> merge_ui;
    Ref<Inventory_container> Inventory_ui;
    Ref<StartDayAnimPanel> startDayAnim;
    Ref<engine::SceneObject> Merge_tutorial;
    Ref<InGameTutorial> inGameTutorial;
    Ref<Bust_tutorial> busters_toturial;
    Ref<engine::Transform> AnimalsParrent;
    Ref<engine::Transform> zone_to_walk;
    std::vector<Ref<RandomPoint>> RandomPoints;
    Ref<InputDetect> inputMouse;
    const AnimalPrice* animal_price = nullptr;
    const Max_animals* max_animals = nullptr;
    const PaddockPrice* PaddockPrice_ = nullptr;
    const Busters_price* busters_price = nullptr;
    const Farm_numbers* farm_numbers = nullptr;
    Ref<SoundController> _soundController;
    Ref<CreateObject> create_object;
    /// The short effects that show what a purchase or a grant did.
    Ref<ActionFeedback> feedback;

    /// The paddock of a kind (the eight paddock fields by kind).
    AnimalPaddock* paddock(AnimalKind kind) const;
    /// The same question for the screens the scene hands it to: it answers nothing once the
    /// registry is gone.
    PaddockLookup paddock_lookup();
    /// The animal template of a kind (the eight template fields by kind).
    const engine::Template* prefab(AnimalKind kind) const;
    /// The fields themselves, for the scene that sets them kind by kind.
    Ref<AnimalPaddock>& paddock_field(AnimalKind kind);
    const engine::Template*& prefab_field(AnimalKind kind);
    /// The eight paddocks in kind order; missing ones are left out.
    std::vector<AnimalPaddock*> paddocks() const;
    /// The paddock fields by kind.
    static const KindFields<Container, Container::Ref<AnimalPaddock>> paddock_fields;
    /// The template fields by kind (two are spelled in lower case).
    static const KindFields<Container, const engine::Template*> prefab_fields;
};

inline constexpr KindFields<Container, Container::Ref<AnimalPaddock>> Container::paddock_fields = {
    &Container::Goose_paddock, &Container::Goat_paddock,   &Container::Ostrich_paddock,
    &Container::Pig_paddock,   &Container::Cow_paddock,    &Container::Horse_paddock,
    &Container::Sheep_paddock, &Container::Chicken_paddock};

inline constexpr KindFields<Container, const engine::Template*> Container::prefab_fields = {
    &Container::Goose_prefab, &Container::Goat_prefab,   &Container::Ostrich_prefab,
    &Container::pig_prefab,   &Container::Cow_prefab,    &Container::horse_prefab,
    &Container::Sheep_prefab, &Container::Chicken_prefab};

static_assert(every_field_named(Container::paddock_fields));
static_assert(every_field_named(Container::prefab_fields));

}  // namespace farm
