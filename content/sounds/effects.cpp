// The farm's sound effects, made in code: the clicks and chimes of the screens, the calls of the
// animals and the dog, and the wolf that howls when a day is over.
//
// The voices are a buzzing source (a throat) shaped by three resonances (a mouth) that move
// over the call, which is how a cow's "moo" differs from a sheep's "baa".
#include "content/sounds/effects.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "content/sounds/instruments.h"

namespace content::sound {

using namespace engine::synth;

namespace {

/// A value over time: keys (seconds, value), straight lines between them.
struct Curve {
    std::vector<std::pair<float, float>> keys;
    Curve(std::initializer_list<std::pair<float, float>> k) : keys(k) {}
    Curve(float constant) : keys{{0.f, constant}} {}
    float at(float t) const {
        if (keys.empty()) return 0.f;
        if (t <= keys.front().first) return keys.front().second;
        for (std::size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].first) {
                auto [t0, a] = keys[i - 1];
                auto [t1, b] = keys[i];
                return t1 > t0 ? a + (b - a) * (t - t0) / (t1 - t0) : b;
            }
        return keys.back().second;
    }
};

/// A call: how long, the throat's pitch and loudness over time, and the mouth's three resonances.
struct Call {
    float seconds = 0.5f;
    Curve pitch = 200.f;  ///< Hz
    Curve level = 1.f;    ///< 0..1
    Curve f1 = 700.f, f2 = 1200.f, f3 = 2600.f;
    float q = 6.f;                     ///< how sharp the resonances are (nasal when high)
    float g2 = 0.7f, g3 = 0.35f;       ///< loudness of the second and third
    float breath = 0.1f;               ///< noise in the throat
    float vibrato_hz = 0.f, vibrato = 0.f;  ///< pitch wobble (semitones)
    float flutter_hz = 0.f, flutter = 0.f;  ///< loudness wobble (0..1): a bleat's tremble
    float jitter = 0.f;                ///< random pitch roughness (semitones)
    float duty = -1.f;                 ///< < 0: a sawtooth throat, else a pulse of this width
    std::uint32_t seed = 3;
};

Mono voice(const Call& c) {
    std::size_t n = frames_of(c.seconds);
    Mono out(n, 0.f);
    Oscillator throat, vib, flut;
    Noise noise(c.seed), wander(c.seed * 7 + 1);
    OnePole rough;
    rough.set_lowpass(12.f);
    float rough_target = 0.f;
    Biquad r1, r2, r3;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        if (i % 64 == 0) {
            r1.set(Biquad::Shape::BandPass, c.f1.at(t), c.q * 0.7f);
            r2.set(Biquad::Shape::BandPass, c.f2.at(t), c.q);
            r3.set(Biquad::Shape::BandPass, c.f3.at(t), c.q);
        }
        if (i % 441 == 0) rough_target = wander.next();
        float semis = c.vibrato * vib.sine(c.vibrato_hz) + c.jitter * rough.process(rough_target);
        float hz = c.pitch.at(t) * std::exp2(semis / 12.f);
        float src = c.duty < 0.f ? throat.saw(hz) : throat.pulse(hz, c.duty);
        src += c.breath * noise.next() * 2.f;
        float mouth = r1.process(src) + c.g2 * r2.process(src) + c.g3 * r3.process(src);
        float tremble = 1.f - c.flutter * (0.5f + 0.5f * flut.sine(c.flutter_hz));
        out[i] = mouth * c.level.at(t) * tremble;
    }
    return out;
}

/// Adds a mono sound into a buffer at `seconds`.
void put(Buffer& b, const Mono& m, float seconds = 0.f, float gain = 1.f, float pan = 0.f) {
    b.add(m, frames_of(seconds), gain, pan);
}

/// Noise through a band that sweeps, for whooshes and sparkles.
Mono swept_noise(float seconds, const Curve& centre, const Curve& level, float q, std::uint32_t seed) {
    std::size_t n = frames_of(seconds);
    Mono m(n, 0.f);
    Noise noise(seed);
    Biquad band;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        if (i % 32 == 0) band.set(Biquad::Shape::BandPass, centre.at(t), q);
        m[i] = band.process(noise.next()) * level.at(t);
    }
    return m;
}

/// A simple tone with a pitch curve and a loudness curve.
Mono tone(float seconds, const Curve& hz, const Curve& level, float duty = -2.f) {
    std::size_t n = frames_of(seconds);
    Mono m(n, 0.f);
    Oscillator o;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float s = duty < -1.f ? o.sine(hz.at(t)) : o.pulse(hz.at(t), duty);
        m[i] = s * level.at(t);
    }
    return m;
}

float hz_of(const char* note) { return note_hz(static_cast<float>(note_number(note))); }

/// Brings a sound to its loudness and lets its last moments fade, so nothing is cut off.
Buffer finish(Buffer b, float peak) {
    b.normalize(peak);
    std::size_t fade = std::min(b.frames() / 6, frames_of(0.08));
    for (std::size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        b.left[b.frames() - 1 - i] *= g;
        b.right[b.frames() - 1 - i] *= g;
    }
    return b;
}

}  // namespace

// ---- the screens -------------------------------------------------------------------------------------

Buffer button_click() {
    Buffer b(frames_of(0.08));
    put(b, tone(0.08f, {{0.f, 1500.f}, {0.08f, 1100.f}}, {{0.f, 0.f}, {0.002f, 1.f}, {0.03f, 0.15f}, {0.08f, 0.f}}));
    put(b, tone(0.03f, 3100.f, {{0.f, 0.f}, {0.001f, 0.4f}, {0.03f, 0.f}}));
    return finish(std::move(b), 0.5f);
}

Buffer start_day_button() {
    Buffer b(frames_of(1.1));
    const char* notes[] = {"G5", "B5", "D6", "G6"};
    for (int i = 0; i < 4; ++i) put(b, marimba(hz_of(notes[i])), 0.06f * static_cast<float>(i), 0.8f, -0.3f + 0.2f * i);
    put(b, chime(hz_of("G6")), 0.24f, 0.35f, 0.2f);
    put(b, swept_noise(0.6f, {{0.f, 500.f}, {0.45f, 4500.f}}, {{0.f, 0.f}, {0.3f, 0.5f}, {0.6f, 0.f}}, 1.2f, 11),
        0.f, 0.4f);
    reverb(b, 0.4f, 0.5f, 0.5f);
    return finish(std::move(b), 0.7f);
}

Buffer switch_on() {
    Buffer b(frames_of(0.5));
    put(b, marimba(hz_of("E5")), 0.f, 0.8f, -0.15f);
    put(b, marimba(hz_of("A5")), 0.09f, 1.f, 0.15f);
    return finish(std::move(b), 0.6f);
}

Buffer switch_off() {
    Buffer b(frames_of(0.5));
    put(b, marimba(hz_of("A5")), 0.f, 0.8f, 0.15f);
    put(b, marimba(hz_of("E5")), 0.09f, 0.9f, -0.15f);
    return finish(std::move(b), 0.5f);
}

Buffer buy() {
    // A coin: a short high note jumping to a higher one that rings, with a glint over it.
    Buffer b(frames_of(0.6));
    put(b, tone(0.09f, hz_of("B5"), {{0.f, 0.f}, {0.003f, 0.5f}, {0.08f, 0.45f}, {0.09f, 0.f}}, 0.5f));
    put(b, tone(0.5f, hz_of("E6"), {{0.f, 0.f}, {0.003f, 0.5f}, {0.1f, 0.35f}, {0.5f, 0.f}}, 0.5f), 0.08f);
    put(b, chime(hz_of("E7")), 0.08f, 0.25f, 0.3f);
    return finish(std::move(b), 0.6f);
}

Buffer not_enough_money() {
    // "Uh-oh": two dull notes going down.
    Buffer b(frames_of(0.5));
    Mono first = tone(0.15f, hz_of("D4"), {{0.f, 0.f}, {0.01f, 1.f}, {0.12f, 0.8f}, {0.15f, 0.f}}, 0.3f);
    Mono second = tone(0.3f, {{0.f, hz_of("A3")}, {0.3f, hz_of("A3") * 0.94f}},
                       {{0.f, 0.f}, {0.01f, 1.f}, {0.2f, 0.6f}, {0.3f, 0.f}}, 0.3f);
    Biquad dull;
    dull.set(Biquad::Shape::LowPass, 1100.f, 0.7f);
    for (float& v : first) v = dull.process(v);
    dull.reset();
    for (float& v : second) v = dull.process(v);
    put(b, first);
    put(b, second, 0.17f);
    return finish(std::move(b), 0.55f);
}

Buffer fear() {
    // A quick "shoo": a whoosh that sweeps up and away, crossing from one side to the other.
    Buffer b(frames_of(0.45));
    Mono whoosh = swept_noise(0.45f, {{0.f, 700.f}, {0.15f, 2600.f}, {0.45f, 1200.f}},
                              {{0.f, 0.f}, {0.08f, 1.f}, {0.45f, 0.f}}, 2.f, 23);
    std::size_t half = whoosh.size() / 2;
    Mono a(whoosh.begin(), whoosh.begin() + static_cast<long>(half)), c(whoosh.begin() + static_cast<long>(half), whoosh.end());
    put(b, a, 0.f, 1.f, -0.4f);
    put(b, c, static_cast<float>(half) / kRate, 1.f, 0.4f);
    put(b, tone(0.12f, {{0.f, 220.f}, {0.12f, 130.f}}, {{0.f, 0.f}, {0.01f, 0.5f}, {0.12f, 0.f}}), 0.f, 0.5f);
    return finish(std::move(b), 0.6f);
}

Buffer merge() {
    // A bubbly pop, then a sparkle climbing up a chord.
    Buffer b(frames_of(0.9));
    put(b, tone(0.1f, {{0.f, 280.f}, {0.1f, 950.f}}, {{0.f, 0.f}, {0.005f, 1.f}, {0.1f, 0.f}}));
    const char* notes[] = {"C6", "E6", "G6", "C7"};
    for (int i = 0; i < 4; ++i)
        put(b, chime(hz_of(notes[i])), 0.08f + 0.055f * static_cast<float>(i), 0.4f, -0.3f + 0.2f * i);
    reverb(b, 0.4f, 0.4f, 0.5f);
    return finish(std::move(b), 0.65f);
}

Buffer all_home() {
    // A quick fanfare: a run up a bright chord on the marimba, a ringing top note with a glint
    // and a puff of sparkle, all over in half a second.
    Buffer b(frames_of(0.55));
    const char* notes[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i)
        put(b, marimba(hz_of(notes[i])), 0.05f * static_cast<float>(i), 0.75f, -0.35f + 0.23f * i);
    put(b, chime(hz_of("E6")), 0.2f, 0.45f, 0.25f);
    put(b, chime(hz_of("G7")), 0.24f, 0.2f, -0.2f);
    put(b, swept_noise(0.35f, {{0.f, 3000.f}, {0.35f, 7000.f}}, {{0.f, 0.f}, {0.1f, 0.3f}, {0.35f, 0.f}}, 3.f, 13),
        0.15f, 0.4f);
    reverb(b, 0.3f, 0.4f, 0.3f);
    return finish(std::move(b), 0.65f);
}

// ---- the animals -------------------------------------------------------------------------------------

Buffer goose_call() {
    // Two nasal honks.
    Buffer b(frames_of(0.6));
    for (int i = 0; i < 2; ++i) {
        Call c;
        c.seconds = 0.2f;
        c.pitch = {{0.f, 370.f}, {0.06f, 430.f}, {0.2f, 350.f}};
        c.level = {{0.f, 0.f}, {0.015f, 1.f}, {0.15f, 0.9f}, {0.2f, 0.f}};
        c.f1 = 650.f, c.f2 = 1900.f, c.f3 = 2900.f;
        c.q = 9.f;
        c.g2 = 0.9f, c.g3 = 0.5f;
        c.duty = 0.2f;
        c.breath = 0.05f;
        c.seed = 5 + static_cast<std::uint32_t>(i);
        put(b, voice(c), 0.28f * static_cast<float>(i), i == 0 ? 1.f : 0.85f);
    }
    return finish(std::move(b), 0.6f);
}

Buffer goat_call() {
    Call c;
    c.seconds = 0.75f;
    c.pitch = {{0.f, 420.f}, {0.15f, 470.f}, {0.75f, 390.f}};
    c.level = {{0.f, 0.f}, {0.04f, 1.f}, {0.55f, 0.8f}, {0.75f, 0.f}};
    c.f1 = {{0.f, 450.f}, {0.1f, 600.f}};
    c.f2 = 1750.f, c.f3 = 2600.f;
    c.flutter_hz = 22.f, c.flutter = 0.6f;
    c.jitter = 0.3f;
    c.breath = 0.12f;
    Buffer b(frames_of(0.8));
    put(b, voice(c));
    return finish(std::move(b), 0.6f);
}

Buffer pig_call() {
    // "Oink, oink": rough, snorty grunts.
    Buffer b(frames_of(0.55));
    for (int i = 0; i < 2; ++i) {
        Call c;
        c.seconds = 0.17f;
        c.pitch = {{0.f, 150.f}, {0.05f, 205.f}, {0.17f, 135.f}};
        c.level = {{0.f, 0.f}, {0.02f, 1.f}, {0.12f, 0.8f}, {0.17f, 0.f}};
        c.f1 = {{0.f, 380.f}, {0.08f, 520.f}, {0.17f, 400.f}};
        c.f2 = 1100.f, c.f3 = 2400.f;
        c.q = 4.f;
        c.flutter_hz = 45.f, c.flutter = 0.5f;
        c.jitter = 2.f;
        c.breath = 0.35f;
        c.seed = 31 + static_cast<std::uint32_t>(i);
        put(b, voice(c), 0.26f * static_cast<float>(i), i == 0 ? 1.f : 0.9f);
    }
    return finish(std::move(b), 0.6f);
}

Buffer cow_call() {
    // "Mmmooo": the mouth opens from a hum, rounds, and closes again.
    Call c;
    c.seconds = 1.4f;
    c.pitch = {{0.f, 100.f}, {0.3f, 126.f}, {0.9f, 118.f}, {1.4f, 92.f}};
    c.level = {{0.f, 0.f}, {0.18f, 0.8f}, {0.4f, 1.f}, {1.05f, 0.85f}, {1.4f, 0.f}};
    c.f1 = {{0.f, 250.f}, {0.35f, 430.f}, {0.9f, 560.f}, {1.4f, 300.f}};
    c.f2 = {{0.f, 700.f}, {0.35f, 850.f}, {0.9f, 950.f}, {1.4f, 700.f}};
    c.f3 = 2300.f;
    c.q = 5.f;
    c.g3 = 0.2f;
    c.duty = 0.35f;
    c.breath = 0.05f;
    c.vibrato_hz = 4.f, c.vibrato = 0.15f;
    Buffer b(frames_of(1.45));
    put(b, voice(c));
    return finish(std::move(b), 0.7f);
}

Buffer horse_call() {
    // A whinny: high, trembling and falling, with a snort at its end.
    Call c;
    c.seconds = 1.25f;
    c.pitch = {{0.f, 620.f}, {0.15f, 880.f}, {0.9f, 520.f}, {1.25f, 360.f}};
    c.level = {{0.f, 0.f}, {0.05f, 1.f}, {0.8f, 0.75f}, {1.25f, 0.f}};
    c.f1 = 760.f, c.f2 = 1600.f, c.f3 = 2700.f;
    c.q = 6.f;
    c.vibrato_hz = 11.f, c.vibrato = 1.3f;
    c.breath = 0.2f;
    Buffer b(frames_of(1.6));
    put(b, voice(c));
    Mono snort = swept_noise(0.22f, {{0.f, 500.f}, {0.22f, 300.f}}, {{0.f, 0.f}, {0.02f, 1.f}, {0.22f, 0.f}}, 1.f, 41);
    put(b, snort, 1.3f, 0.6f);
    return finish(std::move(b), 0.6f);
}

Buffer sheep_call() {
    Call c;
    c.seconds = 0.85f;
    c.pitch = {{0.f, 255.f}, {0.2f, 292.f}, {0.85f, 240.f}};
    c.level = {{0.f, 0.f}, {0.05f, 1.f}, {0.6f, 0.8f}, {0.85f, 0.f}};
    c.f1 = {{0.f, 320.f}, {0.08f, 760.f}};
    c.f2 = {{0.f, 900.f}, {0.08f, 1250.f}};
    c.f3 = 2500.f;
    c.flutter_hz = 14.f, c.flutter = 0.45f;
    c.jitter = 0.2f;
    c.breath = 0.1f;
    Buffer b(frames_of(0.9));
    put(b, voice(c));
    return finish(std::move(b), 0.6f);
}

Buffer chicken_call() {
    // "Bok, bok, bok, b'gawk!"
    Buffer b(frames_of(0.9));
    for (int i = 0; i < 3; ++i) {
        Call c;
        c.seconds = 0.07f;
        c.pitch = {{0.f, 720.f}, {0.07f, 560.f}};
        c.level = {{0.f, 0.f}, {0.008f, 1.f}, {0.07f, 0.f}};
        c.f1 = 900.f, c.f2 = 2000.f, c.f3 = 3000.f;
        c.q = 5.f;
        c.breath = 0.15f;
        c.seed = 51 + static_cast<std::uint32_t>(i);
        put(b, voice(c), 0.13f * static_cast<float>(i), 0.8f);
    }
    Call g;
    g.seconds = 0.3f;
    g.pitch = {{0.f, 700.f}, {0.1f, 920.f}, {0.3f, 700.f}};
    g.level = {{0.f, 0.f}, {0.02f, 1.f}, {0.2f, 0.9f}, {0.3f, 0.f}};
    g.f1 = {{0.f, 700.f}, {0.1f, 1050.f}};
    g.f2 = 2100.f, g.f3 = 3100.f;
    g.q = 6.f;
    g.breath = 0.12f;
    g.seed = 57;
    put(b, voice(g), 0.46f, 1.f);
    return finish(std::move(b), 0.6f);
}

Buffer dog_bark() {
    Buffer b(frames_of(0.55));
    for (int i = 0; i < 2; ++i) {
        Call c;
        c.seconds = 0.15f;
        c.pitch = {{0.f, 430.f}, {0.04f, 470.f}, {0.15f, 290.f}};
        c.level = {{0.f, 0.f}, {0.005f, 1.f}, {0.06f, 0.6f}, {0.15f, 0.f}};
        c.f1 = 650.f, c.f2 = 1400.f, c.f3 = 2500.f;
        c.q = 4.f;
        c.breath = 0.45f;
        c.seed = 61 + static_cast<std::uint32_t>(i);
        put(b, voice(c), 0.25f * static_cast<float>(i), i == 0 ? 1.f : 0.85f);
    }
    return finish(std::move(b), 0.65f);
}

// ---- the night -------------------------------------------------------------------------------------

Buffer wolf_howl() {
    // One wolf, then a second joins a little higher, far off to the side.
    Buffer b(frames_of(4.4));
    for (int i = 0; i < 2; ++i) {
        float up = i == 0 ? 1.f : 1.12f;
        Call c;
        c.seconds = i == 0 ? 3.4f : 2.6f;
        float s = c.seconds / 3.4f;
        c.pitch = {{0.f, 280.f * up}, {0.6f * s, 470.f * up}, {1.6f * s, 520.f * up}, {2.6f * s, 500.f * up},
                   {3.4f * s, 330.f * up}};
        c.level = {{0.f, 0.f}, {0.4f * s, 0.9f}, {2.6f * s, 0.8f}, {3.4f * s, 0.f}};
        c.f1 = {{0.f, 350.f}, {1.5f * s, 420.f}, {3.4f * s, 380.f}};
        c.f2 = {{0.f, 760.f}, {1.5f * s, 850.f}, {3.4f * s, 780.f}};
        c.f3 = 2600.f;
        c.q = 7.f;
        c.g2 = 0.5f, c.g3 = 0.15f;
        c.vibrato_hz = 5.f, c.vibrato = 0.25f;
        c.breath = 0.06f;
        c.seed = 71 + static_cast<std::uint32_t>(i);
        put(b, voice(c), i == 0 ? 0.f : 1.1f, i == 0 ? 1.f : 0.5f, i == 0 ? -0.2f : 0.5f);
    }
    reverb(b, 0.85f, 0.3f, 1.4f);
    return finish(std::move(b), 0.65f);
}

}  // namespace content::sound
