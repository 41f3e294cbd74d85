// The null audio device: plays nothing, and keeps a timed record of every call that changes
// what would be heard, with enough state to tell what an output plays now. Tests read the
// record; a headless run can mix it into a WAV file with the clips it names (offline_mix.h).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace engine {

/// One call of the record.
struct AudioEvent {
    enum class Kind { Play, Loop, PlayOnce, Stop, Mute, Unmute, Enable, Disable };
    double at = 0.0;  ///< seconds of the device's clock (real time since it was made)
    OutputId output = 0;
    std::string output_name;
    Kind kind = Kind::Play;
    ClipRef clip;     ///< the clip started (plays only)
    float gain = 1.f;  ///< volume and distance when it started (plays only)
    float pan = 0.f;
    /// A play on an enabled, unmuted output: it was heard as it started.
    bool heard = false;
};

/// "play", "loop", "play_once", "stop", "mute", "unmute", "enable", "disable".
const char* kind_name(AudioEvent::Kind kind);

class NullAudio final : public AudioDevice {
  public:
    /// What the device knows of an output.
    struct Output {
        std::string name;
        bool enabled = false;
        bool muted = false;
        OutputPlacement placement;
        ClipRef clip;  ///< its own clip, as last played
        bool loop = false;
        double started = 0.0;  ///< when its own clip started
        bool playing = false;  ///< its own clip was started and not stopped since
    };

    OutputId open_output(const std::string& name) override;
    void close_output(OutputId output) override;
    void place(OutputId output, const OutputPlacement& placement) override;
    void enable(OutputId output, bool on) override;
    void mute(OutputId output, bool on) override;
    void play(OutputId output, const ClipRef& clip, bool loop) override;
    void play_once(OutputId output, const ClipRef& clip) override;
    void stop(OutputId output) override;
    bool is_playing(OutputId output) const override;
    void set_listener(const ListenerPose& pose) override { listener_ = pose; }
    void advance(double real_seconds) override { now_ += real_seconds; }

    double now() const { return now_; }
    const std::vector<AudioEvent>& record() const { return record_; }
    void clear_record() { record_.clear(); }
    /// The output with this id, or null once closed.
    const Output* output(OutputId id) const;
    /// Every open output, by id.
    const std::map<OutputId, Output>& outputs() const { return outputs_; }
    const ListenerPose& listener() const { return listener_; }

  private:
    AudioEvent& note(OutputId id, AudioEvent::Kind kind);

    std::map<OutputId, Output> outputs_;
    std::vector<AudioEvent> record_;
    ListenerPose listener_;
    OutputId next_ = 1;
    double now_ = 0.0;
};

}  // namespace engine
