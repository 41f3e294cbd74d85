// The eight kinds of animals and the kind table: one row per kind with its name and its place in
// each order of its own that a part of the game keeps (the feed's, the merge catalogue's, ...).
// Code that works by kind reads the table; a new kind is a new enumerator and a new row here, its
// fields in the headers of the classes that name them, and its art and texts in content/.
//
// Most per-kind groups of fields and most per-kind sequences of calls run in the usual order:
// Goose, Goat, Ostrich, Pig, Cow, Horse, Sheep, Chicken (the enumeration's).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace farm {

enum class AnimalKind : int {
    Goose = 0,
    Goat = 1,
    Ostrich = 2,
    Pig = 3,
    Cow = 4,
    Horse = 5,
    Sheep = 6,
    Chicken = 7
};

inline constexpr int kKindCount = 8;

/// Where a kind's entry stands in a table by kind.
constexpr std::size_t kind_index(AnimalKind k) {
    return static_cast<std::size_t>(k);
}

constexpr int index_of(AnimalKind k) {
    return static_cast<int>(k);
}

/// Whether an int names one of the eight kinds.
constexpr bool is_kind(int value) {
    return value >= 0 && value < kKindCount;
}

/// One value per kind, in the usual kind order (`kind_index` finds a kind's value). Per-kind
/// arguments travel as one of these.
template <class T>
using PerKind = std::array<T, kKindCount>;

/// The eight named fields of one per-kind group of a class, in kind order. The fields keep their
/// names for the code that reads them by name; code that works by kind goes through the table.
template <class Owner, class T>
using KindFields = PerKind<T Owner::*>;

/// Whether a field table (or a table of them) names a field in every entry. Field tables are
/// written out entry by entry, and an entry left out is an empty pointer rather than an error:
/// each table's header checks it with a `static_assert`, so that a kind added to the enumeration
/// but not to a table does not build.
template <class Field>
constexpr bool every_field_named(const Field& field) {
    return field != nullptr;
}
template <class T, std::size_t N>
constexpr bool every_field_named(const std::array<T, N>& fields) {
    for (const T& field : fields)
        if (!every_field_named(field)) return false;
    return true;
}

/// A table of one entry per kind, written out entry by entry in kind order; a list with an entry
/// too few or too many does not build. For tables of plain addresses, which a `static_assert` on
/// `every_field_named` cannot always read while the program is being compiled.
template <class T, class... Rest>
constexpr PerKind<T> one_per_kind(T first, Rest... rest) {
    static_assert(1 + sizeof...(Rest) == kKindCount, "a per-kind table lists every kind once");
    return PerKind<T>{first, rest...};
}

/// Whether a table of rows that each name their `kind` names every kind exactly once, in any
/// order. A table sized by `kKindCount` but a row short fills the gap with a zero row (the first
/// kind again), so the tables of content/ check themselves with this in a `static_assert`.
template <class Rows>
constexpr bool every_kind_once(const Rows& rows) {
    PerKind<int> seen{};
    int count = 0;
    for (const auto& row : rows) {
        const int at = static_cast<int>(row.kind);
        if (!is_kind(at) || seen[static_cast<std::size_t>(at)]++) return false;
        ++count;
    }
    return count == kKindCount;
}

// --- the kind table ---------------------------------------------------------------------------

/// One kind's row. Each `*_place` column gives the kind's position (0 = first) in one order.
struct KindRow {
    AnimalKind kind;
    std::string_view name;    ///< as the saved keys and the scene spell it
    int feed_place;           ///< the feed booster's `FeedType` order
    int catalogue_place;      ///< the merge catalogue's `Type` order (its fields are declared so too)
    int lookup_place;         ///< the order the board looks a product's name up in (for its picture)
    int products_load_place;  ///< the order the products panel reads and writes its saved counts in
    bool calls;               ///< whether its animals call out when tapped (the ostrich keeps quiet)
};

/// The kind table, in the usual kind order.
// clang-format off
inline constexpr PerKind<KindRow> kKindTable = {{
    //  kind                name       feed  catalogue  lookup  products load  calls
    {AnimalKind::Goose,   "Goose",   0,    1,         3,      0,             true},
    {AnimalKind::Goat,    "Goat",    3,    2,         2,      1,             true},
    {AnimalKind::Ostrich, "Ostrich", 5,    3,         5,      2,             false},
    {AnimalKind::Pig,     "Pig",     1,    5,         6,      3,             true},
    {AnimalKind::Cow,     "Cow",     6,    6,         1,      4,             true},
    {AnimalKind::Horse,   "Horse",   7,    7,         4,      5,             true},
    {AnimalKind::Sheep,   "Sheep",   4,    4,         7,      7,             true},
    {AnimalKind::Chicken, "Chicken", 2,    0,         0,      6,             true},
}};
// clang-format on

constexpr const KindRow& kind_row(AnimalKind k) {
    return kKindTable[kind_index(k)];
}

/// The first kind a new farm buys: the first days' guides walk the player through buying it and
/// its paddock, and the game's icons show its product.
inline constexpr AnimalKind kStarterKind = AnimalKind::Chicken;

/// The kinds in the usual order.
inline constexpr PerKind<AnimalKind> kAllKinds = [] {
    PerKind<AnimalKind> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = kKindTable[i].kind;
    return out;
}();

/// The kind's name as the saved keys and the scene spell it ("Goose" ... "Chicken").
constexpr std::string_view kind_name(AnimalKind k) {
    return kind_row(k).name;
}

/// The kinds in the order one column of the table gives, e.g. `kinds_in_order(&KindRow::feed_place)`.
constexpr PerKind<AnimalKind> kinds_in_order(int KindRow::*place) {
    PerKind<AnimalKind> out{};
    for (const KindRow& row : kKindTable) out[static_cast<std::size_t>(row.*place)] = row.kind;
    return out;
}

/// Whether a column of the table puts every kind in a place of its own, 0 to kKindCount - 1.
constexpr bool is_order(int KindRow::*place) {
    PerKind<bool> taken{};
    for (const KindRow& row : kKindTable) {
        int at = row.*place;
        if (!is_kind(at) || taken[static_cast<std::size_t>(at)]) return false;
        taken[static_cast<std::size_t>(at)] = true;
    }
    return true;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < kKindTable.size(); ++i)
            if (kind_index(kKindTable[i].kind) != i) return false;
        return true;
    }(),
    "the kind table's rows follow the enumeration");
static_assert(is_order(&KindRow::feed_place) && is_order(&KindRow::catalogue_place) &&
                  is_order(&KindRow::lookup_place) && is_order(&KindRow::products_load_place),
              "each order of the kind table places every kind once");

}  // namespace farm
