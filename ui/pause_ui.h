// The pause button and the settings on the pause panel: a sound switch and a music switch,
// each labelled "ON" or "OFF", and three graphics quality levels (Low, Medium, High) with a
// mark beside the chosen one. Pausing during a day all but stops game time; in both modes it
// freezes field input and the camera. The settings are saved, so they survive a restart.
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class CameraMove;
class InputDetect;
class Music;
class SoundController;

class Pause_Ui : public engine::Component {
public:
    template <class T>
    using Ref = engine::Ref<T>;

    /// Game time runs at this fraction of real time while a day is paused.
    static constexpr float kPausedTimeScale = 0.0001f;

    bool sound_bool = false;
    bool musicd_bool = false;
    /// The saved quality level, copied at start.
    int graphic = 0;
    Ref<SoundController> _soundController;
    /// The pause panel.
    Ref<engine::SceneObject> Pause;
    /// Field input; whether it is in the day tells day mode from manager mode.
    Ref<InputDetect> input;
    Ref<CameraMove> cam;
    /// Labels of the sound and the music switch.
    Ref<engine::ui::Text> sound;
    Ref<engine::ui::Text> music;
    /// The marks beside the three quality levels.
    Ref<engine::ui::Image> Low, Medium, High;
    /// The music player the music switch turns on and off.
    Ref<Music> _music;

    /// Copies the saved settings, writes the labels, and puts the saved quality level into use
    /// with its mark (unless the command line chose a level).
    void on_start() override;
    /// Esc pauses and resumes, as the pause button does.
    void on_update() override;

    void SoundOnOff();
    void MusicOnOff();
    void SetQuality(int value);
    void PauseButton();

private:
    void ShowMark(int value);
};

}  // namespace farm
