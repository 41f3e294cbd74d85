// The configuration assets of the economy: prices and limits set when the farm is authored
// (the values live in content/). Each per-kind asset has one field per kind.
#pragma once

#include "core/kinds.h"

namespace farm {

/// Holds eight ints named after the kinds, and reads one by kind.
struct PerKindValues {
    int Goose = 0, Goat = 0, Ostrich = 0, Pig = 0, Cow = 0, Horse = 0, Sheep = 0, Chicken = 0;

    int of(AnimalKind k) const {
        using V = PerKindValues;
        static constexpr KindFields<V, int> fields = {&V::Goose, &V::Goat,  &V::Ostrich, &V::Pig,
                                                      &V::Cow,   &V::Horse, &V::Sheep,   &V::Chicken};
        return this->*fields[kind_index(k)];
    }
};

/// Gold for one animal of each kind.
struct AnimalPrice : PerKindValues {};
/// The most animals of each kind the player may own.
struct Max_animals : PerKindValues {};
/// Gold for each kind's paddock.
struct PaddockPrice : PerKindValues {};

/// Gold for one feed booster purchase (a pack of uses) and for one time booster.
struct Busters_price {
    int Feed_bust_price = 0;
    int Time_bust_price = 0;
};

/// What a new game starts with and what the boosters give.
struct Farm_numbers {
    /// Gold of a new game (a store that holds no gold).
    int starting_gold = 0;
    /// Feed booster uses one purchase adds.
    int feed_pack = 0;
    /// Seconds one time booster adds to the day.
    int time_booster_seconds = 0;
    /// Gold one grant of the manager screen pays.
    int grant = 0;
};

}  // namespace farm
