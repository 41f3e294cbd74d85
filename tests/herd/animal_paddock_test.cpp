// A paddock on a small farm: counting its animals out and in through its trigger volume, turning
// other kinds back, shutting its gate by itself, and settling the end of a day.
#include <gtest/gtest.h>

#include <algorithm>

#include "herd/gate_leaf_swing.h"
#include "herd_scene.h"
#include "herding.h"
#include "platform/nav/nav_obstacle.h"

using namespace farm;

using namespace herd_testing;

namespace {

// Plays the controller's part for one paddock. A day comes in two steps, start_day() and then
// arm_day(); between them the animals run out while the gate leaves do not block yet.
class Paddock : public HerdScene {
  protected:
    /// The morning of a day: the gate opens and the animals run out (what the controller does).
    void start_day() {
        controller->state = Game_controller::State::Ingame;
        paddock->OpenGate();
        paddock->MoveAnimalsToWalkingZone(field);
        paddock->SwtichGatesLayer(true);
    }
    /// After the day-start flight: the leaves block again, the animals can be scared.
    void arm_day() {
        paddock->EnableColision(true);
        paddock->StartDay();
        controller->DayIsActive = true;
    }
    std::string label() const { return paddock->animals_count->text; }
    int gate_layer() const { return paddock->door->object().layer(); }
    // World +z leads inwards at this gate, so a point 2 m along it is inside; the goose test uses
    // a negative z offset to stand outside.
    engine::Vec3 inside_target() const { return gate_centre() + Vec3(0.f, 0.f, 2.f); }
    // Drives the animal with repeated scares and runs the whole scene frame by frame meanwhile, so
    // the paddock's trigger counts it as in play. A negative result means it did not get home.
    float herd(Player& a) {
        return herd_home(a, inside_target(), *tap, 40.f, kFrame, [this] { frames(1); });
    }
    /// Seeds the generator so that the next draw of a percentage from 30 to 59 gives `p`.
    void seed_for_percentage(int p) {
        // Tries each seed on a separate generator and gives the engine the first that fits. Call
        // it right before the draw under test, because any other draw in between uses up the
        // prepared value. FAIL() leaves only this helper, not the calling test.
        for (std::uint64_t seed = 1; seed < 100000; ++seed) {
            engine::Random probe(seed);
            if (probe.range(30, 60) == p) {
                engine.random.seed(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << p;
    }
    /// A point in the paddock's own frame (its gate on +z).
    Vec3 local(Vec3 world) const {
        return Vec3(glm::inverse(paddock->transform().world_matrix()) * engine::Vec4(world, 1.f));
    }
};

// Asks for exactly one entry, so an animal listed twice fails as well as a missing one.
bool listed(const std::vector<engine::Ref<Player>>& list, const Player& a) {
    return std::count_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == &a; }) == 1;
}

}  // namespace

TEST_F(Paddock, ADayCountsTheAnimalOutAndBackInThenShutsTheGateAndAsksTheController) {
    Player& a = buy_chicken();
    paddock->EnableColision(false);  // the night: the way out is planned through the shut gate
    seconds(0.5f);
    EXPECT_EQ(label(), "1/1");

    start_day();
    EXPECT_TRUE(paddock->door->isOpen);
    // The gate's object sits on layer 8 while it can be touched and on layer 3 once it is shut or
    // unbought.
    EXPECT_EQ(gate_layer(), 8);
    EXPECT_EQ(paddock->door->anim[0]->object().layer(), 8) << "the leaves' colliders go with the gate";
    ASSERT_TRUE(until(8.f, [&] { return !a.inSide; })) << "the day-start run leaves through the gate";
    EXPECT_TRUE(listed(paddock->Out_Side_animals, a));
    EXPECT_TRUE(paddock->In_Side_animals.empty());
    EXPECT_TRUE(a.canFear);
    EXPECT_EQ(label(), "0/1");
    EXPECT_FALSE(paddock->IsClosed);

    // The leaves have swung open and block where they stand once the day is armed.
    seconds(1.f);
    auto* leaf = paddock->door->anim[0]->object().get<GateLeafSwing>();
    EXPECT_FLOAT_EQ(leaf->openness, 1.f);
    arm_day();
    auto* obstacle = paddock->door->anim[0]->object().get<engine::NavObstacle>();
    EXPECT_TRUE(obstacle->carving());
    // The day-start run has to be over before herding begins, so the way home is owed to the
    // scares and not to that run.
    ASSERT_TRUE(until(15.f, [&] { return !a.dayIsActive; })) << "the run ends at its path's end";

    ASSERT_GE(herd(a), 0.f) << "a few scares drive it home through the gate";
    EXPECT_TRUE(listed(paddock->In_Side_animals, a));
    EXPECT_TRUE(paddock->Out_Side_animals.empty());
    EXPECT_FALSE(a.canFear) << "home, it can no longer be scared";
    EXPECT_EQ(label(), "1/1");
    // A fresh transform, different from the tap used for herding: if the scare were accepted,
    // pointFromFear would now refer to it.
    engine::Transform& later_tap = scene.create("LaterTap").transform();
    a.FearAnimal(later_tap);
    EXPECT_NE(a.pointFromFear.get(), &later_tap) << "a tap no longer reaches it";
    // The two waits lie on either side of the one-second delay: at 0.5 s the gate is still open,
    // at 1.1 s it is shut.
    seconds(0.5f);
    EXPECT_FALSE(paddock->IsClosed) << "the gate waits a second";
    seconds(0.6f);
    EXPECT_TRUE(paddock->IsClosed);
    EXPECT_FALSE(paddock->door->isOpen);
    EXPECT_EQ(gate_layer(), 3);
    EXPECT_TRUE(engine::Log::instance().contains("3"));
    EXPECT_FALSE(controller->DayIsActive) << "the only paddock shut: the day ends early";
}

TEST_F(Paddock, TheCloseWaitsForEveryAnimalAndGivesUpIfOneLeavesAgainWithinTheSecond) {
    Player& a = buy_chicken();
    Player& b = buy_chicken();
    seconds(0.5f);
    paddock->OpenGate();
    arm_day();
    // Leaving and entering are reported directly, without walking the animals, so the timing of
    // the close can be tested on its own.
    paddock->AnimalLeft(a);
    paddock->AnimalLeft(b);
    EXPECT_EQ(label(), "0/2");
    paddock->AnimalEntered(a);
    seconds(1.5f);
    EXPECT_FALSE(paddock->IsClosed) << "one is still out";
    paddock->AnimalEntered(b);
    paddock->AnimalEntered(b);
    EXPECT_EQ(paddock->In_Side_animals.size(), 2u) << "an animal reported twice is counted once";
    // Half a second into the delay one animal leaves. The next second takes the total to 1.5 s,
    // past the moment when the gate would have shut.
    seconds(0.5f);
    paddock->AnimalLeft(b);
    seconds(1.f);
    EXPECT_FALSE(paddock->IsClosed) << "it left again within the second";
    EXPECT_TRUE(controller->DayIsActive);
}

// With no animals nobody is outside either, so an empty outside list alone must not be enough to
// start the close.
TEST_F(Paddock, AnOwnedPaddockWithoutAnimalsNeverShutsByItself) {
    paddock->OpenGate();
    arm_day();
    seconds(3.f);
    EXPECT_FALSE(paddock->IsClosed);
    EXPECT_EQ(label(), "0/0");
}

TEST_F(Paddock, AnotherKindIsTurnedBackUncountedAndCanBeScaredOnceOut) {
    Player& chicken = buy_chicken();
    paddock->OpenGate();
    arm_day();
    seconds(1.f);
    Player& goose = place(AnimalKind::Goose, gate_centre() + Vec3(0.f, 0.f, -1.5f));
    // Set beforehand so that the later false proves that entering the wrong paddock cleared it.
    goose.canFear = true;
    frames(1);
    // At 1.7 m/s the goose covers up to 3.4 m in the two seconds allowed, enough for the 1.5 m to
    // the gate.
    goose._agent->speed = 1.7f;
    goose._agent->set_destination(kSpot.centre);  // trots in through the open gate while it idles
    ASSERT_TRUE(until(2.f, [&] { return goose.EnterinToWrongPaddock; }));
    EXPECT_TRUE(goose.dayIsActive) << "sent back to the field";
    EXPECT_FALSE(goose.canFear);
    EXPECT_FALSE(goose.inSide);
    EXPECT_EQ(paddock->In_Side_animals.size(), 1u);
    EXPECT_TRUE(paddock->Out_Side_animals.empty());
    EXPECT_EQ(label(), "1/1");
    EXPECT_TRUE(chicken.inSide);

    ASSERT_TRUE(until(6.f, [&] { return goose.canFear; })) << "it leaves the volume again";
    EXPECT_TRUE(goose.dayIsActive) << "still on its way back to a field area";
    ASSERT_TRUE(until(15.f, [&] { return !goose.dayIsActive; }));
    Vec3 at = goose.transform().position();
    EXPECT_TRUE(flat_distance(at, kFieldA) < kFieldRadius + 0.5f ||
                flat_distance(at, kFieldB) < kFieldRadius + 0.5f);
}

// How many of the animals outside at the end of a day are lost, by the drawn percentage.
struct LossCase {
    int outside;
    // Has to be from 30 to 59, or seed_for_percentage() finds no seed.
    int percent;
    bool first_day;
    int lost;
};

class Losses : public Paddock, public ::testing::WithParamInterface<LossCase> {};

TEST_P(Losses, ALaterDayLosesTheRoundedShareOfThoseOutsideAndTheFirstDayNone) {
    const LossCase c = GetParam();
    std::vector<Player*> herd;
    for (int i = 0; i < 10; ++i) herd.push_back(&buy_chicken());
    seconds(0.5f);
    for (int i = 0; i < c.outside; ++i) paddock->AnimalLeft(*herd[static_cast<std::size_t>(i)]);
    // Seeded only after the herd has been bought and has run for a while, since draws made in that
    // time would shift the percentage.
    seed_for_percentage(c.percent);
    EXPECT_EQ(paddock->Day_result(c.first_day), c.lost);
    // Lets the removal of the lost animals take effect before the scene is searched.
    frames(1);
    EXPECT_EQ(static_cast<int>(scene.find_all<Player>().size()), 10 - c.lost);
    EXPECT_TRUE(paddock->Out_Side_animals.empty());
    EXPECT_EQ(static_cast<int>(paddock->In_Side_animals.size()), 10 - c.lost);
    // The lost come off the maximum too: with 4 of 10 lost the label reads 6/6, not 6/10.
    EXPECT_EQ(paddock->animal_max_count, 10 - c.lost);
    EXPECT_EQ(label(), std::to_string(10 - c.lost) + "/" + std::to_string(10 - c.lost));
}

// Halves go to the even number: 1 at 50% is 0.5 and loses 0, 10 at 35% is 3.5 and loses 4, 10 at
// 45% is 4.5 and also loses 4. Just over a half rounds up, as 0.51 does to 1. The first day loses
// none, though 59% of 10 would round to 6.
INSTANTIATE_TEST_SUITE_P(Table, Losses,
                         ::testing::Values(LossCase{1, 50, false, 0}, LossCase{1, 51, false, 1},
                                           LossCase{10, 35, false, 4}, LossCase{10, 45, false, 4},
                                           LossCase{10, 59, true, 0}, LossCase{0, 59, false, 0}),
                         [](const auto& info) {
                             const LossCase& c = info.param;
                             // Test names must be unique within the suite and made of letters,
                             // digits or underscores, so a new row needs its own mix of count,
                             // percentage and day.
                             return std::to_string(c.outside) + "OutAt" + std::to_string(c.percent) +
                                    (c.first_day ? "OnTheFirstDay" : "");
                         });

TEST_F(Paddock, TheLastToLeaveAreLostAndTheSavedReturnToTheirHomeSpots) {
    std::vector<Player*> herd;
    for (int i = 0; i < 5; ++i) herd.push_back(&buy_chicken());
    seconds(0.5f);
    std::vector<Vec3> homes;
    for (Player* a : herd) homes.push_back(a->startPos);
    // Four leave in this order and wander off; one stays home.
    for (int i = 0; i < 4; ++i) {
        paddock->AnimalLeft(*herd[static_cast<std::size_t>(i)]);
        herd[static_cast<std::size_t>(i)]->transform().set_position(Vec3(-4.f + 2.f * i, 0.f, -4.f));
    }
    herd[1]->IsFearing = true;  // caught mid-scare by the end of the day
    seed_for_percentage(50);    // 4 / 100 x 50 = 2 lost
    // These references turn null when their animal is destroyed, whereas the raw pointers in herd
    // would dangle. The two lost animals are therefore checked only through refs.
    std::vector<engine::Ref<Player>> refs(herd.begin(), herd.end());
    EXPECT_EQ(paddock->Day_result(false), 2);
    frames(1);
    EXPECT_FALSE(refs[3]) << "the last to leave is lost";
    EXPECT_FALSE(refs[2]);
    ASSERT_TRUE(refs[1] && refs[0] && refs[4]);
    // The saved join the inside list in the reverse order of their leaving.
    ASSERT_EQ(paddock->In_Side_animals.size(), 3u);
    // Animal 4 never left and keeps the front. Of those that left as 0, 1, 2, 3, the last two are
    // lost, and the rest are taken from the back: 1, then 0.
    EXPECT_EQ(paddock->In_Side_animals[0].get(), herd[4]);
    EXPECT_EQ(paddock->In_Side_animals[1].get(), herd[1]);
    EXPECT_EQ(paddock->In_Side_animals[2].get(), herd[0]);
    for (int i : {0, 1, 4}) {
        Player& a = *herd[static_cast<std::size_t>(i)];
        EXPECT_LT(flat_distance(a.transform().position(), homes[static_cast<std::size_t>(i)]), 0.05f) << i;
        EXPECT_TRUE(a.inSide);
        EXPECT_TRUE(in_state(a, a._IdleState.get()));
    }
    EXPECT_FALSE(herd[1]->IsFearing) << "home for the night, the scare is over";
    EXPECT_EQ(label(), "3/3");

    // Back in the manager mode they wander at home and cannot be scared.
    paddock->EnableColision(false);
    paddock->EndDay();
    seconds(30.f);
    for (int i : {0, 1, 4}) {
        Player& a = *herd[static_cast<std::size_t>(i)];
        EXPECT_TRUE(a.inSide);
        EXPECT_FALSE(a.canFear);
        Vec3 at = local(a.transform().position());
        // The paddock is square, so the larger of the two offsets in its own frame decides whether
        // the animal is within the fence, whichever way the paddock is turned.
        EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), content::layout::kPaddockHalf) << i;
    }
}

TEST_F(Paddock, SpawningTopsUpToTheCountAndBuyingAddsExactlyOne) {
    const engine::Template& chicken = content::animal_template(AnimalKind::Chicken);
    paddock->SpawnAnimals(chicken, 3, nullptr, 0.f, animals, 0, 0, field);
    EXPECT_EQ(paddock->In_Side_animals.size(), 3u);
    for (auto& a : paddock->In_Side_animals) {
        EXPECT_TRUE(a->inSide);
        EXPECT_EQ(a->pointToGoOutSide.size(), field.size());
        EXPECT_EQ(a->pointToGoInSide.size(), paddock->randomZoneInSide.size());
        EXPECT_LE(flat_distance(a->transform().position(), kSpot.centre), paddock->spawnRaduis + 0.01f);
    }
    // One of three goes out, leaving two inside. A count of 4 then spawns two more, which makes
    // four inside and one outside, five in all.
    paddock->AnimalLeft(*paddock->In_Side_animals[0]);
    paddock->SpawnAnimals(chicken, 4, nullptr, 0.f, animals, 0, 0, field);
    EXPECT_EQ(paddock->In_Side_animals.size(), 4u) << "tops up the inside list only";
    EXPECT_EQ(paddock->Out_Side_animals.size(), 1u);
    paddock->SpawnAnimals(chicken, 1, nullptr, 0.f, animals, 0, 0, field);
    EXPECT_EQ(paddock->In_Side_animals.size(), 4u) << "never removes";
    paddock->BuyAnimal(chicken, 1, nullptr, 0.f, animals, 0, field);
    EXPECT_EQ(paddock->In_Side_animals.size(), 5u);
    // The maximum is taken from the count passed in, not from the list, hence the label 5/1.
    EXPECT_EQ(paddock->animal_max_count, 1);
    EXPECT_EQ(label(), "5/1");
}

TEST_F(Paddock, AnUnboughtPaddockNeitherOpensNorBecomesTouchable) {
    paddock->isActive = false;
    paddock->OpenGate();
    paddock->SwtichGatesLayer(true);
    EXPECT_TRUE(paddock->IsClosed);
    EXPECT_FALSE(paddock->door->isOpen);
    EXPECT_EQ(gate_layer(), 3);
    Player goose_probe;
    // PassAllowed is static and needs no paddock; 9 matches none of the kinds, so it reaches the
    // answer given for an unknown one.
    EXPECT_TRUE(AnimalPaddock::PassAllowed(static_cast<AnimalPaddock::Type>(9), goose_probe))
        << "a paddock of no kind lets everyone in";
}

TEST_F(Paddock, TheGateTogglesItsLeavesAndTheirObstacles) {
    Door& door = *paddock->door;
    door.CloseOpenDoore();
    EXPECT_TRUE(door.isOpen);
    EXPECT_TRUE(door.anim[1]->get_bool("isOpen"));
    // open_CloseDoor() flips the flag to false and leaves the leaves' animators open. The next
    // CloseOpenDoore() therefore turns the flag back to true instead of shutting the gate.
    EXPECT_FALSE(door.open_CloseDoor()) << "only the flag";
    EXPECT_TRUE(door.anim[1]->get_bool("isOpen"));
    door.CloseOpenDoore();
    EXPECT_TRUE(door.isOpen);
    door.Close_door();
    EXPECT_FALSE(door.anim[0]->get_bool("isOpen"));

    // Whether the leaves' obstacles carve the navigation mesh is switched separately from opening
    // and shutting: here they start to block without the gate being moved.
    door.EnableColision(true);
    for (auto& a : door.anim) EXPECT_TRUE(a->object().get<engine::NavObstacle>()->carving());
    door.EnableColision(false);
    for (auto& a : door.anim) EXPECT_FALSE(a->object().get<engine::NavObstacle>()->carving());
}


// One animal has not left yet when the day is armed; it stands in the gateway while the other
// is herded home, and the gate shuts with both counted inside. The player keeps tapping on the
// paddock's side of it, as one does at a crowded gate. It must stay home, and the day's end
// must take nobody.
struct GatewayCase {
    const char* name;
    float across;  ///< metres from the middle of the gateway, along the gate
    float depth;   ///< metres inside the gate line
};

class ShutGate : public Paddock, public ::testing::WithParamInterface<GatewayCase> {
  protected:
    void put(Player& a, Vec3 at) {
        a._agent->set_enabled(false);
        a.transform().set_position(at);
        a._agent->set_enabled(true);
    }
    void tap_inward_of(const Player& a) {
        tap->set_position(a.transform().position() + Vec3(0.f, 0.f, 1.f));
    }
};

TEST_P(ShutGate, AnAnimalCountedInsideInTheGatewayStaysHomeOnceItsGateShuts) {
    const GatewayCase c = GetParam();
    Player& home = buy_chicken();
    Player& last = buy_chicken();
    paddock->EnableColision(false);
    seconds(0.5f);

    // The morning: the gate opens; one animal is out in the field, the other has not left yet.
    controller->state = Game_controller::State::Ingame;
    paddock->OpenGate();
    paddock->SwtichGatesLayer(true);
    // World +z leads into this paddock (its gate faces -z); +x runs along the gate.
    put(home, gate_centre() + Vec3(c.across, 0.f, c.depth));
    put(last, gate_centre() + Vec3(0.f, 0.f, -4.f));
    seconds(1.f);
    ASSERT_TRUE(home.inSide);
    ASSERT_FALSE(last.inSide);
    arm_day();
    ASSERT_GE(herd(last), 0.f);

    // From the moment the last one is counted: the second before the gate shuts, and 5 s after.
    bool shut = false, shut_with_it_inside = false;
    for (float t = 0.f; t < 6.f; t += kFrame) {
        if (static_cast<int>(t / kFrame) % 15 == 0) {
            tap_inward_of(home);
            home.FearAnimal(*tap);
        }
        frames(1);
        if (paddock->IsClosed && !shut) {
            shut = true;
            shut_with_it_inside = home.inSide;
        }
    }
    ASSERT_TRUE(paddock->IsClosed) << "both are in: the gate shuts";
    EXPECT_TRUE(shut_with_it_inside);
    EXPECT_TRUE(home.inSide);
    EXPECT_TRUE(listed(paddock->In_Side_animals, home));
    EXPECT_TRUE(paddock->Out_Side_animals.empty());
    EXPECT_LT(local(home.transform().position()).z, content::layout::kPaddockHalf)
        << "on the inside of the gate line";
    EXPECT_EQ(label(), "2/2");

    seed_for_percentage(59);  // one animal outside would be lost
    engine::Ref<Player> kept(&home);
    EXPECT_EQ(paddock->Day_result(false), 0);
    frames(1);
    EXPECT_TRUE(kept);
    EXPECT_EQ(paddock->In_Side_animals.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Gateway, ShutGate,
                         ::testing::Values(GatewayCase{"InTheGateway", 0.f, 0.3f},
                                           GatewayCase{"ByALeaf", 1.3f, 0.3f},
                                           GatewayCase{"AtTheMouth", -0.5f, 1.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

// One animal is still on its way out of the paddock (its run of the morning) when the other is
// herded home, so for a moment both are counted inside. The gate must not shut in front of it:
// it leaves, is counted outside, and the gate shuts only once it has been herded home too.
class WayOut : public ShutGate {};

TEST_P(WayOut, AnAnimalStillOnItsWayOutKeepsTheGateOpenUntilItHasLeft) {
    const GatewayCase c = GetParam();
    Player& late = buy_chicken();
    Player& last = buy_chicken();
    frames(1);
    // Its way out is planned from the spot where it stands at night.
    put(late, gate_centre() + Vec3(c.across, 0.f, c.depth));
    paddock->EnableColision(false);
    seconds(0.5f);

    controller->state = Game_controller::State::Ingame;
    paddock->OpenGate();
    paddock->SwtichGatesLayer(true);
    put(last, gate_centre() + Vec3(0.f, 0.f, -4.f));
    seconds(1.f);
    ASSERT_FALSE(last.inSide);
    arm_day();
    ASSERT_GE(herd(last), 0.f);
    late.StartDayRun();  // held up at home until now

    bool shut_with_it_inside = false;
    ASSERT_TRUE(until(6.f, [&] {
        if (paddock->IsClosed && late.inSide) shut_with_it_inside = true;
        return !late.inSide;
    })) << "it goes out as planned";
    EXPECT_FALSE(shut_with_it_inside) << "the gate waited for it";
    EXPECT_FALSE(paddock->IsClosed);
    EXPECT_TRUE(listed(paddock->Out_Side_animals, late));
    EXPECT_EQ(label(), "1/2");

    ASSERT_TRUE(until(15.f, [&] { return !late.dayIsActive; }));
    ASSERT_GE(herd(late), 0.f);
    ASSERT_TRUE(until(2.f, [&] { return paddock->IsClosed; }));
    seconds(5.f);
    EXPECT_TRUE(late.inSide);
    EXPECT_LT(local(late.transform().position()).z, content::layout::kPaddockHalf);
    seed_for_percentage(59);
    EXPECT_EQ(paddock->Day_result(false), 0);
}

INSTANTIATE_TEST_SUITE_P(Home, WayOut,
                         ::testing::Values(GatewayCase{"MidPaddock", -0.5f, 2.2f},
                                           GatewayCase{"FromTheBack", 0.f, 3.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// An animal held fast on its way out of the morning (wedged at a gatepost, say) makes no headway
// at all while the rest are herded home. The gate must not wait on it for good: with every
// animal counted inside it shuts, and the day can end.
TEST_F(WayOut, AnAnimalHeldFastOnItsWayOutNoLongerKeepsTheGateOpen) {
    Player& wedged = buy_chicken();
    Player& last = buy_chicken();
    frames(1);
    put(wedged, gate_centre() + Vec3(0.f, 0.f, 2.2f));
    paddock->EnableColision(false);
    seconds(0.5f);

    controller->state = Game_controller::State::Ingame;
    paddock->OpenGate();
    paddock->SwtichGatesLayer(true);
    put(last, gate_centre() + Vec3(0.f, 0.f, -4.f));
    seconds(1.f);
    ASSERT_FALSE(last.inSide);
    arm_day();
    wedged.StartDayRun();
    wedged._agent->speed = 0.f;  // it pushes on and never gets nearer
    ASSERT_GE(herd(last), 0.f);
    ASSERT_TRUE(wedged.inSide);
    ASSERT_EQ(wedged.curState, "_RunState") << "still on its way out";

    EXPECT_TRUE(until(10.f, [&] { return paddock->IsClosed; })) << "the gate gave up waiting";
    EXPECT_TRUE(wedged.inSide);
    EXPECT_EQ(label(), "2/2");
}

// Handed the farm, a paddock does its own part at each of the day's turns, in the order the day
// takes them: the press opens it and sends the herd out, the finish stops the gate's colliders,
// the night settles the herd behind a gate that can no longer be touched.
TEST_F(Paddock, HandedTheFarmItFollowsTheDaysTurns) {
    Player& hen = buy_chicken();
    frames(1);  // the hen starts and plans its way
    paddock->core = &controller->core();
    paddock->listen();
    FarmEvents& events = controller->core().events;
    paddock->door->EnableColision(true);

    events.publish(StartDayPressed{});
    EXPECT_FALSE(paddock->IsClosed);
    EXPECT_TRUE(paddock->door->isOpen);
    EXPECT_EQ(gate_layer(), paddock->gateTouchableLayer);
    EXPECT_TRUE(hen.dayIsActive) << "the hen runs out with the day";

    for (FarmMode other : {FarmMode::InMenu, FarmMode::Ingame, FarmMode::Result}) {
        events.publish(ModeChanged{other});
        EXPECT_TRUE(paddock->door->obstacles_on) << static_cast<int>(other);
    }
    events.publish(ModeChanged{FarmMode::Finish});
    EXPECT_FALSE(paddock->door->obstacles_on);

    hen.canFear = true;
    events.publish(NightFell{});
    EXPECT_EQ(gate_layer(), paddock->gateRestingLayer);
    EXPECT_FALSE(hen.canFear) << "at home for the night it cannot be scared";
}

// A paddock not bought stays shut and untouchable at the press.
TEST_F(Paddock, NotBoughtItStaysShutAtTheStartDayPress) {
    paddock->isActive = false;
    paddock->core = &controller->core();
    paddock->listen();
    controller->core().events.publish(StartDayPressed{});
    EXPECT_TRUE(paddock->IsClosed);
    EXPECT_FALSE(paddock->door->isOpen);
    EXPECT_NE(gate_layer(), paddock->gateTouchableLayer);
}

// At start-up a paddock handed the farm makes the animals the farm owns of its kind, and only then
// counts as bought; the farm's opening rests its gate's colliders.
TEST_F(Paddock, HandedTheFarmItMakesTheOwnedHerdAtStartUp) {
    paddock->core = &controller->core();
    paddock->animalTemplate = &content::animal_template(AnimalKind::Chicken);
    paddock->herdParent = animals;
    paddock->fieldPoints = field;
    paddock->listen();
    for (int owned : {0, 3}) {  // none owned first: the paddock is left as it was
        SCOPED_TRACE(owned);
        paddock->isActive = false;
        FarmState& farm = controller->core().state;
        farm.count = {};
        farm.count[kind_index(AnimalKind::Goose)] = 2;  // another kind's animals are not made here
        farm.count[kind_index(AnimalKind::Chicken)] = owned;
        paddock->door->EnableColision(true);

        controller->core().events.publish(HerdLoaded{});
        EXPECT_EQ(paddock->isActive, owned > 0);
        EXPECT_EQ(static_cast<int>(paddock->In_Side_animals.size()), owned);
        EXPECT_EQ(label(), std::to_string(owned) + "/" + std::to_string(owned));
        controller->core().events.publish(FarmOpened{});
        EXPECT_FALSE(paddock->door->obstacles_on);
    }
}
