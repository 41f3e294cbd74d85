// The browser's sound device in a real browser: opens engine::WebAudio, plays a looping clip on one
// output and clips once on another, and lets web/audio-test.mjs drive the rest through
// `Module._audio_page_do(action)`. Every frame it advances the device and publishes, as
// `window.audioPage`, whether each output's own clip plays and the gain and pan `loudness` gives
// each output; the page's side of the device (`Module.webAudio.stats()`) says what the browser has.

#include <emscripten.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/audio/web_audio.h"

namespace {

using engine::OutputId;

EM_JS(void, publish, (const char* json), { window.audioPage = JSON.parse(UTF8ToString(json)); });

engine::ClipRef tone(const std::string& name, double seconds, double hz) {
    return engine::make_clip(name, seconds, [seconds, hz] {
        auto frames = static_cast<std::size_t>(std::llround(seconds * engine::AudioClip::kRate));
        std::vector<std::int16_t> s(frames * 2);
        for (std::size_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / engine::AudioClip::kRate;
            auto v = static_cast<std::int16_t>(std::lround(8000.0 * std::sin(2.0 * M_PI * hz * t)));
            s[2 * i] = v;
            s[2 * i + 1] = v;
        }
        return s;
    });
}

struct Page {
    std::unique_ptr<engine::WebAudio> audio;
    std::string error, described;
    OutputId music = 0, hen = 0, bell = 0;
    engine::OutputPlacement music_at, hen_at, bell_at;
    engine::ListenerPose listener;
    bool muted = false;
    // Long enough that a page slowed down by a busy machine still reads them playing; the chirp
    // ends before the short clip, which the test relies on.
    engine::ClipRef loop = tone("loop", 1.0, 220.0), chirp = tone("chirp", 0.8, 880.0),
                    short_clip = tone("short", 1.2, 660.0);
    long frames = 0;
};
Page page;

nlohmann::json heard(const engine::OutputPlacement& at, bool muted) {
    engine::Loudness l = engine::loudness(at, page.listener);
    return {{"gain", muted ? 0.f : l.gain}, {"pan", at.spatial_blend > 0.f ? l.pan : 0.f}};
}

void show() {
    nlohmann::json s;
    s["frames"] = page.frames;
    if (!page.audio) {
        s["error"] = page.error;
        publish(s.dump().c_str());
        return;
    }
    s["describe"] = page.described;
    s["ids"] = {{"music", page.music}, {"hen", page.hen}, {"bell", page.bell}};
    s["playing"] = {{"music", page.audio->is_playing(page.music)},
                    {"hen", page.audio->is_playing(page.hen)},
                    {"bell", page.audio->is_playing(page.bell)}};
    s["expected"] = {{"music", heard(page.music_at, page.muted)},
                     {"hen", heard(page.hen_at, false)},
                     {"bell", heard(page.bell_at, false)}};
    publish(s.dump().c_str());
}

void frame() {
    ++page.frames;
    if (page.audio) page.audio->advance(1.0 / 60.0);
    show();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void audio_page_do(int action) {
    if (!page.audio) return;
    auto& a = *page.audio;
    switch (action) {
        case 1: a.play(page.hen, page.short_clip, false); break;
        case 2:
            a.play_once(page.hen, page.chirp);
            a.play_once(page.hen, page.chirp);
            break;
        case 3:
            page.hen_at.position = {12.f, 0.f, -20.f};
            a.place(page.hen, page.hen_at);
            break;
        case 4:
            page.listener.position = {4.f, 0.f, 2.f};
            page.listener.rotation = glm::angleAxis(0.6f, engine::Vec3{0.f, 1.f, 0.f});
            a.set_listener(page.listener);
            break;
        case 5: a.mute(page.music, page.muted = true); break;
        case 6: a.mute(page.music, page.muted = false); break;
        case 7: a.stop(page.music); break;
        case 8:
            a.enable(page.music, false);
            a.play(page.music, page.loop, true);
            break;
        case 9:
            a.enable(page.music, true);
            a.play(page.music, page.loop, true);
            break;
        case 10: a.enable(page.music, false); break;
        case 11: page.described = a.describe(); break;
        default: break;
    }
    show();
}

int main() {
    page.audio = engine::WebAudio::open(page.error);
    if (page.audio) {
        auto& a = *page.audio;
        page.described = a.describe();
        page.music = a.open_output("music");
        page.hen = a.open_output("hen");
        page.bell = a.open_output("bell");
        page.music_at.volume = 0.8f;
        page.hen_at.spatial_blend = 1.f;
        page.hen_at.min_distance = 5.f;
        page.hen_at.max_distance = 40.f;
        page.hen_at.position = {3.f, 0.f, 0.f};
        page.bell_at = page.hen_at;
        page.bell_at.position = {-6.f, 0.f, 8.f};
        a.place(page.music, page.music_at);
        a.place(page.hen, page.hen_at);
        a.place(page.bell, page.bell_at);
        for (OutputId o : {page.music, page.hen, page.bell}) a.enable(o, true);
        // Played before the page is touched: locked until then, unless the browser allows sound.
        a.play(page.music, page.loop, true);
        a.play_once(page.hen, page.chirp);
        a.play(page.bell, page.short_clip, false);
    }
    show();
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
