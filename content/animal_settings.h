// The stand-alone animals' tuning: the settings asset they share and the weight of each kind,
// which decides who scares whom when two of them touch.
#pragma once

#include <array>
#include "content/farm_rooms.h"

#include "core/kinds.h"
#include "path_test/animal_settings.h"

namespace content {

inline AnimalSettings animal_settings() {
    AnimalSettings s;
    s.walking_speed = 1.3f;
    // A scare run is brisk but short enough to stay in view.
    s.run_speed = 3.f;
    // Pauses of 1.5 to 4.5 seconds between wander legs.
    s.min_Time_ToStay = 1.5f;
    s.max_Time_To_Stay = 3.5f;
    return s;
}

/// Weight of each kind, in the kind order: roughly how big the animal is, so a cow scares a
/// goat and two sheep scare each other.
inline constexpr PerKind<int> kAnimalWeights = one_per_kind(
    /*Goose*/ 2, /*Goat*/ 4, /*Ostrich*/ 5, /*Pig*/ 5, /*Cow*/ 8, /*Horse*/ 8, /*Sheep*/ 4, /*Chicken*/ 1);

inline int animal_weight(AnimalKind kind) { return kAnimalWeights[static_cast<std::size_t>(index_of(kind))]; }

}  // namespace content
