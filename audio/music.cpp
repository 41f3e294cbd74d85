/*
 * Drives one audio output with either a looped track or a one-shot clip, started by direct calls
 * or by the farm's events. Both paths set the output's loop flag, which SwitchOn later reads to
 * decide whether there is music to resume. The saved setting enables or disables the output at
 * creation, while MusicStatus only mutes it.
 */
#include "audio/music.h"

#include "platform/engine.h"
#include "save/farm_core.h"
#include "save/saved_keys.h"

namespace farm {

void Music::on_create() {
    _instance = this;
    bool on = saved_keys::is_on(engine().prefs(), saved_keys::MusicOn);
    if (_audioSource) _audioSource->set_enabled(on);
}

void Music::on_start() {
    if (!core) return;
    finish_shown_ = core->events.subscribe<FinishShown>([this](const FinishShown&) { Wolf(); });
    night_fell_ = core->events.subscribe<NightFell>([this](const NightFell&) { NightIsOn(); });
}

void Music::loop(const engine::ClipRef& clip) {
    if (!_audioSource) return;
    _audioSource->stop();
    _audioSource->clip = clip;
    _audioSource->loop = true;
    _audioSource->play();
}

void Music::sting(const engine::ClipRef& clip) {
    if (!_audioSource) return;
    _audioSource->stop();
    // A stinger is not the output's own clip: nothing comes back once it has played.
    _audioSource->loop = false;
    _audioSource->play_one_shot(clip);
}

void Music::DayIsOn() { loop(DayIsActive); }
void Music::NightIsOn() { loop(NightIsActive); }
void Music::DayIsFinished() { sting(FinishDay); }
void Music::Wolf() { sting(WolfSound); }

void Music::MusicStatus(bool isOn) {
    if (_audioSource) _audioSource->set_mute(!isOn);
}

void Music::SwitchOn() {
    if (!_audioSource) return;
    _audioSource->set_mute(false);
    if (_audioSource->enabled()) return;
    _audioSource->set_enabled(true);
    // After a stinger the loop flag is false, so a night clip still held from before it is not
    // restarted.
    if (_audioSource->loop && _audioSource->clip) _audioSource->play();
}

}  // namespace farm
