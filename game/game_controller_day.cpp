// The run of a day: from the start-day press to the results and back to the manager mode.
#include "game/game_controller.h"
#include "herd/animal_paddock.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "herd/player.h"

namespace farm {

// The banner and the paddocks hear the press and do their parts: the banner plays, then each
// paddock in kind order opens its gate, sends its herd out and lets its gate be touched.
void Game_controller::StartgDay() { events.publish(StartDayPressed{}); }

void Game_controller::OpenGate() {
    for (AnimalPaddock* p : container->paddocks()) p->OpenGate();
}

void Game_controller::Display_Gold_Earned() { events.publish(ResultsCounted{farm.count}); }

void Game_controller::EndDay() { events.publish(NightFell{}); }

engine::Task Game_controller::HideManagerUI() {
    co_await engine::wait(1.0);
    // The screens hear it too: the day's replace the manager's.
    events.publish(DaylightCame{});
}

void Game_controller::DayActive() {
    if (!DayIsActive) return;
    timer += clock().frame_time();
    events.publish(DayClockMoved{});
    if (timer > static_cast<float>(Day_length)) {
        timer = 0.f;
        DayIsActive = false;
        farm.all_home_in_time = false;
        end_day_run();
    }
}

// Asked by the paddock whose gate just shut; whether every gate is shut is a question put to all.
void Game_controller::CheckClosedPaddocks() {
    for (AnimalPaddock* p : container->paddocks())
        if (!p->IsClosed) return;
    // A paddock may shut just after the timer has already ended the day (its close waits a
    // second). The day must end once: a second end would skip the finish screen.
    if (state != State::Ingame || day_end_pending_) return;
    timer = 0.f;
    DayIsActive = false;
    farm.all_home_in_time = true;
    events.publish(DayRunEnded{});
    end_day_run();
}

// The flag is raised before the sequence starts because SwitchState runs only after its 2.7-second
// wait. Until then state still reads Ingame, so the flag is what makes CheckClosedPaddocks ignore
// a paddock that shuts meanwhile.
void Game_controller::end_day_run() {
    day_end_pending_ = true;
    start_sequence(EarlyDayEnded());
}

engine::Task Game_controller::EarlyDayEnded() {
    events.publish(DayRunEnded{});
    co_await engine::wait(2.7);
    SwitchState();
}

// The day's losses are asked of each paddock directly, in kind order, rather than heard: each
// draws its share of losses from the game's random numbers, and the controller needs them back at
// once to save them with the day's outcome in one write.
void Game_controller::Display_Scoring() {
    deadCount = 0.f;
    for (AnimalKind k : kAllKinds) died(k) = 0;
    for (AnimalKind k : kAllKinds)
        if (AnimalPaddock* p = container->paddock(k)) died(k) = p->Day_result(Day == 1);
    int sum = 0;
    for (AnimalKind k : kAllKinds) sum += died(k);
    deadCount = static_cast<float>(sum);
}

// Replaces each owned count with the number of animals inside the paddock, so animals left outside
// drop out of the progress. A kind without a paddock keeps its count.
void Game_controller::DisplayScoreDay() {
    for (AnimalKind k : kAllKinds)
        if (AnimalPaddock* p = container->paddock(k)) {
            int inside = 0;
            // An animal already marked for destruction can still be listed: five entries with one
            // pending count as four.
            for (auto& a : p->In_Side_animals)
                if (a && !a->object().destroy_pending()) ++inside;
            count(k) = inside;
        }
}

// The sum stops at the integer limit instead of overflowing.
void Game_controller::GetResources(const PerKind<int>& products) {
    for (AnimalKind k : kAllKinds) res(k) = engine::saturating_add(res(k), products[kind_index(k)]);
}

void Game_controller::AcivateFingerTutorial() {
    const FirstDays script = first_days();
    int c = count(kStarterKind);
    AnimalPaddock* starter = container->paddock(kStarterKind);
    bool p = starter && starter->isActive;
    bool welcome = script.guides(FirstDays::Guide::WelcomeHints);
    auto show = [](const engine::Ref<engine::SceneObject>& o, bool on) {
        if (o) o->set_active(on);
    };
    // A new farm's night opens with the welcome panel (the walkthrough hears it below).
    const bool new_farm = c == 0 && welcome && !p;
    if (new_farm) {
        // The welcome asks for the first kind's paddock sign, and the night's view shows every sign:
        // the finger points at it at once (rather than a swipe hint asking to look around first).
        show(finger_tutorial, true);
    }
    if (c == 1 && welcome) {
        show(finger_tutorial, true);
    } else if (p && welcome) {
        show(finger_tutorial, true);
    } else if (!p && welcome && c == 2) {
        show(finger_tutorial, false);
        show(fingerStartDay_tutorial, true);
    }
    if (script.guides(FirstDays::Guide::MergeWalkthrough)) show(MergeAnim, true);
    // The walkthroughs that open with the night (the welcome, the booster shop after a load).
    events.publish(NightViewOpened{new_farm});
}

void Game_controller::TutorialAnimation(bool isActive) {
    if (MergeAnim) MergeAnim->set_active(isActive);
}

}  // namespace farm
