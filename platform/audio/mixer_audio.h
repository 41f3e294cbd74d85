// The sound device of a window: SDL2_mixer's channels, one per sound that plays.
//
// Each output owns the channels its sounds play on; its own clip keeps one channel, every clip
// played once takes another. Muting sets the volume of the output's channels, distance and
// direction from the listener set their volume and panning each frame.
//
// The game plays on without sound when the device cannot be opened (`open` returns null with a
// reason) or goes away while playing (the device says so once in the log and falls silent), and
// holds its sound while the window is minimised or the app is in the background.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

struct Mix_Chunk;
union SDL_Event;

namespace engine {

class MixerAudio final : public AudioDevice {
  public:
    /// Opens the default sound device. Returns null and fills `error` with one line when there
    /// is none or it cannot be opened.
    static std::unique_ptr<MixerAudio> open(std::string& error);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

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
    void advance(double real_seconds) override;

    /// The device's format, for the log ("44100 Hz, 2 channels").
    std::string describe() const;

  private:
    MixerAudio() = default;
    struct Output {
        std::string name;
        bool enabled = false;
        bool muted = false;
        OutputPlacement placement;
        int own_channel = -1;
    };
    struct Chunk {
        ClipRef clip;
        std::vector<std::uint8_t> converted;  // the clip in the device's format, when it differs
        Mix_Chunk* chunk = nullptr;
    };

    static int watch_events(void* self, SDL_Event* event);
    Mix_Chunk* chunk_of(const ClipRef& clip);
    /// Frees the channels whose sounds have ended; returns a free channel (adds some if needed).
    int free_channel();
    /// Starts `clip` for `output` on a free channel; returns it, or -1.
    int start(OutputId output, const ClipRef& clip, bool loop);
    void set_volume(int channel, const Output& o);
    void halt_all(OutputId output);
    bool usable() const { return !lost_logged_; }

    std::map<OutputId, Output> outputs_;
    std::vector<OutputId> owner_;  // per channel; 0 when free
    std::map<const AudioClip*, Chunk> chunks_;
    ListenerPose listener_;
    OutputId next_ = 1;
    int rate_ = 0, channels_ = 0;
    unsigned short format_ = 0;
    // Set from SDL's event thread, read once a frame.
    std::atomic<bool> device_lost_{false};
    std::atomic<bool> background_{false};
    bool lost_logged_ = false;
    bool paused_ = false;
};

}  // namespace engine
