// The animals on the real farm: at home through a night, out through the gates at a day's start,
// and herded back in by taps until the paddock shuts and the day ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/farm_layout.h"
#include "herd/animal_paddock.h"
#include "herd/door.h"
#include "herd/player.h"
#include "herding.h"
#include "input/input_detect.h"
#include "support/game_fixture.h"

using namespace farm;

using testing_support::GameFixture;

namespace {

/// A world point in a paddock's own frame (its gate on +z).
engine::Vec3 in_paddock_frame(const AnimalPaddock& p, engine::Vec3 world) {
    return engine::Vec3(glm::inverse(p.transform().world_matrix()) * engine::Vec4(world, 1.f));
}

bool within_fences(const AnimalPaddock& p, const Player& a) {
    engine::Vec3 l = in_paddock_frame(p, a.transform().position());
    return std::max(std::abs(l.x), std::abs(l.z)) < content::layout::kPaddockHalf;
}

class HerdOnTheFarm : public GameFixture {
  protected:
    /// Every kind bought and full: ten animals each.
    void start_full_farm(int day) {
        for (AnimalKind k : kAllKinds) {
            std::string kind(kind_name(k));
            prefs.set_int(kind + "_count", 10);
            prefs.set_int(kind + "_paddock", 1);
        }
        prefs.set_int("Day", day);
        start();
    }
};

}  // namespace

TEST_F(HerdOnTheFarm, AnimalsSpawnedFromTheStoreStayHomeThroughAMinuteOfTheNight) {
    start_full_farm(3);
    seconds(60.0);
    Game_controller& gc = controller();
    ASSERT_EQ(gc.state, Game_controller::State::InMenu);
    for (AnimalPaddock* p : gc.container->paddocks()) {
        std::string kind(kind_name(p->type));
        EXPECT_EQ(p->In_Side_animals.size(), 10u) << kind;
        EXPECT_TRUE(p->Out_Side_animals.empty()) << kind;
        EXPECT_EQ(p->animals_count->text, "10/10") << kind;
        for (auto& a : p->In_Side_animals) {
            EXPECT_TRUE(a->inSide) << kind;
            EXPECT_TRUE(within_fences(*p, *a))
                << kind << " at " << a->transform().position().x << ", " << a->transform().position().z;
        }
    }
}

TEST_F(HerdOnTheFarm, ADayStartSendsEveryAnimalOutThroughItsOpenGate) {
    start_full_farm(3);
    seconds(1.0);
    Game_controller& gc = controller();
    gc.SwitchState();
    seconds(10.0);  // ten cows take a while to file through a gate
    for (AnimalPaddock* p : gc.container->paddocks()) {
        std::string kind(kind_name(p->type));
        EXPECT_TRUE(p->door->isOpen) << kind;
        EXPECT_TRUE(p->In_Side_animals.empty()) << kind << ": " << p->In_Side_animals.size() << " still in";
        EXPECT_EQ(p->Out_Side_animals.size(), 10u) << kind;
        EXPECT_EQ(p->MaxAnimalsToDisplay, 10) << kind;
        for (auto& a : p->Out_Side_animals) {
            EXPECT_FALSE(a->inSide) << kind;
            EXPECT_FALSE(within_fences(*p, *a)) << kind;
            EXPECT_TRUE(a->canFear) << kind;
        }
    }
}

TEST_F(HerdOnTheFarm, TapsBehindAChickenDriveItHomeAndThePaddockShutsAndEndsTheDay) {
    start({{"Chicken_count", 1}, {"Chicken_paddock", 1}, {"Day", 3}});
    seconds(1.0);
    Game_controller& gc = controller();
    AnimalPaddock& paddock = *gc.container->Chicken_paddock;
    Player& chicken = *paddock.In_Side_animals.front();
    gc.SwitchState();
    // The day starts once the camera has flown to the day view.
    seconds(4.0);
    ASSERT_TRUE(gc.DayIsActive);
    ASSERT_FALSE(chicken.inSide);
    ASSERT_TRUE(paddock.dayIsActive);
    for (int i = 0; i < 600 && chicken.dayIsActive; ++i) frames(1);

    engine::Transform& tap = gc.container->inputMouse->transform();
    engine::Vec3 gate = content::layout::gate_centre(content::layout::paddock_of(AnimalKind::Chicken));
    engine::Vec3 inside = gate + (paddock.transform().position() - gate) * 0.5f;
    float took =
        herd_testing::herd_home(chicken, inside, tap, 60.f, app::Runner::kFixedFrame, [this] { frames(1); });
    ASSERT_GE(took, 0.f) << "the chicken never got home";
    EXPECT_EQ(paddock.In_Side_animals.size(), 1u);
    EXPECT_FALSE(chicken.canFear);
    EXPECT_EQ(paddock.animals_count->text, "1/1");

    seconds(1.2);
    EXPECT_TRUE(paddock.IsClosed);
    EXPECT_FALSE(paddock.door->isOpen);
    EXPECT_FALSE(gc.DayIsActive) << "every bought paddock is shut: the day ends early";
    seconds(3.0);
    EXPECT_EQ(gc.state, Game_controller::State::Finish);
    EXPECT_EQ(gc.Chicken_count, 1);
    EXPECT_EQ(gc.deadCount, 0.f);
}

TEST_F(HerdOnTheFarm, AnAnimalBoughtJustBeforeTheDayStartsLeavesFromHomeAndComesBackThere) {
    prefs.set_int("Chicken_paddock", 1);
    prefs.set_int("Gold", 100);
    start();
    seconds(1.0);
    Game_controller& gc = controller();
    AnimalPaddock& paddock = *gc.container->Chicken_paddock;
    // Bought and sent out in the same frame: its way out has not been planned yet.
    gc.BuyAnimal(index_of(AnimalKind::Chicken));
    frames(1);
    gc.SwitchState();
    seconds(6.0);
    ASSERT_EQ(paddock.Out_Side_animals.size(), 1u) << "it left through the gate";
    Player& chicken = *paddock.Out_Side_animals.front();
    // The day ends with the chicken outside; the first day loses nobody and brings it home.
    gc.DayIsActive = true;
    gc.timer = static_cast<float>(gc.Day_length) + 1.f;
    seconds(3.5);
    ASSERT_EQ(gc.state, Game_controller::State::Finish);
    seconds(1.0);
    EXPECT_TRUE(within_fences(paddock, chicken)) << "back on its home spot, inside the fences";
    EXPECT_EQ(paddock.In_Side_animals.size(), 1u);
}
