// The audio components of a scene: `AudioSource`, an output that plays clips from its object's
// place, and `AudioListener`, the one point the scene is heard from.
//
// A source's output is enabled while the component is enabled on an active object: disabling it
// stops what it plays, and a disabled source plays nothing. Muting keeps its sounds running
// unheard. Everything goes to the engine's audio device.
#pragma once

#include "platform/audio/audio.h"
#include "platform/scene.h"

namespace engine {

class AudioSource : public Component {
  public:
    /// The source's own clip, which `play` starts.
    ClipRef clip;
    /// `play` loops the clip until stopped.
    bool loop = false;
    /// 0..1
    float volume = 1.f;
    /// 0: heard alike everywhere; 1: fades and pans with the distance from the listener.
    float spatial_blend = 0.f;
    /// Full volume up to this distance from the listener, fading out until `max_distance`.
    float min_distance = 15.f;
    float max_distance = 60.f;

    /// Starts `clip` (looping when `loop`), replacing what `play` started before.
    void play();
    /// Starts `once` over whatever the source plays; its own clip plays on.
    void play_one_shot(const ClipRef& once);
    /// Silences everything the source plays.
    void stop();
    /// Whether its own clip is playing (muted counts as playing).
    bool is_playing() const;

    bool mute() const { return mute_; }
    void set_mute(bool on);

    /// The device's output this source plays on (0 until it first plays or is enabled).
    OutputId output_id() const { return output_; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void on_late_update() override;

  private:
    OutputId output();
    void send_placement(bool always);

    OutputId output_ = 0;
    bool mute_ = false;
    OutputPlacement sent_;
};

/// Where the scene is heard from: its object's position and facing. A scene has one.
class AudioListener : public Component {
  public:
    void on_enable() override;
    void on_late_update() override;
};

}  // namespace engine
