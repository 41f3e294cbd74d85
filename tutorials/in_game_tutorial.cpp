/*
 * Shows and hides the hint panels as scene objects; which one is active is the state the handlers
 * read back, with `pageIndex` added for the first day's pages. Farm events open the welcome,
 * first-day end and merge panels, while the day panels open through their Start calls. `OkButton`
 * and `Exit` decide what follows from the panels still on show, and only then hide the object
 * handed to them.
 */
#include "tutorials/in_game_tutorial.h"

#include "platform/log.h"
#include "tutorials/bust_tutorial.h"

namespace farm {

void InGameTutorial::on_create() {
    pageIndex = 0;
    // Without a core nothing is heard, so no panel opens by event; direct calls still work.
    if (!core) return;
    FarmEvents& events = core->events;
    heard_.push_back(events.subscribe<NightViewOpened>([this](const NightViewOpened& e) {
        if (e.welcome) StartGameTutor(true);
    }));
    // The day counter has moved on: the night after the first day shows its end panel first.
    heard_.push_back(events.subscribe<DayEnded>([this](const DayEnded&) {
        if (core->first_days().guides(FirstDays::Guide::FirstDayEndPanel)) EndFirstDayTutor(true);
    }));
    heard_.push_back(events.subscribe<MergeIntroAsked>([this](const MergeIntroAsked&) { StartMergeTutor(true); }));
}

void InGameTutorial::release_day_timer() {
    if (core) core->events.publish(DayTimerReleased{});
}

// Panels are tested in day order, so if two are active at once the earlier one is reported.
int InGameTutorial::holding_panel() const {
    using Panel = FirstDays::DayPanel;
    if (shown(StartFirstDay_Tutorial_panel)) return Panel::FirstDay;
    if (shown(StartSecondtDay_Tutorial_panel_1)) return Panel::SecondDay;
    if (shown(StartSecondtDay_Tutorial_panel_2)) return Panel::FollowUp;
    return -1;
}

void InGameTutorial::StartFirstDayTutor(bool activate) {
    pageIndex = 0;
    if (activate) {
        show_all(LeftButton, false);
        show_all(RightButton, true);
        show(StartFirstDay_Tutorial_panel, true);
        show_page(0, true);
        show_page(1, false);
    } else {
        show(StartFirstDay_Tutorial_panel, false);
    }
}

void InGameTutorial::LeftPage() {
    if (!shown(StartFirstDay_Tutorial_panel)) return;
    show_all(RightButton, true);
    if (pageIndex >= 1) {
        show_page(pageIndex, false);
        --pageIndex;
        show_page(pageIndex, true);
    }
    if (pageIndex == 0) show_all(LeftButton, false);
}

void InGameTutorial::RightPage() {
    if (!shown(StartFirstDay_Tutorial_panel)) return;
    show_all(LeftButton, true);
    if (pageIndex + 1 < page_count()) {
        show_page(pageIndex, false);
        ++pageIndex;
        show_page(pageIndex, true);
    }
    if (pageIndex + 1 >= page_count()) show_all(RightButton, false);
}

// With three pages, OK on page 0 or 1 turns to the next, and the right arrow goes on arrival at
// page 2; OK on page 2 releases the timer and closes the panel.
void InGameTutorial::OkButtonFirstDay() {
    show_all(LeftButton, true);
    if (pageIndex + 1 == page_count()) {
        release_day_timer();
        show(StartFirstDay_Tutorial_panel, false);
    }
    if (pageIndex + 1 < page_count()) {
        show_page(pageIndex, false);
        ++pageIndex;
        show_page(pageIndex, true);
    }
    if (pageIndex + 1 >= page_count()) show_all(RightButton, false);
}

void InGameTutorial::StartSecondDayTutor_1(bool activate) {
    if (activate) {
        show(StartSecondtDay_Tutorial_panel_1, true);
        if (!StartSecondDay_Tutorial_pages.empty()) show(StartSecondDay_Tutorial_pages.front(), true);
    } else {
        show(StartSecondtDay_Tutorial_panel_1, false);
    }
}

void InGameTutorial::StartSecondDayTutor_2(bool activate) {
    show(StartSecondtDay_Tutorial_panel_2, activate);
}

// `obj` is hidden last because it may be one of the panels tested here: hidden first, `shown`
// would give false and the follow-up would be lost.
void InGameTutorial::OkButton(engine::SceneObject& obj) {
    if (shown(EndFirstDay_Tutorial)) {
        show(FinishScreen, true);
    } else if (shown(Merge_Tutorial)) {
        show(MergePanel, true);
    }
    if (shown(StartSecondtDay_Tutorial_panel_1) && boosterWalkthrough) boosterWalkthrough->StartBustAnimation();
    obj.set_active(false);
}

// The test comes before `obj` is hidden, so closing a day panel still releases the timer. With
// neither panel on show, nothing is published.
void InGameTutorial::Exit(engine::SceneObject& obj) {
    if (shown(StartSecondtDay_Tutorial_panel_1) || shown(StartFirstDay_Tutorial_panel)) {
        engine::log_line("s");
        release_day_timer();
    }
    obj.set_active(false);
}

}  // namespace farm
