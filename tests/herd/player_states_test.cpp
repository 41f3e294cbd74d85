// The animal's states on a small farm: the wander cycle, the fear turn and run, the refusal, the
// eating turn, the way out planned before a day, and what happens with nothing to choose from.
#include <gtest/gtest.h>

#include <cmath>

#include "support/audio.h"
#include "herd/animation_animal.h"
#include "herd_scene.h"

using namespace farm;

using namespace herd_testing;

namespace {

// Drives single animals through their states on the small farm of HerdScene and checks state,
// timers, speed and path at each change. A test gets its animal from buy_chicken, counted inside
// the paddock, or from place, loose in the field, and then steps a frame or more so that the
// animal's first run is over before it is touched. From there it calls the animal's own entry
// points, such as FearAnimal, WrongWay or StartEating, and steps on with until, which stops at the
// very frame a change shows. Frames are a fixed 1/60 s, so timer limits can be checked to one
// frame.
class PlayerStates : public HerdScene {};

// Height is left out, and a millimetre of slack absorbs rounding for a point drawn right on the
// rim.
bool within_area(Vec3 p, Vec3 centre, float radius) {
    return flat_distance(p, centre) <= radius + 1e-3f;
}

}  // namespace

TEST_F(PlayerStates, TheWanderCycleStandsWholeSecondsTurnsBrieflyAndWalksToAPointOfItsPaddock) {
    Player& a = buy_chicken();
    frames(1);
    ASSERT_TRUE(in_state(a, a._IdleState.get()));
    EXPECT_EQ(a.curState, "_IdleState");
    float stay = a._IdleState->timeToStay;
    EXPECT_TRUE(stay == 2.f || stay == 3.f || stay == 4.f) << stay;

    // The pause ends on the first frame after its time (one frame of it has run already).
    int idle_frames = 1;
    // The cap of 600 frames, 10 s, is well past the longest pause of 4 s, so an animal that never
    // leaves the state fails the checks below instead of hanging the test.
    while (in_state(a, a._IdleState.get()) && idle_frames < 600) {
        frames(1);
        ++idle_frames;
    }
    // The two bounds pin the change to one frame. For a stay of 2 s, leaving on frame 121 gives
    // 2.017 > 2 and 120 frames give 2.0, within the slack for summed frame times.
    EXPECT_GT(idle_frames * kFrame, stay);
    EXPECT_LE((idle_frames - 1) * kFrame, stay + 1e-4f);
    EXPECT_EQ(a.curState, "_RotateState");

    // The turn ends on the first frame after 0.3 s, then the walk starts at a stroll towards a
    // point of one of the paddock's inside areas.
    ASSERT_TRUE(until(1.f, [&] { return !in_state(a, a._RotateState.get()); }));
    // The state object outlives its turn, so its timer still holds the value it had on leaving:
    // past 0.3 s now, but not one frame earlier.
    EXPECT_GT(a._RotateState->timer, 0.3f);
    EXPECT_LE(a._RotateState->timer - kFrame, 0.3f);
    EXPECT_EQ(a.curState, "_WalkingState");
    EXPECT_FLOAT_EQ(a._agent->speed, 0.7f);
    bool in_an_area = false;
    // The draw may use any inside area, so the point has to lie in at least one of them, not in a
    // particular one.
    for (const auto& area : paddock->randomZoneInSide)
        in_an_area = in_an_area || within_area(a.randomPatrolingDestination, area->transform().position(),
                                               area->SphereRadius);
    EXPECT_TRUE(in_an_area);
    EXPECT_LT(flat_distance(a._agent->path_end(), a.randomPatrolingDestination), 0.05f);

    // Arrived within 0.1 of its path's end, it stands again.
    ASSERT_TRUE(until(20.f, [&] { return !in_state(a, a._WalkingState.get()); }));
    EXPECT_EQ(a.curState, "_IdleState");
    EXPECT_LT(glm::distance(a.transform().position(), a._agent->path_end()), 0.1f);
}

TEST_F(PlayerStates, AnEatingAnimalStandsWithItsTimerStopped) {
    Player& a = buy_chicken();
    frames(2);
    // The flag is set directly instead of through StartEating, which would start a turn and a run;
    // the animal stays in its idle state.
    a.IsEating = true;
    float before = a._IdleState->timer;
    // Five seconds outlast the longest pause of 4 s, so a timer that still ran would have sent the
    // animal walking.
    seconds(5.f);
    EXPECT_TRUE(in_state(a, a._IdleState.get()));
    EXPECT_FLOAT_EQ(a._IdleState->timer, before);
}

// The fear turn, by where the tap is seen from the animal (0 ahead, 180 straight behind).
struct FearCase {
    // Degrees from the animal's facing. The turn it needs is the distance to 180: none for 180, 8
    // for -172, 20 for 160.
    float bearing;
    bool runs_at_once;
};

class FearTurn : public PlayerStates, public ::testing::WithParamInterface<FearCase> {};

TEST_P(FearTurn, TurnsAwayFromTheTapUnlessItAlreadyFacesAwayThenRunsToItsFleePoint) {
    const FearCase c = GetParam();
    Player& a = place(AnimalKind::Sheep, {0.f, 0.f, -8.f});
    frames(2);
    // Without this flag FearAnimal does nothing, as AnAnimalThatCannotBeScaredIgnoresTheTap shows.
    a.canFear = true;
    engine::Vec3 start = a.transform().position();
    engine::Transform& marker = tap_at_bearing(a, c.bearing);
    // Points from the animal to the tap, flattened to the ground, so -d is the ideal way to flee.
    // It is taken before the scare moves or turns the animal.
    engine::Vec3 d = marker.position() - start;
    d.y = 0.f;

    a.FearAnimal(marker);
    EXPECT_TRUE(a.IsFearing);
    EXPECT_FALSE(a.dayIsActive);
    // The same sum the animal makes, without bringing it back into one turn; wrapping it here
    // would break the comparison. Differences of headings further down go through remainder, which
    // does wrap them.
    float away = engine::yaw_of(engine::look_rotation(d)) + 180.f;
    EXPECT_FLOAT_EQ(a._RotateState->angleToRotate, away) << "the heading is not wrapped";
    if (c.runs_at_once) {
        EXPECT_TRUE(in_state(a, a._RunState.get())) << "it runs in the frame of the tap";
        EXPECT_EQ(a.curState, "_RunState");
    } else {
        EXPECT_TRUE(in_state(a, a._RotateState.get()));
        ASSERT_TRUE(until(1.f, [&] { return !in_state(a, a._RotateState.get()); }));
        EXPECT_GT(a._RotateState->timer, 0.3f);
        EXPECT_LE(a._RotateState->timer - kFrame, 0.3f) << "it runs on the first frame past 0.3 s";
        EXPECT_TRUE(in_state(a, a._RunState.get()));
        // Blended a tenth of the way each frame for 0.3 s: most of the way round.
        float off = std::abs(std::remainder(engine::yaw_of(a.transform().rotation()) - away, 360.f));
        // The turn needed at the start, between 0 and 180: a bearing of 90 gives 90, and 0 gives
        // 180. Eighteen blends of a tenth leave 0.9^18, about 15 percent, which is under the 20
        // percent allowed.
        float before = std::abs(std::remainder(c.bearing - 180.f, 360.f));
        EXPECT_LT(off, before * 0.2f + 1.f);
    }
    EXPECT_FLOAT_EQ(a._agent->speed, 1.7f);
    engine::Vec3 flee = a._RunState->fearPos;
    EXPECT_NEAR(glm::distance(flee, a.transform().position()), 4.f, 0.05f) << "the sheep's flee point";
    // The turn stops short of its goal: with the tap straight ahead about 27 of the 180 degrees
    // can remain, so 30 is a close limit and not a loose one.
    EXPECT_LT(engine::angle_between(flee - a.transform().position(), -d), 30.f)
        << "it flees away from the tap";

    ASSERT_TRUE(until(10.f, [&] { return !a.IsFearing; }));
    EXPECT_LT(glm::distance(a.transform().position(), flee), 0.1f);
    // IsFearing may drop a frame before the state changes, so the idle state is checked one frame
    // later.
    frames(1);
    EXPECT_TRUE(in_state(a, a._IdleState.get()));
    EXPECT_EQ(a.curState, "_IdleState");
}

// The cases close in on the tolerance for running at once: 8 degrees off the way out still passes,
// 20 degrees off needs the turn first.
INSTANTIATE_TEST_SUITE_P(Bearings, FearTurn,
                         ::testing::Values(FearCase{180.f, true}, FearCase{-172.f, true},
                                           FearCase{160.f, false}, FearCase{90.f, false},
                                           FearCase{-90.f, false}, FearCase{0.f, false}),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so the sign is spelled out: -172 becomes Minus172.
                             float b = info.param.bearing;
                             return std::string(b < 0 ? "Minus" : "") +
                                    std::to_string(static_cast<int>(std::abs(b)));
                         });

TEST_F(PlayerStates, AnAnimalThatCannotBeScaredIgnoresTheTap) {
    Player& a = buy_chicken();
    frames(2);
    ASSERT_FALSE(a.canFear);
    a.FearAnimal(tap_at_bearing(a, 180.f));
    EXPECT_FALSE(a.IsFearing);
    EXPECT_TRUE(in_state(a, a._IdleState.get()));
}

TEST_F(PlayerStates, ARunFromATapEndsWhereItsWayEndsWhenTheFleePointIsOffTheGround) {
    // At the edge of the ground, facing out: its flee point lies beyond the mesh.
    Player& a = place(AnimalKind::Sheep, {0.f, 0.f, -13.5f});
    frames(2);
    // Turned to face the edge before the tap is placed, because tap_at_bearing measures from the
    // current facing; the tap then lies on the field side and the sheep runs outwards at once.
    a.transform().set_rotation(engine::yaw_rotation(180.f));
    a.canFear = true;
    a.FearAnimal(tap_at_bearing(a, 180.f));
    ASSERT_TRUE(in_state(a, a._RunState.get()));
    EXPECT_GT(glm::distance(a._agent->path_end(), a._RunState->fearPos), 1.f);
    ASSERT_TRUE(until(5.f, [&] { return !a.IsFearing; })) << "a scare that cannot be finished must not last";
    frames(1);
    EXPECT_TRUE(in_state(a, a._IdleState.get()));
}

TEST_F(PlayerStates, ARefusedAnimalTurnsRunsBackToTheFieldAndRunsItsNextWanderLeg) {
    Player& a = place(AnimalKind::Goose, {0.f, 0.f, 0.f});
    frames(2);
    // Set by hand, since the goose never touches a paddock here; WrongWay is then called directly.
    a.EnterinToWrongPaddock = true;
    a.WrongWay();
    EXPECT_TRUE(a.dayIsActive);
    EXPECT_TRUE(in_state(a, a._RotateState.get()));
    EXPECT_TRUE(within_area(a.randomPatrolingDestination, kFieldA, kFieldRadius) ||
                within_area(a.randomPatrolingDestination, kFieldB, kFieldRadius));
    // Eighteen frames make 0.3 s, and one more takes the turn's timer past it.
    frames(static_cast<int>(0.3f / kFrame) + 1);
    EXPECT_TRUE(in_state(a, a._RunState.get()));
    EXPECT_FLOAT_EQ(a._agent->speed, 1.7f);
    EXPECT_LT(flat_distance(a._agent->path_end(), a.randomPatrolingDestination), 0.05f);

    ASSERT_TRUE(until(15.f, [&] { return !a.dayIsActive; }));
    EXPECT_TRUE(in_state(a, a._IdleState.get()));
    EXPECT_EQ(a.curState, "_IdleState");
    EXPECT_TRUE(a.EnterinToWrongPaddock) << "the run back does not clear the flag";

    // The next wander leg is run to a point near it, and that clears the flag.
    ASSERT_TRUE(until(6.f, [&] { return in_state(a, a._RotateState.get()); }));
    // Read while the animal turns on the spot, because the leg's point is measured from where the
    // leg starts.
    engine::Vec3 from = a.transform().position();
    ASSERT_TRUE(until(1.f, [&] { return !in_state(a, a._RotateState.get()); }));
    EXPECT_EQ(a.curState, "_RunState");
    EXPECT_FALSE(a.EnterinToWrongPaddock);
    EXPECT_FLOAT_EQ(a._agent->speed, 1.7f);
    EXPECT_LE(flat_distance(a.randomPatrolingDestination, from), a.patrolRadius + 0.05f);
}

TEST_F(PlayerStates, FeedDrawsTheAnimalToRunThereTurnAndEatUntilTheFeedEnds) {
    Player& a = place(AnimalKind::Pig, {0.f, 0.f, -6.f});
    frames(2);
    engine::Vec3 feed{3.f, 0.f, -3.f};
    a.StartEating(feed);
    EXPECT_TRUE(a.IsEating);
    EXPECT_TRUE(in_state(a, a._RotateState.get()));
    // The feed is about 4.2 m away, far over the 0.4 m at which no run is needed, so the turn has
    // to lead into a run.
    frames(static_cast<int>(0.3f / kFrame) + 1);
    EXPECT_EQ(a.curState, "_RunState") << "more than 0.4 from the feed: it runs";
    ASSERT_TRUE(until(8.f, [&] { return a.curState == "_IdleState"; }));
    // SetUp clears the log, so this entry was written during this test.
    EXPECT_TRUE(engine::Log::instance().contains("ASD"));
    EXPECT_EQ(a.randomPatrolingDestination, feed);
    EXPECT_LT(flat_distance(a.transform().position(), feed), 0.4f);
    auto* animator = a.object().get<engine::Animator>();
    EXPECT_TRUE(animator->get_bool("Eating"));
    EXPECT_FALSE(animator->get_bool("Run"));
    seconds(6.f);
    EXPECT_TRUE(in_state(a, a._IdleState.get())) << "it eats for as long as the feed lasts";

    a.FinishEating();
    EXPECT_FALSE(a.IsEating);
    EXPECT_FALSE(animator->get_bool("Eating"));
    EXPECT_TRUE(until(5.f, [&] { return in_state(a, a._RotateState.get()); })) << "and wanders again";
}

TEST_F(PlayerStates, AnAnimationIsSetOnlyWhenItChangesAndOnlyOneFlagIsOn) {
    Player& a = buy_chicken();
    frames(1);
    Animation_animal& anim = *a._animation;
    auto* animator = a.object().get<engine::Animator>();
    anim.Walk_Animation();
    EXPECT_TRUE(animator->get_bool("Walk"));
    // Changed behind the component's back: if the second call wrote the parameters again, Walk
    // would come back on.
    animator->set_bool("Walk", false);
    anim.Walk_Animation();
    EXPECT_FALSE(animator->get_bool("Walk")) << "a second call leaves the parameters alone";
    anim.Run_Animation();
    EXPECT_TRUE(animator->get_bool("Run"));
    EXPECT_FALSE(animator->get_bool("Walk"));
    // The flags add up as 0 or 1 each, so a sum of 1 rules out both a leftover flag and none at
    // all.
    EXPECT_EQ(anim.isRuning + anim.isWalking + anim.isIdle + anim.isEating, 1);
}

TEST_F(PlayerStates, TheWayOutIsPlannedAFifthOfASecondAfterTheFirstRunThroughTheShutGate) {
    paddock->EnableColision(false);
    Player& a = buy_chicken();
    frames(1);
    EXPECT_FALSE(a.path.valid());
    // Fifteen frames, just past the planning delay of 0.2 s, yet far short of the shortest idle
    // pause of 2 s, so the animal still stands on its home spot.
    seconds(0.25f);
    EXPECT_EQ(a.startPos, a.transform().position()) << "the home spot";
    EXPECT_TRUE(within_area(a.test, kFieldA, kFieldRadius) || within_area(a.test, kFieldB, kFieldRadius));
    ASSERT_EQ(a.path.status, engine::NavPathStatus::Complete) << "the gate's obstacles are off";
    EXPECT_LT(flat_distance(a.path.end(), a.test), 0.05f);
    bool through_gate = false;
    for (engine::Vec3 c : a.path.corners)
        through_gate = through_gate || flat_distance(c, gate_centre()) < 1.6f;
    EXPECT_TRUE(through_gate);
}

TEST_F(PlayerStates, AWayOutPlannedWhileTheGateBlocksIsFollowedAsFarAsItGoes) {
    paddock->EnableColision(true);  // the shut leaves carve the gateway out of the mesh
    Player& a = buy_chicken();
    frames(1);
    seconds(0.25f);
    ASSERT_EQ(a.path.status, engine::NavPathStatus::Partial);
    a.StartDayRun();
    EXPECT_TRUE(until(10.f, [&] { return !a.dayIsActive; })) << "the run ends where its way ends";
    // A partial path stops at a point that can be reached, here still inside the fences, so the
    // run has an end to arrive at and the animal stays counted as inside.
    EXPECT_LT(flat_distance(a.transform().position(), a.path.end()), 0.8f);
    EXPECT_TRUE(a.inSide);
    EXPECT_EQ(paddock->In_Side_animals.size(), 1u) << "it never left";
}

TEST_F(PlayerStates, WithNoAreasToChooseFromAnAnimalStaysNearWhereItIs) {
    Player& home = buy_chicken();
    // Emptied before the first frame, so the way out planned 0.2 s later already finds nothing to
    // choose from.
    home.pointToGoInSide.clear();
    home.pointToGoOutSide.clear();
    frames(1);
    seconds(0.25f);
    EXPECT_LE(flat_distance(home.test, home.startPos), home.patrolRadius + 1e-3f)
        << "a way out to a near point";
    home.StartPatroling();
    EXPECT_EQ(home.randomPatrolingDestination, home.transform().position()) << "inside, it stays put";

    Player& out = place(AnimalKind::Goose, {0.f, 0.f, -4.f});
    out.pointToGoOutSide.clear();
    frames(1);
    out.WrongWay();
    EXPECT_LE(flat_distance(out.randomPatrolingDestination, out.transform().position()),
              out.patrolRadius + 1e-3f);
    seconds(8.f);
    EXPECT_FALSE(out.dayIsActive) << "the run ends";
}

// Whether a tap's call is heard, by kind and sound switch.
struct CallCase {
    AnimalKind kind;
    bool sound_on;
    // How many sounds the audio record should hold for the animal after one call.
    int plays;
};

class AnimalCalls : public PlayerStates, public ::testing::WithParamInterface<CallCase> {};

TEST_P(AnimalCalls, OstrichesNeverCallAndOthersOnlyWithSoundOn) {
    const CallCase c = GetParam();
    Player& a = place(c.kind, {0.f, 0.f, -4.f});
    frames(1);
    // Set after the first frame, because the animal's first run loads the switch from the stored
    // setting and would overwrite it.
    a.soundIsOn = c.sound_on;
    a.PlaySound();
    EXPECT_EQ(static_cast<int>(testing_support::heard_on(engine.null_audio(), a.object().name).size()), c.plays);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AnimalCalls,
    ::testing::Values(CallCase{AnimalKind::Goose, true, 1}, CallCase{AnimalKind::Goose, false, 0},
                      CallCase{AnimalKind::Ostrich, true, 0}, CallCase{AnimalKind::Chicken, true, 1}),
    [](const auto& info) {
        return std::string(kind_name(info.param.kind)) + (info.param.sound_on ? "SoundOn" : "SoundOff");
    });

TEST_F(PlayerStates, TheSoundSwitchComesFromTheStoredSetting) {
    struct Case {
        bool stored;
        int value;
        bool on;
    };
    // A missing key means on, and of the stored values tried only 1 does: 2 counts as off, so the
    // setting is not read as "anything but zero".
    for (Case c : {Case{false, 0, true}, Case{true, 1, true}, Case{true, 0, false}, Case{true, 2, false}}) {
        // Stored before the animal is placed, since the setting is read in its first run.
        if (c.stored) prefs.set_int("SoundOn", c.value);
        Player& a = place(AnimalKind::Cow, {0.f, 0.f, -4.f});
        frames(1);
        EXPECT_EQ(a.soundIsOn, c.on) << c.stored << " " << c.value;
        // Removes the key so that no case sees the value of the one before.
        prefs.delete_all();
    }
}
