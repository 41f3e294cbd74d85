// The farm's economy: prices, limits, the worth of products and the length of a day.
//
// How the numbers were chosen:
//  * A new game starts with 75 gold, and the first day's guidance asks for the chicken paddock and
//    two chickens: 35 + 2 x 20 = 75, exactly what the player has.
//  * After the first day the two chickens bring two chicken products. Merged, they make one
//    level-2 product worth 50. With the two 50-gold grants of the second day's guidance that is
//    150 gold: one feed booster (90) and one time booster (60), which the booster guidance has the
//    player buy.
//  * A product's worth grows faster than the number of products merged into it (x1, x2.5, x6,
//    x14 for levels 1 to 4), so merging always pays better than selling early.
//  * Every further kind costs clearly more than the one before it, in the order the paddocks are
//    unlocked (chicken, goose, sheep, goat, pig, ostrich, cow, horse). With ten chickens a good day
//    brings roughly 300 gold, so the goose paddock takes a couple of days and each later paddock a
//    few days more; the horse paddock is the long goal of a farm that keeps every kind.
#pragma once

#include <array>
#include "content/farm_rooms.h"

#include "core/economy_assets.h"
#include "core/kinds.h"

namespace content {

inline AnimalPrice animal_prices() {
    AnimalPrice p;
    p.Chicken = 20;
    p.Goose = 40;
    p.Sheep = 60;
    p.Goat = 80;
    p.Pig = 110;
    p.Ostrich = 150;
    p.Cow = 200;
    p.Horse = 280;
    return p;
}

inline Max_animals animal_maxima() {
    // Ten of a kind fill a paddock without crowding its gate.
    Max_animals m;
    m.Chicken = m.Goose = m.Sheep = m.Goat = m.Pig = m.Ostrich = m.Cow = m.Horse = 10;
    return m;
}

inline PaddockPrice paddock_prices() {
    PaddockPrice p;
    p.Chicken = 35;
    p.Goose = 250;
    p.Sheep = 450;
    p.Goat = 700;
    p.Pig = 1000;
    p.Ostrich = 1400;
    p.Cow = 1900;
    p.Horse = 2500;
    return p;
}

inline Farm_numbers farm_numbers() {
    Farm_numbers n;
    n.starting_gold = 75;  // the first day's paddock and two chickens, to the coin
    // A pack lasts a few days of steering the herd; a clock buys a good part of a short day.
    n.feed_pack = 5;
    n.time_booster_seconds = 30;
    // With the first merged product, the booster guidance's two grants buy its feed and clock.
    n.grant = 50;
    return n;
}

inline Busters_price booster_prices() {
    Busters_price b;
    b.Feed_bust_price = 90;
    b.Time_bust_price = 60;
    return b;
}

/// Gold for selling one level-1 product of each kind (kind order).
inline constexpr PerKind<int> kProductBaseWorth = one_per_kind(
    32,   // Goose
    64,   // Goat
    88,   // Ostrich
    72,   // Pig
    112,  // Cow
    144,  // Horse
    48,   // Sheep
    20);  // Chicken

/// How much a product of levels 1 to 4 is worth against its level-1 product, in tenths.
inline constexpr std::array<int, 4> kLevelWorthTenths = {10, 25, 60, 140};

/// Gold for selling one product of a kind at a level (1 to 4).
constexpr int product_worth(AnimalKind kind, int level) {
    if (level < 1 || level > 4) return 0;
    return kProductBaseWorth[static_cast<std::size_t>(index_of(kind))] *
           kLevelWorthTenths[static_cast<std::size_t>(level - 1)] / 10;
}

/// Seconds of a day with one animal, and seconds added for each further animal: the first day's
/// two chickens get 75 s, a full chicken paddock 2 minutes and a farm of many kinds several.
inline constexpr int kDayStartLength = 70;
inline constexpr int kDayStepPerAnimal = 5;

}  // namespace content
