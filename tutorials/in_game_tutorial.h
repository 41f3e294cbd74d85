// The hint panels of the first two days. While the first day's panel, the second day's or its
// follow-up is open, the first days' script holds the field input and the camera (the panel on
// show is this component's state, `holding_panel()`); on the first day the day timer waits until
// the first-day panel is closed.
//
// Who owns it: the scene. Its author (content/) hands over the farm's core, the panels and the
// screens its OK leads on to. It listens from its
// creation on: the welcome panel opens with a new farm's night, the first day's end panel with the
// end of the first day, the merge introduction when the merge button is pressed while the first
// days hold the board back. Closing a panel that held the day's timer lets it run
// (`DayTimerReleased`).
#pragma once

#include <vector>

#include "platform/scene.h"
#include "save/farm_core.h"

namespace farm {

class Bust_tutorial;

class InGameTutorial : public engine::Component {
public:
    template <class T>
    using Ref = engine::Ref<T>;

    std::vector<Ref<engine::SceneObject>> LeftButton;
    std::vector<Ref<engine::SceneObject>> RightButton;
    /// The farm whose first days these panels guide; set by the scene's author.
    FarmCore* core = nullptr;
    /// Where OK on the first day's end panel leads: the finish screen.
    Ref<engine::SceneObject> FinishScreen;
    /// Where OK on the merge introduction leads: the merge panel.
    Ref<engine::SceneObject> MergePanel;
    /// The booster walkthrough that OK on the second-day panel starts.
    Ref<Bust_tutorial> boosterWalkthrough;
    Ref<engine::SceneObject> StartGame_Tutorial;
    // While this is shown, OK opens the merge screen, unless the end-of-day hint is shown too,
    // which goes first.
    Ref<engine::SceneObject> Merge_Tutorial;
    Ref<engine::SceneObject> StartFirstDay_Tutorial_panel;
    std::vector<Ref<engine::SceneObject>> StartFirstDay_Tutorial_pages;
    // While this is shown, OK opens the finish screen.
    Ref<engine::SceneObject> EndFirstDay_Tutorial;
    Ref<engine::SceneObject> StartSecondtDay_Tutorial_panel_1;
    // Opened by the booster walkthrough a few seconds into the second day, if the player owns a
    // feed booster.
    Ref<engine::SceneObject> StartSecondtDay_Tutorial_panel_2;
    std::vector<Ref<engine::SceneObject>> StartSecondDay_Tutorial_pages;
    // Index into `StartFirstDay_Tutorial_pages`, shared by the left, right and OK handlers;
    // opening or closing the panel sets it back to 0.
    int pageIndex = 0;

    void on_create() override;
    void on_destroy() override { heard_.clear(); }

    /// The day's panel on show that holds the field and the camera: 0 the first day's, 1 the
    /// second day's, 2 its follow-up; -1 when none shows.
    int holding_panel() const;

    void StartFirstDayTutor(bool activate);
    void StartSecondDayTutor_1(bool activate);
    void StartSecondDayTutor_2(bool activate);
    // These three only show or hide their panel; they do not hold the camera or field input.
    void StartMergeTutor(bool acivate) { show(Merge_Tutorial, acivate); }
    void StartGameTutor(bool activate) { show(StartGame_Tutorial, activate); }
    void EndFirstDayTutor(bool acivate) { show(EndFirstDay_Tutorial, acivate); }

    // Bound to the panels' controls.
    void LeftPage();
    void RightPage();
    void OkButtonFirstDay();
    void OkButton(engine::SceneObject& obj);
    void Exit(engine::SceneObject& obj);

private:
    static void show(const Ref<engine::SceneObject>& o, bool on) {
        if (o) o->set_active(on);
    }
    static bool shown(const Ref<engine::SceneObject>& o) { return o && o->active_self(); }
    static void show_all(std::vector<Ref<engine::SceneObject>>& list, bool on) {
        for (auto& o : list) show(o, on);
    }
    void release_day_timer();
    int page_count() const { return static_cast<int>(StartFirstDay_Tutorial_pages.size()); }
    void show_page(int index, bool on) {
        if (index >= 0 && index < page_count()) show(StartFirstDay_Tutorial_pages[static_cast<std::size_t>(index)], on);
    }

    std::vector<Subscription> heard_;
};

}  // namespace farm
