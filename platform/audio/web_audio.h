// The sound device of the browser: the page's Web Audio, driven from C++ through a few small
// JavaScript functions of its own (web_audio.cpp), compiled into the browser build only.
//
// One AudioContext plays everything. A clip becomes an AudioBuffer the first time it plays (its
// samples copied out of the module's memory in one go) and stays cached with the clip. Each
// output is a GainNode (its volume, distance and mute) behind a StereoPannerNode (its direction),
// made when the output first plays; its own clip and every clip played once over it are
// AudioBufferSourceNodes of their own feeding that chain. Whether the own clip still plays is a
// word of this object's memory that the browser clears when the clip's source ends, so asking
// costs no call into the page.
//
// Browsers keep a page's sound locked until the player touches it: the device listens for the
// first touch, click or key on the page (before anything else on the page sees it) and starts the
// context then. The game's clock runs on meanwhile: a clip played while locked is remembered with
// the time it was started, and at the unlock starts where it would be by then (a loop at its
// place in the loop; a clip that would have ended is dropped, and the own clip stops counting as
// playing when its time is up even while locked), so no pile of stale sounds bursts out at the
// first tap. The page sent to the background suspends the context, and showing it again resumes
// it if it was running, as the desktop holds its sound while minimised.
//
// Gains and pans follow `engine::loudness` of an output's placement and the listener; a new
// placement, listener or mute is sent to the page at the next `advance` (or with the output's next
// sound, if sooner), all the outputs that changed in one call, and an `advance` with nothing
// changed makes no call at all.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace engine {

class WebAudio final : public AudioDevice {
  public:
    /// Makes the page's AudioContext. Returns null and fills `error` with one line when the
    /// browser has no Web Audio or refuses a context, or when a WebAudio is already open (the
    /// page has one device).
    static std::unique_ptr<WebAudio> open(std::string& error);
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    OutputId open_output(const std::string& name) override;
    void close_output(OutputId output) override;
    void place(OutputId output, const OutputPlacement& placement) override;
    void enable(OutputId output, bool on) override;
    void mute(OutputId output, bool on) override;
    void play(OutputId output, const ClipRef& clip, bool loop) override;
    void play_once(OutputId output, const ClipRef& clip) override;
    void stop(OutputId output) override;
    bool is_playing(OutputId output) const override;
    void set_listener(const ListenerPose& pose) override;
    void advance(double real_seconds) override;

    /// The context's format and state, for the log ("Web Audio, 48000 Hz, 2 channels, waiting for
    /// the first touch").
    std::string describe() const;

  private:
    WebAudio() = default;
    struct Output {
        std::string name;
        bool enabled = false;
        bool muted = false;
        OutputPlacement placement;
        bool in_page = false;  // its nodes exist in the page (made at its first play)
        bool dirty = true;     // its placement or the listener changed since its gain was sent
        float sent_gain = -1.f, sent_pan = 0.f;
        // Non-zero while the own clip plays; the page clears it when the clip's source ends.
        std::int32_t own_playing = 0;
    };
    struct Buffer {
        ClipRef clip;  // keeps the clip, and so the cache's key, alive
        int id = 0;    // the AudioBuffer's number in the page; 0 when it cannot be made
    };

    int buffer_of(const ClipRef& clip);
    /// The gain and pan the output is heard with now (muted: no gain).
    void heard(const Output& o, float& gain, float& pan) const;
    void start(OutputId id, Output& o, const ClipRef& clip, bool loop, bool own);

    std::map<OutputId, Output> outputs_;
    std::map<const AudioClip*, Buffer> buffers_;
    ListenerPose listener_;
    OutputId next_ = 1;
    bool any_dirty_ = false;
    std::vector<float> batch_;  // (output, gain, pan) triples sent by `advance`
};

}  // namespace engine
