/*
 * Gives access by kind and level to a catalogue whose values are separate named fields. Three
 * tables of member pointers, for names, prices and pictures, share one layout, and `field` turns a
 * kind and level into the matching pointer. The accessors apply that pointer to their own object.
 * The search by name is built on the accessors, while kind_of inverts the mapping declared beside
 * the catalogue.
 */
#include "merge/type_of_objects.h"

#include <cstddef>

namespace {

// The outer index is the kind and the inner one the level less one. Member pointers name a field
// without naming an object, so a single constant table serves every catalogue instance.
template <class T>
using Table = std::array<std::array<T TypeOfObjects::*, kLevelCount>, kTypeCount>;

// The fields by kind (the catalogue's order) and level.
constexpr Table<std::string> kNames = {{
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
// Rows must stay in the order of the Type values and match kNames and kSprites; a swapped row
// would give a kind another kind's price without any compile error.
constexpr Table<int> kPrices = {{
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
constexpr Table<std::string> kSprites = {{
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

// Type::Goat at level 3 reads row 2, entry 2, which in kNames is Goat_3_name. Levels are checked
// by at(): level 5 asks for entry 4, and level 0 wraps to a huge index, so both throw
// std::out_of_range. The kind is not checked and must be one of the eight enumerators.
template <class T>
T TypeOfObjects::*field(const Table<T>& table, Type kind, int level) {
    return table[static_cast<std::size_t>(kind)].at(static_cast<std::size_t>(level - 1));
}

}  // namespace

const std::string& TypeOfObjects::name(Type kind, int level) const {
    return this->*field(kNames, kind, level);
}
int TypeOfObjects::price(Type kind, int level) const {
    return this->*field(kPrices, kind, level);
}
const std::string& TypeOfObjects::sprite(Type kind, int level) const {
    return this->*field(kSprites, kind, level);
}
// On a non-const catalogue the accessors return references to the fields themselves, so assigning
// to the result changes the catalogue.
std::string& TypeOfObjects::name(Type kind, int level) {
    return this->*field(kNames, kind, level);
}
int& TypeOfObjects::price(Type kind, int level) {
    return this->*field(kPrices, kind, level);
}
std::string& TypeOfObjects::sprite(Type kind, int level) {
    return this->*field(kSprites, kind, level);
}

// Compares whole names, kind by kind and from level 1 up, so if two entries share a name the
// earlier one is returned. With distinct names, the one in Goose_2_name matches at the sixth
// comparison, after four Chicken names and Goose_1_name, and gives kind Goose, level 2.
std::optional<TypeOfObjects::Entry> TypeOfObjects::find(const std::string& wanted) const {
    for (Type kind : kAllTypes)
        for (int level = 1; level <= kLevelCount; ++level)
            if (name(kind, level) == wanted) return Entry{kind, level};
    return std::nullopt;
}

// Inverts type_of by trying each animal kind, so kTypeOfKind remains the only place where the two
// orders are matched. The numeric values cannot simply be cast: Type::Goose is 1 but stands first
// in that table.
AnimalKind kind_of(Type type) {
    for (AnimalKind k : kAllKinds)
        if (type_of(k) == type) return k;
    // Reached only when no animal kind maps to `type`, for example with a value cast from outside
    // the enumerators.
    return AnimalKind::Chicken;
}
