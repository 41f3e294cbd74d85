// The kind table's orders, written out kind by kind: each is an order some part of the game
// keeps on its own (authored content is indexed by it, or the first match in it wins), so a row
// moved by mistake changes what the player sees even though every kind still has one place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kinds.h"
#include "herd/feed_buster.h"
#include "merge/type_of_objects.h"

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
