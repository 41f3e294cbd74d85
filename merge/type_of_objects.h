// The merge catalogue: for every kind of product and each of its four levels, the name that
// identifies a board object, the gold it sells for and its picture. The values are set when the
// game is authored (content/merge_panel.cpp).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/kinds.h"

namespace farm {

/// The catalogue's own order of the kinds (the kind table's catalogue column).
enum class Type : int {
    // Each value is read from the kind table instead of being typed here, so the enum follows that
    // column. The value doubles as an array index: the field tables below are indexed by it and
    // kAllTypes is built by counting, so the places must run from 0 to kTypeCount - 1 without gaps
    // or repeats.
    Chicken = kind_row(AnimalKind::Chicken).catalogue_place,
    Goose = kind_row(AnimalKind::Goose).catalogue_place,
    Goat = kind_row(AnimalKind::Goat).catalogue_place,
    Ostrich = kind_row(AnimalKind::Ostrich).catalogue_place,
    Sheep = kind_row(AnimalKind::Sheep).catalogue_place,
    Pig = kind_row(AnimalKind::Pig).catalogue_place,
    Cow = kind_row(AnimalKind::Cow).catalogue_place,
    Horse = kind_row(AnimalKind::Horse).catalogue_place
};

// Tied to the kind table's count, so a new kind also widens the field tables and needs a row in
// each of them.
inline constexpr int kTypeCount = kKindCount;
// Levels count from 1 but are stored from 0: level 1 is at index 0 and level 4 at index 3. Raising
// this needs new members and a new entry in each table row.
inline constexpr int kLevelCount = 4;

/// The catalogue kind of an animal kind.
constexpr Type type_of(AnimalKind kind) {
    // A plain cast is enough, because the enumerators take their values from this same column.
    return static_cast<Type>(kind_row(kind).catalogue_place);
}

/// The animal kind whose products a catalogue kind is.
constexpr AnimalKind kind_of(Type type) {
    // The way back from type_of: with the kinds ordered by catalogue place, the type's value is
    // the index of its kind. The index is not checked, so pass only one of the enumerators.
    return kinds_in_order(&KindRow::catalogue_place)[static_cast<std::size_t>(type)];
}

/// The catalogue's kinds in their own order.
inline constexpr std::array<Type, kTypeCount> kAllTypes = [] {
    std::array<Type, kTypeCount> out{};
    // The entry at i is the type whose value is i. TypeOfObjects::find walks this array, so its
    // order decides which of two equal names is found.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<Type>(i);
    return out;
}();

// Holds the catalogue as separate named members and reaches them by kind and level through three
// tables of member pointers. The tables hold no values: they only say which member belongs to a
// kind and level, and an accessor applies that pointer to its own object. A new kind or level
// therefore needs its members as well as its entries in the three tables.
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

    // The explicit zeros matter: an int member without one could be left indeterminate, while the
    // strings start out empty by themselves.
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
    // Chosen on a non-const catalogue, these return the member itself, so `price(kind, 2) = 30`
    // writes the level 2 price. The const price above returns a copy.
    std::string& name(Type kind, int level);
    int& price(Type kind, int level);
    std::string& sprite(Type kind, int level);

    // The level counts from 1, so both parts can go straight into name, price and sprite.
    struct Entry {
        Type kind;
        int level;
    };
    /// The kind and level of a name; none for a name the catalogue does not have.
    std::optional<Entry> find(const std::string& name) const;

    /// The fields above by catalogue kind and level (index `level - 1`).
    template <class T>
    using FieldTable = std::array<std::array<T TypeOfObjects::*, kLevelCount>, kTypeCount>;
    // Shared by every catalogue object. The definitions below are inline, so several sources can
    // include this header, and constexpr, so the static_asserts can read them.
    static const FieldTable<std::string> name_fields;
    static const FieldTable<int> price_fields;
    static const FieldTable<std::string> sprite_fields;
};

// Rows are matched by position, not by name: a kind's row index must equal its catalogue place,
// and entry 0 is level 1. The Goat row is at index 2, so name(Type::Goat, 3) reads row 2, entry 2,
// which is Goat_3_name. If the catalogue column is reordered, the rows here and in the next two
// tables must move with it.
inline constexpr TypeOfObjects::FieldTable<std::string> TypeOfObjects::name_fields = {{
    {{&TypeOfObjects::Chicken_1_name, &TypeOfObjects::Chicken_2_name, &TypeOfObjects::Chicken_3_name,
      &TypeOfObjects::Chicken_4_name}},
    {{&TypeOfObjects::Goose_1_name, &TypeOfObjects::Goose_2_name, &TypeOfObjects::Goose_3_name,
      &TypeOfObjects::Goose_4_name}},
    {{&TypeOfObjects::Goat_1_name, &TypeOfObjects::Goat_2_name, &TypeOfObjects::Goat_3_name,
      &TypeOfObjects::Goat_4_name}},
    {{&TypeOfObjects::Ostrich_1_name, &TypeOfObjects::Ostrich_2_name, &TypeOfObjects::Ostrich_3_name,
      &TypeOfObjects::Ostrich_4_name}},
    {{&TypeOfObjects::Sheep_1_name, &TypeOfObjects::Sheep_2_name, &TypeOfObjects::Sheep_3_name,
      &TypeOfObjects::Sheep_4_name}},
    {{&TypeOfObjects::Pig_1_name, &TypeOfObjects::Pig_2_name, &TypeOfObjects::Pig_3_name,
      &TypeOfObjects::Pig_4_name}},
    {{&TypeOfObjects::Cow_1_name, &TypeOfObjects::Cow_2_name, &TypeOfObjects::Cow_3_name,
      &TypeOfObjects::Cow_4_name}},
    {{&TypeOfObjects::Horse_1_name, &TypeOfObjects::Horse_2_name, &TypeOfObjects::Horse_3_name,
      &TypeOfObjects::Horse_4_name}},
}};

// Laid out like name_fields, so the kind and level that find returns for a name also pick that
// object's price.
inline constexpr TypeOfObjects::FieldTable<int> TypeOfObjects::price_fields = {{
    {{&TypeOfObjects::Chicken_1_price, &TypeOfObjects::Chicken_2_price, &TypeOfObjects::Chicken_3_price,
      &TypeOfObjects::Chicken_4_price}},
    {{&TypeOfObjects::Goose_1_price, &TypeOfObjects::Goose_2_price, &TypeOfObjects::Goose_3_price,
      &TypeOfObjects::Goose_4_price}},
    {{&TypeOfObjects::Goat_1_price, &TypeOfObjects::Goat_2_price, &TypeOfObjects::Goat_3_price,
      &TypeOfObjects::Goat_4_price}},
    {{&TypeOfObjects::Ostrich_1_price, &TypeOfObjects::Ostrich_2_price, &TypeOfObjects::Ostrich_3_price,
      &TypeOfObjects::Ostrich_4_price}},
    {{&TypeOfObjects::Sheep_1_price, &TypeOfObjects::Sheep_2_price, &TypeOfObjects::Sheep_3_price,
      &TypeOfObjects::Sheep_4_price}},
    {{&TypeOfObjects::Pig_1_price, &TypeOfObjects::Pig_2_price, &TypeOfObjects::Pig_3_price,
      &TypeOfObjects::Pig_4_price}},
    {{&TypeOfObjects::Cow_1_price, &TypeOfObjects::Cow_2_price, &TypeOfObjects::Cow_3_price,
      &TypeOfObjects::Cow_4_price}},
    {{&TypeOfObjects::Horse_1_price, &TypeOfObjects::Horse_2_price, &TypeOfObjects::Horse_3_price,
      &TypeOfObjects::Horse_4_price}},
}};

// Must keep the same layout too; a swapped entry would compile and pair an object's name and price
// with another one's picture.
inline constexpr TypeOfObjects::FieldTable<std::string> TypeOfObjects::sprite_fields = {{
    {{&TypeOfObjects::Chicken_1_sprite, &TypeOfObjects::Chicken_2_sprite, &TypeOfObjects::Chicken_3_sprite,
      &TypeOfObjects::Chicken_4_sprite}},
    {{&TypeOfObjects::Goose_1_sprite, &TypeOfObjects::Goose_2_sprite, &TypeOfObjects::Goose_3_sprite,
      &TypeOfObjects::Goose_4_sprite}},
    {{&TypeOfObjects::Goat_1_sprite, &TypeOfObjects::Goat_2_sprite, &TypeOfObjects::Goat_3_sprite,
      &TypeOfObjects::Goat_4_sprite}},
    {{&TypeOfObjects::Ostrich_1_sprite, &TypeOfObjects::Ostrich_2_sprite, &TypeOfObjects::Ostrich_3_sprite,
      &TypeOfObjects::Ostrich_4_sprite}},
    {{&TypeOfObjects::Sheep_1_sprite, &TypeOfObjects::Sheep_2_sprite, &TypeOfObjects::Sheep_3_sprite,
      &TypeOfObjects::Sheep_4_sprite}},
    {{&TypeOfObjects::Pig_1_sprite, &TypeOfObjects::Pig_2_sprite, &TypeOfObjects::Pig_3_sprite,
      &TypeOfObjects::Pig_4_sprite}},
    {{&TypeOfObjects::Cow_1_sprite, &TypeOfObjects::Cow_2_sprite, &TypeOfObjects::Cow_3_sprite,
      &TypeOfObjects::Cow_4_sprite}},
    {{&TypeOfObjects::Horse_1_sprite, &TypeOfObjects::Horse_2_sprite, &TypeOfObjects::Horse_3_sprite,
      &TypeOfObjects::Horse_4_sprite}},
}};

// std::array accepts fewer initialisers than its size and fills the rest with null member
// pointers, so a forgotten row or entry would not be an error by itself. The tables are therefore
// checked while compiling.
static_assert(every_field_named(TypeOfObjects::name_fields));
static_assert(every_field_named(TypeOfObjects::price_fields));
static_assert(every_field_named(TypeOfObjects::sprite_fields));

}  // namespace farm
