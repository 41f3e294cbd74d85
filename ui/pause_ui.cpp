/*
 * Applies and saves the player's sound, music and quality choices, and opens and closes the pause
 * panel. At start the saved values fill the fields and labels; a switch then flips its field,
 * tells the audio objects, rewrites its label and saves. The panel's own active state is the only
 * record of being paused, so Esc and the button both go through `PauseButton` to flip it.
 */
#include "ui/pause_ui.h"

#include "audio/music.h"
#include "audio/sound_controller.h"
#include "input/camera_move.h"
#include "input/input_detect.h"
#include "platform/engine.h"
#include "platform/text_table.h"
#include "save/save.h"

namespace farm {

namespace {
std::string label(bool on) { return engine::text(on ? "on" : "off"); }
}  // namespace

void Pause_Ui::on_start() {
    sound_bool = Save::AnimalsSoundOn_Get();
    if (sound) sound->text = label(sound_bool);
    musicd_bool = Save::MusicOn_Get();
    if (music) music->text = label(musicd_bool);
    graphic = Save::Graphic_Get();
    // The chosen level stays chosen after a restart.
    if (!engine().quality_from_command_line) engine().quality = graphic;
    // Marks the level in force, which is the command line's if it chose one; that choice is not
    // saved here, so the stored level survives it.
    ShowMark(engine().quality);
}

void Pause_Ui::on_update() {
    if (engine().input.escape_pressed()) PauseButton();
}

void Pause_Ui::SoundOnOff() {
    bool on = !sound_bool;
    // The click plays before the switch takes effect.
    if (_soundController) {
        if (on)
            _soundController->TurnSoundOn();
        else
            _soundController->TurnSoundOff();
        _soundController->SoundStatus(on);
    }
    sound_bool = on;
    if (sound) sound->text = label(on);
    Save::SoundSave(sound_bool);
}

void Pause_Ui::MusicOnOff() {
    bool on = !musicd_bool;
    if (_soundController) {
        if (on)
            _soundController->TurnSoundOn();
        else
            _soundController->TurnSoundOff();
    }
    if (_music) {
        if (on)
            _music->SwitchOn();
        else if (_music->_audioSource)
            _music->_audioSource->set_mute(true);
    }
    musicd_bool = on;
    if (music) music->text = label(on);
    Save::MusicSave(on);
}

void Pause_Ui::SetQuality(int value) {
    engine().quality = value;
    Save::GraphicSave(value);
    ShowMark(value);
}

void Pause_Ui::ShowMark(int value) {
    // A level outside 0 to 2 leaves the marks as they are. With 1, Medium's mark shows and the
    // other two hide.
    if (value < 0 || value > 2) return;
    const Ref<engine::ui::Image>* marks[] = {&Low, &Medium, &High};
    for (int i = 0; i < 3; ++i)
        if (*marks[i]) (*marks[i])->object().set_active(i == value);
}

void Pause_Ui::PauseButton() {
    if (Pause && Pause->active_self()) {
        if (input) input->TutorialIsActive = false;
        if (cam) cam->IsStoped = false;
        // Runs in both modes: a pause outside a day never slowed the clock, so setting 1 covers
        // either case.
        scene().clock().time_scale = 1.f;
        Pause->set_active(false);
    } else {
        if (input) input->TutorialIsActive = true;
        if (cam) cam->IsStoped = true;
        if (input && input->InGame)
            scene().clock().time_scale = kPausedTimeScale;
        if (Pause) Pause->set_active(true);
    }
}

}  // namespace farm
