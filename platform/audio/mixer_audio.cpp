/*
 * Plays clips through SDL_mixer by mapping each output to the mixer channels its sounds occupy.
 * owner_ records which output holds a channel, with 0 for none, and each output also remembers the
 * channel of its own clip so that play can replace it without touching overlapping sounds.
 * Starting a sound fetches a cached chunk in the device's format, finds a channel, sets its volume
 * and then plays it. Event callbacks only raise flags; advance acts on them once a frame, frees
 * finished channels and updates spatial sounds.
 */
#include "platform/audio/mixer_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"

namespace engine {

namespace {
// The pool doubles on demand from 32 through 64 and 128 to 256; beyond that, new sounds are
// dropped.
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(AudioClip::kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("the sound device cannot be opened: ") + Mix_GetError();
        // Balances the successful init above, since no object exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> a(new MixerAudio());
    Uint16 format = 0;
    // The device may run at another rate or channel count than requested, so the actual values are
    // kept for chunk_of to convert to.
    Mix_QuerySpec(&a->rate_, &format, &a->channels_);
    a->format_ = format;
    Mix_AllocateChannels(kFirstChannels);
    a->owner_.assign(kFirstChannels, 0);
    // SDL keeps this raw pointer, so the object must stay at its address until the destructor
    // removes the watch.
    SDL_AddEventWatch(&MixerAudio::watch_events, a.get());
    return a;
}

MixerAudio::~MixerAudio() {
    // The order matters: first no event may reach the dying object, then playback stops before the
    // chunks it reads are freed, and the chunks go before the mixer closes.
    SDL_DelEventWatch(&MixerAudio::watch_events, this);
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudio::describe() const {
    return std::to_string(rate_) + " Hz, " + std::to_string(channels_) + " channels";
}

// SDL can call an event watch from another thread, so this only sets flags and leaves all mixer
// calls to advance. The return value of a watch is ignored.
int MixerAudio::watch_events(void* self, SDL_Event* e) {
    auto* a = static_cast<MixerAudio*>(self);
    switch (e->type) {
        case SDL_AUDIODEVICEREMOVED:
            if (!e->adevice.iscapture) a->device_lost_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND: a->background_ = true; break;
        case SDL_APP_DIDENTERFOREGROUND: a->background_ = false; break;
        case SDL_WINDOWEVENT:
            if (e->window.event == SDL_WINDOWEVENT_MINIMIZED || e->window.event == SDL_WINDOWEVENT_HIDDEN)
                a->background_ = true;
            if (e->window.event == SDL_WINDOWEVENT_RESTORED || e->window.event == SDL_WINDOWEVENT_SHOWN)
                a->background_ = false;
            break;
        default: break;
    }
    return 0;
}

// ---- clips -------------------------------------------------------------------------------------

Mix_Chunk* MixerAudio::chunk_of(const ClipRef& clip) {
    if (!clip || clip->frames() == 0) return nullptr;
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    Chunk c;
    // Holding the clip keeps its samples alive and also keeps its address from being reused by
    // another clip, which would then hit the wrong cache entry.
    c.clip = clip;
    const auto& samples = clip->samples();
    auto* bytes = reinterpret_cast<const Uint8*>(samples.data());
    auto length = static_cast<Uint32>(samples.size() * sizeof(std::int16_t));
    if (rate_ != AudioClip::kRate || format_ != AUDIO_S16SYS || channels_ != 2) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, AudioClip::kRate, format_, static_cast<Uint8>(channels_),
                              rate_) < 0) {
            log_line("sound: cannot convert " + clip->name() + ": " + SDL_GetError());
            // The failure is cached as a null chunk, so later plays of this clip return early
            // without converting or logging again.
            chunks_[clip.get()] = std::move(c);
            return nullptr;
        }
        // SDL converts in place and may need up to len_mult times the input size on the way; the
        // buffer is cut to the real result afterwards.
        c.converted.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(c.converted.data(), bytes, length);
        cvt.buf = c.converted.data();
        cvt.len = static_cast<int>(length);
        SDL_ConvertAudio(&cvt);
        c.converted.resize(static_cast<std::size_t>(cvt.len_cvt));
        bytes = c.converted.data();
        length = static_cast<Uint32>(c.converted.size());
    }
    // The chunk only points at the samples, which the cache keeps alive with the clip.
    c.chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(bytes), length);
    Mix_Chunk* out = c.chunk;
    // Moving the entry hands over the vector's heap buffer unchanged, so the chunk's pointer into
    // the converted bytes stays valid.
    chunks_[clip.get()] = std::move(c);
    return out;
}

// ---- channels ----------------------------------------------------------------------------------

int MixerAudio::free_channel() {
    for (std::size_t ch = 0; ch < owner_.size(); ++ch) {
        // Finished sounds give their channel back here, when one is needed, as well as in advance.
        if (owner_[ch] && !Mix_Playing(static_cast<int>(ch))) owner_[ch] = 0;
        if (!owner_[ch] && !Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    }
    if (owner_.size() >= kMaxChannels) return -1;
    int first = static_cast<int>(owner_.size());
    int count = std::min<int>(kMaxChannels, first * 2);
    Mix_AllocateChannels(count);
    owner_.resize(static_cast<std::size_t>(count), 0);
    // The channels just added start at the old size, so the first of them is free.
    return first;
}

void MixerAudio::set_volume(int channel, const Output& o) {
    Loudness l = loudness(o.placement, listener_);
    // Maps the gain to the mixer's 0..128 scale: 0.5 becomes 64. A muted output gets 0, but its
    // channel keeps running.
    int volume = o.muted ? 0 : static_cast<int>(std::lround(std::clamp(l.gain, 0.f, 1.f) * MIX_MAX_VOLUME));
    Mix_Volume(channel, volume);
    if (o.placement.spatial_blend > 0.f) {
        // Panning only lowers the far side: a pan of 0.2 gives left 204 and right 255.
        auto left = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f - l.pan)));
        auto right = static_cast<Uint8>(std::lround(255.f * std::min(1.f, 1.f + l.pan)));
        Mix_SetPanning(channel, left, right);
    } else {
        // Channels are reused, so the panning left by an earlier spatial sound has to be reset.
        Mix_SetPanning(channel, 255, 255);
    }
}

// Returns the channel, or -1 when nothing was started: unknown or disabled output, device not
// usable, empty clip, no free channel or a mixer error.
int MixerAudio::start(OutputId id, const ClipRef& clip, bool loop) {
    auto it = outputs_.find(id);
    if (it == outputs_.end() || !it->second.enabled || !usable()) return -1;
    Mix_Chunk* chunk = chunk_of(clip);
    if (!chunk) return -1;
    int ch = free_channel();
    if (ch < 0) return -1;
    // The volume is set before the sound starts, so a muted output never blips.
    set_volume(ch, it->second);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        log_line(std::string("sound: ") + clip->name() + " cannot play: " + Mix_GetError());
        return -1;
    }
    // A sound started in the background is held at its beginning until advance resumes all
    // channels.
    if (paused_) Mix_Pause(ch);
    owner_[static_cast<std::size_t>(ch)] = id;
    return ch;
}

// Covers the own clip and every overlapping one, since both kinds are recorded in owner_.
void MixerAudio::halt_all(OutputId id) {
    for (std::size_t ch = 0; ch < owner_.size(); ++ch)
        if (owner_[ch] == id) {
            Mix_HaltChannel(static_cast<int>(ch));
            owner_[ch] = 0;
        }
    if (auto it = outputs_.find(id); it != outputs_.end()) it->second.own_channel = -1;
}

// ---- outputs -----------------------------------------------------------------------------------

OutputId MixerAudio::open_output(const std::string& name) {
    OutputId id = next_++;
    outputs_[id].name = name;
    return id;
}

void MixerAudio::close_output(OutputId id) {
    halt_all(id);
    outputs_.erase(id);
}

void MixerAudio::place(OutputId id, const OutputPlacement& placement) {
    if (auto it = outputs_.find(id); it != outputs_.end()) it->second.placement = placement;
}

void MixerAudio::enable(OutputId id, bool on) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    it->second.enabled = on;
    if (!on) halt_all(id);
}

void MixerAudio::mute(OutputId id, bool on) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    it->second.muted = on;
    // Reapplies the volume to every channel the output holds; the sounds run on, so unmuting picks
    // them up at their current position.
    for (std::size_t ch = 0; ch < owner_.size(); ++ch)
        if (owner_[ch] == id) set_volume(static_cast<int>(ch), it->second);
}

void MixerAudio::play(OutputId id, const ClipRef& clip, bool loop) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    int& own = it->second.own_channel;
    // The remembered channel may have been released and given to another output since; the owner
    // check keeps that output's sound from being cut off.
    if (own >= 0 && owner_[static_cast<std::size_t>(own)] == id) {
        Mix_HaltChannel(own);
        owner_[static_cast<std::size_t>(own)] = 0;
    }
    // Stored even when it is -1, so a failed start leaves no old channel behind. The reference
    // stays valid because start doesn't add or remove outputs.
    own = start(id, clip, loop);
}

void MixerAudio::play_once(OutputId id, const ClipRef& clip) { start(id, clip, false); }

void MixerAudio::stop(OutputId id) { halt_all(id); }

bool MixerAudio::is_playing(OutputId id) const {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return false;
    int own = it->second.own_channel;
    return own >= 0 && owner_[static_cast<std::size_t>(own)] == id && Mix_Playing(own);
}

void MixerAudio::advance(double) {
    // The second flag makes this a one-time step, though device_lost_ stays set.
    if (device_lost_ && !lost_logged_) {
        lost_logged_ = true;
        Log::instance().warn("the sound device went away: the game plays on without sound");
        Mix_HaltChannel(-1);
        std::fill(owner_.begin(), owner_.end(), 0);
    }
    // Read once, so the comparison and the stored value agree even if an event changes the flag in
    // between.
    bool background = background_;
    if (background != paused_) {
        paused_ = background;
        if (paused_)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }
    // Sounds that move with their output follow it and the listener.
    for (std::size_t ch = 0; ch < owner_.size(); ++ch) {
        if (!owner_[ch]) continue;
        auto it = outputs_.find(owner_[ch]);
        if (it == outputs_.end() || !Mix_Playing(static_cast<int>(ch))) {
            // Releases channels whose sound has ended or whose output is gone, so they can be
            // handed out again.
            owner_[ch] = 0;
            continue;
        }
        if (it->second.placement.spatial_blend > 0.f) set_volume(static_cast<int>(ch), it->second);
    }
}

}  // namespace engine
