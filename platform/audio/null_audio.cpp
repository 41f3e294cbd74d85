/*
 * Keeps the state of a sound device without making sound. Calls that start, stop or switch sound
 * find their output by id, append one event stamped with the device's clock, then update the
 * output. Those with an unknown or closed id leave no event. Time moves only through `advance`, so
 * whether a clip has run out depends on that clock.
 */
#include "platform/audio/null_audio.h"

namespace engine {

const char* kind_name(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play: return "play";
        case AudioEvent::Kind::Loop: return "loop";
        case AudioEvent::Kind::PlayOnce: return "play_once";
        case AudioEvent::Kind::Stop: return "stop";
        case AudioEvent::Kind::Mute: return "mute";
        case AudioEvent::Kind::Unmute: return "unmute";
        case AudioEvent::Kind::Enable: return "enable";
        case AudioEvent::Kind::Disable: return "disable";
    }
    return "?";
}

OutputId NullAudio::open_output(const std::string& name) {
    OutputId id = next_++;
    outputs_[id].name = name;
    return id;
}

void NullAudio::close_output(OutputId id) { outputs_.erase(id); }

const NullAudio::Output* NullAudio::output(OutputId id) const {
    auto it = outputs_.find(id);
    return it == outputs_.end() ? nullptr : &it->second;
}

// Copies the output's name into the event, so the record stays readable after the output is
// closed. The returned reference points into `record_` and holds only until the next event is
// added or the record is cleared.
AudioEvent& NullAudio::note(OutputId id, AudioEvent::Kind kind) {
    AudioEvent e;
    e.at = now_;
    e.output = id;
    e.kind = kind;
    if (const Output* o = output(id)) e.output_name = o->name;
    record_.push_back(std::move(e));
    return record_.back();
}

void NullAudio::place(OutputId id, const OutputPlacement& placement) {
    if (auto it = outputs_.find(id); it != outputs_.end()) it->second.placement = placement;
}

void NullAudio::enable(OutputId id, bool on) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    note(id, on ? AudioEvent::Kind::Enable : AudioEvent::Kind::Disable);
    it->second.enabled = on;
    // Enabling again does not resume the clip; it takes a new `play`.
    if (!on) it->second.playing = false;
}

void NullAudio::mute(OutputId id, bool on) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    note(id, on ? AudioEvent::Kind::Mute : AudioEvent::Kind::Unmute);
    it->second.muted = on;
}

void NullAudio::play(OutputId id, const ClipRef& clip, bool loop) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    Output& o = it->second;
    AudioEvent& e = note(id, loop ? AudioEvent::Kind::Loop : AudioEvent::Kind::Play);
    e.clip = clip;
    // Gain and pan are fixed from the current placement and listener; later moves do not change
    // the event.
    Loudness l = loudness(o.placement, listener_);
    e.gain = l.gain;
    e.pan = l.pan;
    e.heard = o.enabled && !o.muted && clip;
    // A disabled output still gets its event, with `heard` false, but its clip, loop and start
    // time stay as they were.
    if (!o.enabled) return;
    o.clip = clip;
    o.loop = loop;
    o.started = now_;
    o.playing = clip != nullptr;
}

void NullAudio::play_once(OutputId id, const ClipRef& clip) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    const Output& o = it->second;
    AudioEvent& e = note(id, AudioEvent::Kind::PlayOnce);
    e.clip = clip;
    Loudness l = loudness(o.placement, listener_);
    e.gain = l.gain;
    e.pan = l.pan;
    e.heard = o.enabled && !o.muted && clip;
}

void NullAudio::stop(OutputId id) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    note(id, AudioEvent::Kind::Stop);
    it->second.playing = false;
}

bool NullAudio::is_playing(OutputId id) const {
    const Output* o = output(id);
    if (!o || !o->playing || !o->clip) return false;
    // `playing` stays set when a clip runs out, so the end is worked out here: a 1.5 second clip
    // started at 2.0 stops counting at 3.5.
    return o->loop || now_ < o->started + o->clip->seconds();
}

}  // namespace engine
