// The kind table's orders, written out kind by kind: each is an order some part of the game
// keeps on its own (authored content is indexed by it, or the first match in it wins), so a row
// moved by mistake changes what the player sees even though every kind still has one place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kinds.h"
#include "herd/feed_buster.h"
#include "merge/type_of_objects.h"

using namespace farm;

namespace {

std::vector<std::string> names(const PerKind<AnimalKind>& kinds) {
    std::vector<std::string> out;
    for (AnimalKind k : kinds) out.emplace_back(kind_name(k));
    return out;
}

}  // namespace

TEST(KindTable, EachOrderListsTheKindsAsTheGameKeepsThem) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* order;
        int KindRow::*place;
        Names expected;
    } cases[] = {
        {"usual", nullptr, {"Goose", "Goat", "Ostrich", "Pig", "Cow", "Horse", "Sheep", "Chicken"}},
        {"feed",
         &KindRow::feed_place,
         {"Goose", "Pig", "Chicken", "Goat", "Sheep", "Ostrich", "Cow", "Horse"}},
        {"catalogue",
         &KindRow::catalogue_place,
         {"Chicken", "Goose", "Goat", "Ostrich", "Sheep", "Pig", "Cow", "Horse"}},
        {"lookup",
         &KindRow::lookup_place,
         {"Chicken", "Cow", "Goat", "Goose", "Horse", "Ostrich", "Pig", "Sheep"}},
        {"products load",
         &KindRow::products_load_place,
         {"Goose", "Goat", "Ostrich", "Pig", "Cow", "Horse", "Chicken", "Sheep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(names(c.place ? kinds_in_order(c.place) : kAllKinds), c.expected);
    }
}

TEST(KindTable, TheFeedAndCatalogueEnumerationsFollowTheirColumns) {
    for (AnimalKind k : kAllKinds) {
        SCOPED_TRACE(std::string(kind_name(k)));
        Feed_buster::FeedType feed = Feed_buster::feed_for(k);
        EXPECT_EQ(static_cast<int>(feed), kind_row(k).feed_place);
        EXPECT_EQ(Feed_buster::kind_of(feed), k);
        EXPECT_EQ(static_cast<int>(type_of(k)), kind_row(k).catalogue_place);
        EXPECT_EQ(kind_of(type_of(k)), k);
        EXPECT_EQ(kAllTypes[static_cast<std::size_t>(type_of(k))], type_of(k));
    }
    // The enumerators by name, as scenes and content spell them.
    EXPECT_EQ(Feed_buster::feed_for(AnimalKind::Horse), Feed_buster::FeedType::horse);
    EXPECT_EQ(type_of(AnimalKind::Chicken), Type::Chicken);
    EXPECT_EQ(static_cast<int>(Type::Chicken), 0);
    EXPECT_EQ(static_cast<int>(Feed_buster::FeedType::Goose), 0);
}

// Content's tables by kind (tunings, paddock places, calls) are sized by the kind count; a row
// left out is filled with a zero row, which names the first kind a second time.
TEST(KindTable, ATableOfRowsByKindMustNameEveryKindOnce) {
    struct Row {
        AnimalKind kind;
    };
    PerKind<Row> usual{}, whole{};
    for (std::size_t i = 0; i < whole.size(); ++i) {
        usual[i].kind = kAllKinds[i];
        whole[i].kind = kAllKinds[kAllKinds.size() - 1 - i];
    }
    PerKind<Row> row_short = usual;
    row_short.back() = Row{};  // as a list one row short leaves it
    PerKind<Row> twice = whole;
    twice[0] = twice[1];
    PerKind<Row> outside = whole;
    outside[2].kind = static_cast<AnimalKind>(kKindCount);
    const std::vector<Row> one_too_many(whole.begin(), whole.end() - 1);
    struct Case {
        const char* what;
        bool named, expected;
    } cases[] = {
        {"every kind", every_kind_once(usual), true},
        {"every kind, in another order", every_kind_once(whole), true},
        {"a row short", every_kind_once(row_short), false},
        {"a kind twice", every_kind_once(twice), false},
        {"a value that is no kind", every_kind_once(outside), false},
        {"a kind missing from a shorter list", every_kind_once(one_too_many), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.named, c.expected) << c.what;
}
