// The eight kinds of animals. Most per-kind groups of fields and most per-kind sequences of
// calls run in this order: Goose, Goat, Ostrich, Pig, Cow, Horse, Sheep, Chicken.
#pragma once

#include <array>
#include <string_view>

enum class AnimalKind : int { Goose = 0, Goat = 1, Ostrich = 2, Pig = 3, Cow = 4, Horse = 5, Sheep = 6, Chicken = 7 };

inline constexpr int kKindCount = 8;

/// The kinds in the usual order.
inline constexpr std::array<AnimalKind, kKindCount> kAllKinds = {
    AnimalKind::Goose, AnimalKind::Goat,  AnimalKind::Ostrich, AnimalKind::Pig,
    AnimalKind::Cow,   AnimalKind::Horse, AnimalKind::Sheep,   AnimalKind::Chicken};

/// The kind's name as the saved keys and the scene spell it ("Goose" ... "Chicken").
constexpr std::string_view kind_name(AnimalKind k) {
    constexpr std::array<std::string_view, kKindCount> names = {"Goose", "Goat",  "Ostrich", "Pig",
                                                                "Cow",   "Horse", "Sheep",   "Chicken"};
    return names[static_cast<std::size_t>(k)];
}

/// Whether an int names one of the eight kinds.
constexpr bool is_kind(int value) { return value >= 0 && value < kKindCount; }

constexpr int index_of(AnimalKind k) { return static_cast<int>(k); }

// --- tables by kind ---------------------------------------------------------------------------

/// Where a kind's entry stands in a table by kind.
constexpr std::size_t kind_index(AnimalKind k) { return static_cast<std::size_t>(k); }

/// One value per kind, in the usual kind order (`kind_index` finds a kind's value). Per-kind
/// arguments travel as one of these.
template <class T>
using PerKind = std::array<T, kKindCount>;

/// The eight named fields of one per-kind group of a class, in kind order. The fields keep their
/// names for the code that reads them by name; code that works by kind goes through the table.
template <class Owner, class T>
using KindFields = PerKind<T Owner::*>;
