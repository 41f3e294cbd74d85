// The panels that guide the first two days: the start-of-game panel, the first-day panels, the
// end-of-first-day panel and the merge panel of the second day.
#pragma once

#include "platform/scene.h"

class InGameTutorial : public engine::Component {
public:
    engine::Ref<engine::SceneObject> StartGame_Tutorial;
    engine::Ref<engine::SceneObject> EndFirstDay_Tutorial;
    engine::Ref<engine::SceneObject> Merge_Tutorial;

    void StartGameTutor(bool a) { show(StartGame_Tutorial, a); }
    void EndFirstDayTutor(bool a) { show(EndFirstDay_Tutorial, a); }
    void StartMergeTutor(bool acivate) { show(Merge_Tutorial, acivate); }

private:
    static void show(engine::Ref<engine::SceneObject>& o, bool on) {
        if (o) o->set_active(on);
    }
};
