// The farm's economy: prices, limits and the length of a day.
//
// A new game starts with 75 gold. The first day's guidance asks the player to buy the chicken
// paddock and two chickens, so those three purchases cost exactly 75 together.
#pragma once

#include "game/economy_assets.h"

namespace content {

inline AnimalPrice animal_prices() {
    AnimalPrice p;
    p.Chicken = 20;
    p.Goose = 30;
    p.Sheep = 45;
    p.Goat = 60;
    p.Pig = 80;
    p.Ostrich = 110;
    p.Cow = 150;
    p.Horse = 200;
    return p;
}

inline Max_animals animal_maxima() {
    Max_animals m;
    m.Chicken = 10;
    m.Goose = 10;
    m.Sheep = 10;
    m.Goat = 10;
    m.Pig = 10;
    m.Ostrich = 10;
    m.Cow = 10;
    m.Horse = 10;
    return m;
}

inline PaddockPrice paddock_prices() {
    PaddockPrice p;
    p.Chicken = 35;
    p.Goose = 120;
    p.Sheep = 200;
    p.Goat = 280;
    p.Pig = 380;
    p.Ostrich = 500;
    p.Cow = 650;
    p.Horse = 850;
    return p;
}

inline Busters_price booster_prices() {
    Busters_price b;
    b.Feed_bust_price = 40;
    b.Time_bust_price = 30;
    return b;
}

/// Seconds of a day with one animal, and seconds added for each further animal.
inline constexpr int kDayStartLength = 60;
inline constexpr int kDayStepPerAnimal = 8;

}  // namespace content
