/*
 * Connects scene components to the audio device. A source opens its device output the first time
 * one is needed, then passes on playback calls and sends its placement only when something audible
 * changed. The last placement sent is kept for that comparison, and a late update refreshes it
 * each frame. The listener simply forwards its pose.
 */
#include "platform/audio/audio_source.h"

#include "platform/engine.h"

namespace engine {

OutputId AudioSource::output() {
    if (!output_) {
        output_ = engine().audio().open_output(object().name);
        // Forced, because sent_ may still equal the wanted values although this new output has
        // received nothing.
        send_placement(true);
        if (mute_) engine().audio().mute(output_, true);
    }
    return output_;
}

void AudioSource::send_placement(bool always) {
    OutputPlacement p;
    p.volume = volume;
    p.spatial_blend = spatial_blend;
    p.min_distance = min_distance;
    p.max_distance = max_distance;
    p.position = transform().position();
    // Movement counts only for a spatial source; with a blend of 0, position has no effect on
    // loudness.
    bool moved = spatial_blend > 0.f && p.position != sent_.position;
    if (!always && !moved && p.volume == sent_.volume && p.spatial_blend == sent_.spatial_blend &&
        p.min_distance == sent_.min_distance && p.max_distance == sent_.max_distance)
        return;
    sent_ = p;
    engine().audio().place(output_, p);
}

void AudioSource::play() {
    OutputId o = output();
    // Passes on fields changed since the last late update, so the sound starts with the current
    // volume and position.
    send_placement(false);
    engine().audio().play(o, clip, loop);
}

void AudioSource::play_one_shot(const ClipRef& once) {
    OutputId o = output();
    send_placement(false);
    engine().audio().play_once(o, once);
}

void AudioSource::stop() { engine().audio().stop(output()); }

bool AudioSource::is_playing() const { return output_ && engine().audio().is_playing(output_); }

void AudioSource::set_mute(bool on) {
    mute_ = on;
    engine().audio().mute(output(), on);
}

void AudioSource::on_enable() { engine().audio().enable(output(), true); }

void AudioSource::on_disable() {
    // Doesn't go through output(), so disabling a source that never opened an output doesn't
    // create one.
    if (output_) engine().audio().enable(output_, false);
}

void AudioSource::on_destroy() {
    if (output_) engine().audio().close_output(output_);
    output_ = 0;
}

void AudioSource::on_late_update() {
    if (output_) send_placement(false);
}

// Sends the pose at once instead of leaving the device with an old one until the first late
// update.
void AudioListener::on_enable() { on_late_update(); }

void AudioListener::on_late_update() {
    engine().audio().set_listener({transform().position(), transform().rotation()});
}

}  // namespace engine
