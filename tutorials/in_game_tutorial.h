// The hint panels of the first two days. While a panel is open, field input and the camera are
// switched off; on the first day the day timer waits until the first-day panel is closed.
#pragma once

#include <vector>

#include "platform/scene.h"

class Container;
class InputDetect;
class CameraMove;
class Game_controller;

class InGameTutorial : public engine::Component {
public:
    template <class T>
    using Ref = engine::Ref<T>;

    std::vector<Ref<engine::SceneObject>> LeftButton;
    std::vector<Ref<engine::SceneObject>> RightButton;
    Ref<Container> container;
    Ref<InputDetect> input;
    Ref<CameraMove> cam;
    Ref<Game_controller> _gameController;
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

    void on_create() override { pageIndex = 0; }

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
    // An unset reference is skipped, so a scene may leave panels out.
    static void show(const Ref<engine::SceneObject>& o, bool on) {
        if (o) o->set_active(on);
    }
    // An unset reference counts as hidden.
    static bool shown(const Ref<engine::SceneObject>& o) { return o && o->active_self(); }
    static void show_all(std::vector<Ref<engine::SceneObject>>& list, bool on) {
        for (auto& o : list) show(o, on);
    }
    void freeze(bool on);
    // Signed, so it compares directly with `pageIndex + 1`.
    int page_count() const { return static_cast<int>(StartFirstDay_Tutorial_pages.size()); }
    // An index outside the list does nothing, so callers may name page 1 even when there is a
    // single page.
    void show_page(int index, bool on) {
        if (index >= 0 && index < page_count()) show(StartFirstDay_Tutorial_pages[static_cast<std::size_t>(index)], on);
    }
};
