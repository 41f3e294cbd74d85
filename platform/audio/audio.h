// Sound for the game: clips of sampled sound, and the device interface that plays them through
// named outputs. The game never talks to a device; it plays clips on `AudioSource` components
// (audio_source.h), which forward every call to the engine's device.
//
// An output plays one clip of its own (looping or not), any number of clips once over it, and
// follows its mute and enabled flags:
//   play        replaces the output's own clip and starts it (looping when asked)
//   play_once   starts a clip that overlaps whatever plays and leaves the own clip alone
//   stop        silences everything the output plays
//   mute        keeps everything running but unheard, until unmuted
//   enable      a disabled output stops what it plays and ignores every play until enabled;
//               outputs start disabled
// There is one listener; outputs with a spatial blend fade and pan with their distance from it.
//
// Three devices exist: the SDL mixer (mixer_audio.h) for a window, Web Audio (web_audio.h) in the
// browser, and a null device (null_audio.h) that plays nothing and records every call, for tests
// and headless runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

/// Sampled sound: 16-bit stereo frames at `kRate`, made by a generator on first use, so a run
/// that plays nothing (a test, a headless run) never spends time making it.
class AudioClip {
  public:
    static constexpr int kRate = 44100;

    /// `frames` is the clip's length in stereo frames; `make` returns that many interleaved
    /// left/right samples (a shorter or longer result is padded with silence or cut).
    AudioClip(std::string name, std::size_t frames, std::function<std::vector<std::int16_t>()> make);

    const std::string& name() const { return name_; }
    std::size_t frames() const { return frames_; }
    double seconds() const { return static_cast<double>(frames_) / kRate; }
    /// The samples, interleaved left and right; made on the first call (from any thread).
    const std::vector<std::int16_t>& samples() const;

  private:
    std::string name_;
    std::size_t frames_;
    std::function<std::vector<std::int16_t>()> make_;
    mutable std::once_flag made_;
    mutable std::vector<std::int16_t> samples_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

/// Makes a clip from a generator of `seconds` of sound.
ClipRef make_clip(std::string name, double seconds, std::function<std::vector<std::int16_t>()> make);

/// How loud an output is and where it stands.
struct OutputPlacement {
    float volume = 1.f;         ///< 0..1
    float spatial_blend = 0.f;  ///< 0: heard alike everywhere; 1: fades and pans with distance
    float min_distance = 15.f;  ///< full volume up to this distance from the listener, metres
    float max_distance = 60.f;  ///< silent (as far as the blend allows) from this distance on
    Vec3 position{0.f};
};

/// Where the one listener stands and which way it faces.
struct ListenerPose {
    Vec3 position{0.f};
    Quat rotation = identity_rotation();
};

/// The gain (0..1) and the pan (-1 left .. 1 right) an output is heard with from the listener.
struct Loudness {
    float gain = 1.f;
    float pan = 0.f;
};
Loudness loudness(const OutputPlacement& output, const ListenerPose& listener);

using OutputId = int;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    /// A new output, disabled, named for the log and the record (names need not be unique).
    virtual OutputId open_output(const std::string& name) = 0;
    /// Stops the output and forgets it.
    virtual void close_output(OutputId output) = 0;

    virtual void place(OutputId output, const OutputPlacement& placement) = 0;
    virtual void enable(OutputId output, bool on) = 0;
    virtual void mute(OutputId output, bool on) = 0;
    /// Replaces the output's own clip and starts it.
    virtual void play(OutputId output, const ClipRef& clip, bool loop) = 0;
    /// Starts a clip over whatever the output plays.
    virtual void play_once(OutputId output, const ClipRef& clip) = 0;
    virtual void stop(OutputId output) = 0;
    /// Whether the output's own clip is still playing (muted counts as playing).
    virtual bool is_playing(OutputId output) const = 0;

    virtual void set_listener(const ListenerPose& pose) = 0;

    /// Called once a frame, before the scene's frame, with the real seconds since the last one.
    virtual void advance(double real_seconds) = 0;
};

}  // namespace engine
