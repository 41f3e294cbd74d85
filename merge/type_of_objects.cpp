/*
 * Turns a kind and level into one member of the catalogue object, and a name back into its kind
 * and level. The accessors share one table lookup.
 */
#include "merge/type_of_objects.h"

#include <cstddef>

namespace farm {

namespace {

template <class T>
T TypeOfObjects::*field(const TypeOfObjects::FieldTable<T>& table, Type kind, int level) {
    // The level is range-checked, the kind is not: level 3 reads index 2, while 0 or 5 makes at()
    // throw std::out_of_range.
    return table[static_cast<std::size_t>(kind)].at(static_cast<std::size_t>(level - 1));
}

}  // namespace

const std::string& TypeOfObjects::name(Type kind, int level) const {
    return this->*field(name_fields, kind, level);
}
int TypeOfObjects::price(Type kind, int level) const {
    return this->*field(price_fields, kind, level);
}
const std::string& TypeOfObjects::sprite(Type kind, int level) const {
    return this->*field(sprite_fields, kind, level);
}
std::string& TypeOfObjects::name(Type kind, int level) {
    return this->*field(name_fields, kind, level);
}
int& TypeOfObjects::price(Type kind, int level) {
    return this->*field(price_fields, kind, level);
}
std::string& TypeOfObjects::sprite(Type kind, int level) {
    return this->*field(sprite_fields, kind, level);
}

std::optional<TypeOfObjects::Entry> TypeOfObjects::find(const std::string& wanted) const {
    // Compares up to 32 names, level 1 first within a kind; if a name is repeated, the earliest
    // match wins.
    for (Type kind : kAllTypes)
        for (int level = 1; level <= kLevelCount; ++level)
            if (name(kind, level) == wanted) return Entry{kind, level};
    return std::nullopt;
}

}  // namespace farm
