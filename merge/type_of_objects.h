// The merge catalogue: for every kind of product and each of its four levels, the name that
// identifies a board object, the gold it sells for and its picture. The values are set when the
// game is authored (content/merge_panel.cpp).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/kinds.h"

/// The catalogue's own order of the kinds.
enum class Type : int {
    Chicken = 0,
    Goose = 1,
    Goat = 2,
    Ostrich = 3,
    Sheep = 4,
    Pig = 5,
    Cow = 6,
    Horse = 7
};

inline constexpr int kTypeCount = 8;
inline constexpr int kLevelCount = 4;

/// The catalogue's kinds in their own order.
inline constexpr std::array<Type, kTypeCount> kAllTypes = {
    Type::Chicken, Type::Goose, Type::Goat, Type::Ostrich, Type::Sheep, Type::Pig, Type::Cow, Type::Horse};

/// The catalogue kind of each animal kind, in the animal kinds' order (Goose ... Chicken).
inline constexpr std::array<Type, kKindCount> kTypeOfKind = {
    Type::Goose, Type::Goat, Type::Ostrich, Type::Pig, Type::Cow, Type::Horse, Type::Sheep, Type::Chicken};

constexpr Type type_of(AnimalKind kind) {
    return kTypeOfKind[static_cast<std::size_t>(index_of(kind))];
}

class TypeOfObjects {
  public:
    // The names, then the prices, then the pictures; kinds in the catalogue's order, levels 1 to 4.
    std::string Chicken_1_name, Chicken_2_name, Chicken_3_name, Chicken_4_name;
    std::string Goose_1_name, Goose_2_name, Goose_3_name, Goose_4_name;
    std::string Goat_1_name, Goat_2_name, Goat_3_name, Goat_4_name;
    std::string Ostrich_1_name, Ostrich_2_name, Ostrich_3_name, Ostrich_4_name;
    std::string Sheep_1_name, Sheep_2_name, Sheep_3_name, Sheep_4_name;
    std::string Pig_1_name, Pig_2_name, Pig_3_name, Pig_4_name;
    std::string Cow_1_name, Cow_2_name, Cow_3_name, Cow_4_name;
    std::string Horse_1_name, Horse_2_name, Horse_3_name, Horse_4_name;

    int Chicken_1_price = 0, Chicken_2_price = 0, Chicken_3_price = 0, Chicken_4_price = 0;
    int Goose_1_price = 0, Goose_2_price = 0, Goose_3_price = 0, Goose_4_price = 0;
    int Goat_1_price = 0, Goat_2_price = 0, Goat_3_price = 0, Goat_4_price = 0;
    int Ostrich_1_price = 0, Ostrich_2_price = 0, Ostrich_3_price = 0, Ostrich_4_price = 0;
    int Sheep_1_price = 0, Sheep_2_price = 0, Sheep_3_price = 0, Sheep_4_price = 0;
    int Pig_1_price = 0, Pig_2_price = 0, Pig_3_price = 0, Pig_4_price = 0;
    int Cow_1_price = 0, Cow_2_price = 0, Cow_3_price = 0, Cow_4_price = 0;
    int Horse_1_price = 0, Horse_2_price = 0, Horse_3_price = 0, Horse_4_price = 0;

    std::string Chicken_1_sprite, Chicken_2_sprite, Chicken_3_sprite, Chicken_4_sprite;
    std::string Goose_1_sprite, Goose_2_sprite, Goose_3_sprite, Goose_4_sprite;
    std::string Goat_1_sprite, Goat_2_sprite, Goat_3_sprite, Goat_4_sprite;
    std::string Ostrich_1_sprite, Ostrich_2_sprite, Ostrich_3_sprite, Ostrich_4_sprite;
    std::string Sheep_1_sprite, Sheep_2_sprite, Sheep_3_sprite, Sheep_4_sprite;
    std::string Pig_1_sprite, Pig_2_sprite, Pig_3_sprite, Pig_4_sprite;
    std::string Cow_1_sprite, Cow_2_sprite, Cow_3_sprite, Cow_4_sprite;
    std::string Horse_1_sprite, Horse_2_sprite, Horse_3_sprite, Horse_4_sprite;

    /// The fields of one kind and level (`level` 1 to 4).
    const std::string& name(Type kind, int level) const;
    int price(Type kind, int level) const;
    const std::string& sprite(Type kind, int level) const;
    std::string& name(Type kind, int level);
    int& price(Type kind, int level);
    std::string& sprite(Type kind, int level);

    struct Entry {
        Type kind;
        int level;
    };
    /// The kind and level of a name; none for a name the catalogue does not have.
    std::optional<Entry> find(const std::string& name) const;
};

/// The animal kind whose products a catalogue kind is.
AnimalKind kind_of(Type type);
