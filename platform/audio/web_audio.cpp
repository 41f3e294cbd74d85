/*
 * Plays clips through the page's Web Audio. The C++ half decides what each output should sound
 * like, and the JavaScript half owns the nodes, sources and timers. A played clip goes through
 * `start`, which gets a buffer number from `buffer_of` and hands over gain, pan and the address of
 * `own_playing`; the page later writes 0 there when the clip ends. Placement, mute and listener
 * changes only mark outputs dirty, and `advance` sends the resulting gains in one batch.
 * `web_audio_open` must have succeeded before any other page function runs, since they all use
 * `Module.webAudio`, which closing deletes.
 */
#include "platform/audio/web_audio.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/log.h"

// The page's half of the device lives in `Module.webAudio`: the context, the clips' buffers (by
// number, 0 being none), and the outputs' nodes and sources (by output). Each function a sound, a
// frame or the log calls counts itself in `calls`, which the browser test reads to see that a
// quiet frame calls nothing.
//
// A sound ("voice") is {buffer, loop, t0, src}: `t0` the page's clock when it was played, `src`
// its AudioBufferSourceNode once it has started (only after the unlock).

EM_JS(int, web_audio_open, (char* error, int size), {
    var say = function(text) {
        // Cuts the text to `size` bytes including the terminating zero. The 0 returned here is
        // also the failure result of `web_audio_open`.
        stringToUTF8(text, error, size);
        return 0;
    };
    if (Module.webAudio) return say("the page already has a sound device open");
    var Context = typeof AudioContext !== "undefined" ? AudioContext
                : typeof webkitAudioContext !== "undefined" ? webkitAudioContext : null;
    if (!Context) return say("this browser has no Web Audio, so the game plays without sound");
    var ctx;
    try {
        ctx = new Context({latencyHint: "interactive"});
    } catch (e) {
        return say("the browser refuses to open Web Audio (" + e.message + "), so the game plays without sound");
    }
    var A = {
        ctx: ctx,
        buffers: [null],
        outs: new Map(),
        unlocked: ctx.state === "running",
        resumeOnShow: false,
        calls: 0,
        panner: typeof ctx.createStereoPanner === "function",
        gestures: ["pointerdown", "pointerup", "touchstart", "touchend", "mousedown", "keydown", "click"]
    };
    A.now = function() { return performance.now() / 1000; };
    A.out = function(id) {
        var o = A.outs.get(id);
        if (o) return o;
        var gain = ctx.createGain();
        gain.connect(ctx.destination);
        var pan = A.panner ? ctx.createStereoPanner() : null;
        if (pan) pan.connect(gain);
        // Sources connect to `input`, so `A.begin` need not know whether a panner stands before
        // the gain.
        o = {gain: gain, pan: pan, input: pan || gain, own: null, onces: new Set(), flag: 0};
        A.outs.set(id, o);
        return o;
    };
    A.set = function(o, gain, pan) {
        o.gain.gain.value = gain;
        if (o.pan) o.pan.pan.value = pan;
    };
    A.begin = function(o, v, offset) {
        var s = ctx.createBufferSource();
        s.buffer = v.buffer;
        s.loop = v.loop;
        s.connect(o.input);
        s.onended = function() { A.ended(o, v); };
        v.src = s;
        v.offset = offset;
        // The first argument means at once; `offset` is the place in the clip, in seconds.
        s.start(0, offset);
    };
    // A sound over (its source ended, or its time ran out before the unlock).
    A.ended = function(o, v) {
        if (v.src) {
            v.src.onended = null;
            v.src.disconnect();
            v.src = null;
        }
        // Only the voice that is still the output's own clip may clear the flag. A clip played
        // once over it, or one already replaced, leaves `own_playing` alone.
        if (o.own === v) {
            o.own = null;
            // `flag` is a byte address and HEAP32 counts in 4-byte words, so address 4096 is index
            // 1024.
            if (o.flag) HEAP32[o.flag >> 2] = 0;
        }
        o.onces.delete(v);
    };
    // A sound cut short; its output has already forgotten it, and its end is not reported.
    A.silence = function(v) {
        if (v.timer) clearTimeout(v.timer);
        v.timer = 0;
        if (!v.src) return;
        // `stop()` raises an ended event of its own, so the handler has to go first.
        v.src.onended = null;
        try {
            v.src.stop();
        } catch (e) {
        }
        v.src.disconnect();
        v.src = null;
    };
    A.stop = function(o) {
        if (o.own) A.silence(o.own);
        o.own = null;
        // `forEach` also passes the key and the set, which `A.silence` ignores; `A.close` hands
        // `A.stop` to `forEach` in the same way.
        o.onces.forEach(A.silence);
        o.onces.clear();
    };
    A.play = function(id, buffer, loop, own, gain, pan, flag) {
        var o = A.out(id);
        A.set(o, gain, pan);
        if (own) {
            // A new own clip replaces the old one, while clips played once keep ringing. This
            // comes before the buffer check, so a play with buffer 0 still silences the own clip.
            if (o.own) A.silence(o.own);
            o.own = null;
            o.flag = flag;
        }
        var b = A.buffers[buffer];
        if (!b) return;
        var v = {buffer: b, loop: !!loop, t0: A.now(), src: null, timer: 0, offset: 0, late: 0};
        if (own)
            o.own = v;
        else
            o.onces.add(v);
        if (A.unlocked) {
            A.begin(o, v, 0);
        } else if (!v.loop) {
            // Locked: the sound is over when its time is up, heard or not.
            v.timer = setTimeout(function() {
                // With a source present, its `onended` reports the end instead. The delay is in
                // milliseconds: a 1.5 s clip is over after 1500.
                v.timer = 0;
                if (!v.src) A.ended(o, v);
            }, b.duration * 1000);
        }
    };
    // The context runs for the first time: what was played meanwhile starts where it would be now.
    A.unlock = function() {
        // Both the state change and the resume promise can lead here, and so does every later
        // resume. The latch lets the waiting voices start only once.
        if (A.unlocked) return;
        A.unlocked = true;
        var now = A.now();
        A.outs.forEach(function(o) {
            // The voices are gathered first because `A.ended` removes them from the set while they
            // are being handled.
            var waiting = [];
            if (o.own) waiting.push(o.own);
            o.onces.forEach(function(v) { waiting.push(v); });
            waiting.forEach(function(v) {
                if (v.src) return;
                if (v.timer) clearTimeout(v.timer);
                v.timer = 0;
                var late = now - v.t0, length = v.buffer.duration;
                v.late = late;
                // A 4 s loop played 10 s before the unlock starts at 10 % 4 = 2 s. A 4 s clip
                // played once 3 s before starts at 3 s and sounds for its last second; after 4 s
                // or more it just ends.
                if (v.loop)
                    A.begin(o, v, late % length);
                else if (late < length)
                    A.begin(o, v, late);
                else
                    A.ended(o, v);
            });
        });
    };
    A.running = function() {
        if (ctx.state === "running") A.unlock();
    };
    A.gesture = function() {
        if (document.hidden || ctx.state === "running" || ctx.state === "closed") return;
        var p = ctx.resume();
        // A refused resume is swallowed: the listeners stay attached, so the next gesture tries
        // again. A `resume` that returns no promise is covered by `onstatechange`.
        if (p && p.then) p.then(A.running, function() {});
    };
    A.visibility = function() {
        if (document.hidden) {
            // Only a running context is marked for resuming, so showing a page that was still
            // locked does not try to start it without a gesture.
            if (ctx.state === "running") {
                A.resumeOnShow = true;
                ctx.suspend();
            }
        } else if (A.resumeOnShow) {
            A.resumeOnShow = false;
            ctx.resume();
        }
    };
    A.close = function() {
        // The `true` must match the capture flag given when the listener was added, or the
        // listener is not removed.
        A.gestures.forEach(function(kind) { window.removeEventListener(kind, A.gesture, true); });
        document.removeEventListener("visibilitychange", A.visibility);
        // Stopping every output cancels its timers and end handlers, so nothing writes to an
        // `own_playing` flag after the C++ object is gone.
        A.outs.forEach(A.stop);
        A.outs.clear();
        // Closing changes the context's state too, so the handler is detached beforehand.
        ctx.onstatechange = null;
        ctx.close();
        delete Module.webAudio;
    };
    // What the browser test checks.
    A.stats = function() {
        var s = {state: ctx.state, unlocked: A.unlocked, sampleRate: ctx.sampleRate, calls: A.calls,
                 buffers: A.buffers.length - 1, outputs: A.outs.size, nodes: 0, sources: 0, waiting: 0, out: {}};
        A.outs.forEach(function(o, id) {
            s.nodes += o.pan ? 2 : 1;
            var own = null, onces = 0;
            if (o.own) own = {started: !!o.own.src, loop: o.own.loop, offset: o.own.offset, late: o.own.late};
            var count = function(v) {
                if (v.src)
                    s.sources++;
                else
                    s.waiting++;
            };
            if (o.own) count(o.own);
            o.onces.forEach(function(v) {
                count(v);
                onces++;
            });
            s.out[id] = {gain: o.gain.gain.value, pan: o.pan ? o.pan.pan.value : 0, own: own, onces: onces};
        });
        // Each started source is a node as well, on top of the one or two that each output keeps.
        s.nodes += s.sources;
        return s;
    };
    ctx.onstatechange = A.running;
    // Before the page's own handlers (the game's canvas takes its touches for itself).
    A.gestures.forEach(function(kind) {
        window.addEventListener(kind, A.gesture, {capture: true, passive: true});
    });
    document.addEventListener("visibilitychange", A.visibility);
    Module.webAudio = A;
    return 1;
});

EM_JS(void, web_audio_close, (), { Module.webAudio.close(); });

EM_JS(int, web_audio_rate, (), {
    var A = Module.webAudio;
    A.calls++;
    return A.ctx.sampleRate;
});

EM_JS(int, web_audio_channels, (), {
    var A = Module.webAudio;
    A.calls++;
    return A.ctx.destination.channelCount;
});

// 0 running, 1 waiting for the first touch, 2 suspended (the page hidden), 3 closed.
EM_JS(int, web_audio_state, (), {
    var A = Module.webAudio;
    A.calls++;
    var state = A.ctx.state;
    if (state === "running") return 0;
    if (state === "closed") return 3;
    return A.unlocked ? 2 : 1;
});

EM_JS(int, web_audio_panner, (), { return Module.webAudio.panner ? 1 : 0; });

// Interleaved 16-bit stereo frames, read straight out of the module's memory.
EM_JS(int, web_audio_buffer, (const short* samples, int frames, int rate), {
    var A = Module.webAudio;
    A.calls++;
    var b;
    try {
        b = A.ctx.createBuffer(2, frames, rate);
    } catch (e) {
        // `createBuffer` throws on a length or rate it does not support. The 0 returned is the
        // number of the empty first slot, which `A.play` treats as nothing to play.
        return 0;
    }
    var left = b.getChannelData(0), right = b.getChannelData(1);
    var s = HEAP16.subarray(samples >> 1, (samples >> 1) + frames * 2);
    for (var i = 0, j = 0; i < frames; ++i, j += 2) {
        // Maps the 16-bit range to -1 up to just under 1: -32768 gives -1 and 16384 gives 0.5.
        // Even places in `s` are left, odd ones right.
        left[i] = s[j] / 32768;
        right[i] = s[j + 1] / 32768;
    }
    A.buffers.push(b);
    return A.buffers.length - 1;
});

EM_JS(void, web_audio_play, (int output, int buffer, int loop, int own, float gain, float pan, int* flag), {
    var A = Module.webAudio;
    A.calls++;
    A.play(output, buffer, loop, own, gain, pan, flag);
});

// Looks the output up without `A.out`, so stopping never creates nodes. It silences the own clip
// and the clips played once alike.
EM_JS(void, web_audio_stop, (int output), {
    var A = Module.webAudio;
    A.calls++;
    var o = A.outs.get(output);
    if (o) A.stop(o);
});

// The voices stop before the output is forgotten, since their timers and handlers could still
// reach its flag. With a panner, `input` is the panner and the gain needs its own disconnect;
// without one, `input` is the gain.
EM_JS(void, web_audio_close_output, (int output), {
    var A = Module.webAudio;
    A.calls++;
    var o = A.outs.get(output);
    if (!o) return;
    A.stop(o);
    o.input.disconnect();
    if (o.pan) o.gain.disconnect();
    A.outs.delete(output);
});

// `count` (output, gain, pan) triples; the outputs' numbers are exact in a float far beyond any
// number of outputs a game opens.
EM_JS(void, web_audio_set, (const float* triples, int count), {
    var A = Module.webAudio;
    A.calls++;
    var f = HEAPF32.subarray(triples >> 2, (triples >> 2) + count * 3);
    for (var i = 0; i < f.length; i += 3) {
        var o = A.outs.get(f[i]);
        if (o) A.set(o, f[i + 1], f[i + 2]);
    }
});

namespace engine {

namespace {
// Compares exactly, so the smallest change counts. A placement field that affects loudness has to
// be compared here, or `place` drops a change to it.
bool same(const OutputPlacement& a, const OutputPlacement& b) {
    return a.volume == b.volume && a.spatial_blend == b.spatial_blend && a.min_distance == b.min_distance &&
           a.max_distance == b.max_distance && a.position == b.position;
}
}  // namespace

std::unique_ptr<WebAudio> WebAudio::open(std::string& error) {
    char why[256] = {};
    if (!web_audio_open(why, static_cast<int>(sizeof why))) {
        error = why;
        return nullptr;
    }
    // The constructor is private, so `make_unique` cannot be used. The object exists only once the
    // page's device is open, so the destructor has one to close.
    return std::unique_ptr<WebAudio>(new WebAudio());
}

// Runs before the members are destroyed, so the page lets go of the flag addresses while
// `outputs_` still exists.
WebAudio::~WebAudio() { web_audio_close(); }

std::string WebAudio::describe() const {
    std::string out = "Web Audio, " + std::to_string(web_audio_rate()) + " Hz, " +
                      std::to_string(web_audio_channels()) + " channels";
    if (!web_audio_panner()) out += ", no panning";
    switch (web_audio_state()) {
        case 1: out += ", waiting for the first touch"; break;
        case 2: out += ", suspended"; break;
        case 3: out += ", closed"; break;
        default: break;
    }
    return out;
}

// ---- clips -------------------------------------------------------------------------------------

int WebAudio::buffer_of(const ClipRef& clip) {
    // 0 means no buffer, so a null or empty clip is treated as nothing to play.
    if (!clip || clip->frames() == 0) return 0;
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.id;
    const auto& samples = clip->samples();
    Buffer b;
    b.clip = clip;
    b.id = web_audio_buffer(samples.data(), static_cast<int>(clip->frames()), AudioClip::kRate);
    if (!b.id) log_line("sound: the browser cannot make a buffer of " + clip->name());
    // A failure is cached too, as id 0, so the same clip is neither tried nor logged again.
    buffers_[clip.get()] = b;
    return b.id;
}

// ---- outputs -----------------------------------------------------------------------------------

void WebAudio::heard(const Output& o, float& gain, float& pan) const {
    Loudness l = loudness(o.placement, listener_);
    gain = o.muted ? 0.f : std::clamp(l.gain, 0.f, 1.f);
    pan = o.placement.spatial_blend > 0.f ? std::clamp(l.pan, -1.f, 1.f) : 0.f;
}

// Shared by `play` (`own` true) and `play_once`. A disabled output or an unusable clip gives
// buffer 0, which for an own clip still goes to the page if the output has nodes there, to stop
// the previous one.
void WebAudio::start(OutputId id, Output& o, const ClipRef& clip, bool loop, bool own) {
    int buffer = o.enabled ? buffer_of(clip) : 0;
    // Set before the call, so the page only ever has to clear it. Its address stays valid because
    // `std::map` does not move its elements.
    if (own) o.own_playing = buffer ? 1 : 0;
    // Nothing to start, and no own clip of the output's in the page to stop: no call.
    if (!buffer && (!own || !o.in_page)) return;
    float gain = 0.f, pan = 0.f;
    heard(o, gain, pan);
    o.in_page = true;
    // The current gain and pan travel with this sound, so the next `advance` need not send them
    // again.
    o.dirty = false;
    o.sent_gain = gain;
    o.sent_pan = pan;
    // The gain reaches the page with the sound, so a muted output never blips.
    web_audio_play(id, buffer, loop ? 1 : 0, own ? 1 : 0, gain, pan, &o.own_playing);
}

OutputId WebAudio::open_output(const std::string& name) {
    // Numbers count up and are not reused after a close. A new output starts disabled, so `play`
    // is silent until `enable`.
    OutputId id = next_++;
    outputs_[id].name = name;
    return id;
}

void WebAudio::close_output(OutputId id) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    // The page must drop the output before `erase` frees the `own_playing` word it writes to.
    if (it->second.in_page) web_audio_close_output(id);
    outputs_.erase(it);
}

void WebAudio::place(OutputId id, const OutputPlacement& placement) {
    auto it = outputs_.find(id);
    if (it == outputs_.end() || same(it->second.placement, placement)) return;
    it->second.placement = placement;
    it->second.dirty = true;
    any_dirty_ = true;
}

void WebAudio::enable(OutputId id, bool on) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    it->second.enabled = on;
    // Disabling cuts every sound of the output, and enabling again does not bring them back.
    if (!on) stop(id);
}

void WebAudio::mute(OutputId id, bool on) {
    auto it = outputs_.find(id);
    if (it == outputs_.end() || it->second.muted == on) return;
    // Muting only takes the gain to 0; the clip keeps running and is further along when unmuted.
    it->second.muted = on;
    it->second.dirty = true;
    any_dirty_ = true;
}

void WebAudio::play(OutputId id, const ClipRef& clip, bool loop) {
    if (auto it = outputs_.find(id); it != outputs_.end()) start(id, it->second, clip, loop, true);
}

void WebAudio::play_once(OutputId id, const ClipRef& clip) {
    auto it = outputs_.find(id);
    if (it == outputs_.end() || !it->second.enabled) return;
    start(id, it->second, clip, false, false);
}

void WebAudio::stop(OutputId id) {
    auto it = outputs_.find(id);
    if (it == outputs_.end()) return;
    // Cleared here because the page does not report the end of a sound that is cut short.
    it->second.own_playing = 0;
    if (it->second.in_page) web_audio_stop(id);
}

bool WebAudio::is_playing(OutputId id) const {
    auto it = outputs_.find(id);
    return it != outputs_.end() && it->second.own_playing != 0;
}

void WebAudio::set_listener(const ListenerPose& pose) {
    if (pose.position == listener_.position && pose.rotation == listener_.rotation) return;
    listener_ = pose;
    for (auto& [id, o] : outputs_)
        if (o.placement.spatial_blend > 0.f) {
            o.dirty = true;
            any_dirty_ = true;
        }
}

// The elapsed time is unused, as the browser plays on its own clock. The early return keeps an
// unchanged frame free of page calls.
void WebAudio::advance(double) {
    if (!any_dirty_) return;
    any_dirty_ = false;
    batch_.clear();
    for (auto& [id, o] : outputs_) {
        if (!o.dirty) continue;
        o.dirty = false;
        // An output that has never played gets its gain with its first sound.
        if (!o.in_page) continue;
        float gain = 0.f, pan = 0.f;
        heard(o, gain, pan);
        // A change need not be audible: a new volume on a muted output without spatial blend still
        // gives gain 0 and pan 0, so nothing is sent.
        if (gain == o.sent_gain && pan == o.sent_pan) continue;
        o.sent_gain = gain;
        o.sent_pan = pan;
        batch_.insert(batch_.end(), {static_cast<float>(id), gain, pan});
    }
    if (!batch_.empty()) web_audio_set(batch_.data(), static_cast<int>(batch_.size() / 3));
}

}  // namespace engine
