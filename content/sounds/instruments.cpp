/*
 * Renders each instrument note sample by sample into a mono buffer, and reads the score text those
 * notes are written in. Struck sounds mostly sum decaying sine partials, while held ones run an
 * oscillator under an envelope and add their release after the asked length, so a note overlaps
 * the next. `line` turns text into timed notes, and `perform` in the header converts their beats
 * and pitches and calls an instrument for each. Oscillators, filters and noise are local to a
 * call, so nothing carries over from one note to the next.
 */
#include "content/sounds/instruments.h"

#include <charconv>
#include <cmath>
#include <string>

namespace content::sound {

using namespace engine::synth;

namespace {

/// A tone made of partials: (ratio to the fundamental, level, seconds to fall by 1/e).
struct Partial {
    float ratio, level, tau;
};

// Sums one decaying sine per partial. Those above 16 kHz are left out: the music box's 17.55 ratio
// still sounds at 880 Hz (15444 Hz) but is dropped at 988 Hz (about 17300 Hz).
Mono partials(float hz, float seconds, std::initializer_list<Partial> list, float attack = 0.002f) {
    std::size_t n = frames_of(seconds);
    Mono m(n, 0.f);
    // The extra frame keeps the division by `rise` valid even for an attack of zero.
    auto rise = static_cast<std::size_t>(attack * kRate) + 1;
    for (const Partial& p : list) {
        float f = hz * p.ratio;
        if (f > 16000.f) continue;
        // A turning phasor and a falling gain, updated by one multiplication a sample each.
        double w = kTau * f / kRate, c = 1.0, s = 0.0, cw = std::cos(w), sw = std::sin(w);
        double fall = std::exp(-1.0 / (p.tau * kRate)), env = p.level;
        // A partial stops once its gain is below 1e-5, about 11.5 tau for a level of 1, so the
        // short-lived ones cost little.
        for (std::size_t i = 0; i < n && env > 1e-5; ++i) {
            float shape = i < rise ? static_cast<float>(i) / static_cast<float>(rise) : 1.f;
            m[i] += static_cast<float>(env * s) * shape;
            double c2 = c * cw - s * sw;
            s = s * cw + c * sw;
            c = c2;
            // The fall waits until the attack is over, so each partial reaches its full level
            // first.
            if (i >= rise) env *= fall;
        }
    }
    return m;
}

/// Fades the last few milliseconds so a cut note does not click.
void fade_tail(Mono& m, float seconds = 0.01f) {
    // Capped at the note's size, so a very short or empty buffer is never indexed out of range.
    // Counting from the end makes the last sample exactly zero.
    std::size_t f = std::min(m.size(), frames_of(seconds));
    for (std::size_t i = 0; i < f; ++i) m[m.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(f);
}

}  // namespace

// The fundamental has a tau of 0.9 s, so about 7% of it is left when the 2.4 s buffer ends; the
// tail fade hides that cut.
Mono music_box(float hz) {
    // A steel tine: its fundamental rings, its high bending modes give the sparkle and die fast.
    Mono m = partials(hz, 2.4f, {{1.f, 1.f, 0.9f}, {2.f, 0.12f, 0.45f}, {6.27f, 0.3f, 0.09f}, {17.55f, 0.06f, 0.025f}});
    fade_tail(m);
    return m;
}

Mono marimba(float hz) {
    // Low bars ring longer: tau is 0.55 s at 440 Hz, about 0.70 s at 220 Hz and 0.43 s at 880 Hz.
    float ring = 0.55f * std::pow(440.f / hz, 0.35f);
    Mono m = partials(hz, 1.6f, {{1.f, 1.f, ring}, {3.93f, 0.28f, ring * 0.18f}, {9.7f, 0.06f, 0.02f}}, 0.003f);
    // The mallet's knock.
    Noise noise(static_cast<std::uint32_t>(hz * 10.f));
    Biquad knock;
    knock.set(Biquad::Shape::BandPass, hz * 2.f, 1.5f);
    // By 400 samples the knock has fallen to e^-5, under 1% of its start, so stopping there is not
    // heard.
    for (std::size_t i = 0; i < std::min<std::size_t>(m.size(), 400); ++i)
        m[i] += 0.25f * knock.process(noise.next()) * std::exp(-static_cast<float>(i) / 80.f);
    fade_tail(m);
    return m;
}

Mono flute(float hz, float length) {
    const float release = 0.18f;
    std::size_t n = frames_of(length + release);
    Mono m(n, 0.f);
    Oscillator tone, over, vib;
    Noise noise(static_cast<std::uint32_t>(hz * 3.f));
    Biquad breath;
    breath.set(Biquad::Shape::BandPass, hz * 2.f, 2.5f);
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // The pitch settles from a little below, and a vibrato grows once the note has sounded.
        float bend = -0.25f * std::exp(-t / 0.03f);
        // In semitones: zero until 0.25 s, then rising to 0.12 at 0.55 s, so quick notes stay
        // plain.
        float depth = 0.12f * std::clamp((t - 0.25f) / 0.3f, 0.f, 1.f);
        float f = hz * std::exp2((bend + depth * vib.sine(5.2f)) / 12.f);
        float env = adsr(t, 0.07f, 0.1f, 0.85f, release, length);
        float chiff = 1.f + 3.f * std::exp(-t / 0.04f);
        float s = tone.sine(f) + 0.22f * over.sine(f * 2.f);
        m[i] = env * (s * 0.8f + 0.05f * chiff * breath.process(noise.next()));
    }
    return m;
}

Mono pad(float hz, float length) {
    const float release = 0.9f;
    std::size_t n = frames_of(length + release);
    Mono m(n, 0.f);
    Oscillator a, b, c;
    // Different starting phases keep the three saws from jumping together on the first samples.
    b.phase = 0.33f, c.phase = 0.71f;
    Biquad warm;
    // The cutoff follows the fifth harmonic up to 440 Hz, then stays at 2200 Hz so high chords do
    // not turn harsh.
    warm.set(Biquad::Shape::LowPass, std::min(2200.f, hz * 5.f), 0.7f);
    const float up = std::exp2(7.f / 1200.f), down = std::exp2(-7.f / 1200.f);
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float s = (a.saw(hz) + b.saw(hz * up) + c.saw(hz * down)) / 3.f;
        m[i] = adsr(t, 0.4f, 0.3f, 0.85f, release, length) * warm.process(s);
    }
    return m;
}

Mono bass(float hz, float length) {
    const float release = 0.08f;
    std::size_t n = frames_of(length + release);
    Mono m(n, 0.f);
    Oscillator sine, saw;
    Biquad round;
    round.set(Biquad::Shape::LowPass, 420.f, 0.8f);
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float body = strike(t, 0.006f, 0.6f);
        // A straight ramp to zero over the release, on top of the strike's own decay: 0.04 s past
        // `length` it is at one half.
        float held = t <= length ? 1.f : std::max(0.f, 1.f - (t - length) / release);
        m[i] = body * held * (0.8f * sine.sine(hz) + 0.35f * round.process(saw.saw(hz)));
    }
    return m;
}

Mono guitar(float hz, float brightness) {
    return pluck(hz, 1.1f, brightness, 0.9f, static_cast<std::uint32_t>(hz * 7.f));
}

Mono harp(float hz) {
    Mono m = pluck(hz, 2.4f, 0.3f, 2.f, static_cast<std::uint32_t>(hz * 5.f));
    // A softer finger: the first milliseconds swell instead of snapping.
    for (std::size_t i = 0; i < std::min<std::size_t>(m.size(), 220); ++i) m[i] *= static_cast<float>(i) / 220.f;
    return m;
}

Mono kick() {
    std::size_t n = frames_of(0.35f);
    Mono m(n, 0.f);
    Oscillator o;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // The pitch drops from 143 Hz towards 48 Hz and is near 83 Hz after 25 ms; that fast fall
        // gives the thump.
        m[i] = strike(t, 0.002f, 0.16f) * o.sine(48.f + 95.f * std::exp(-t / 0.025f));
    }
    fade_tail(m);
    return m;
}

Mono shaker(float accent) {
    std::size_t n = frames_of(0.12f);
    Mono m(n, 0.f);
    Noise noise(91);
    Biquad bright;
    bright.set(Biquad::Shape::HighPass, 5500.f, 0.7f);
    // An accent makes the stroke longer as well as louder: 0.2 gives a tau of 0.022 s at gain 0.6,
    // and 1 gives 0.038 s at full gain.
    float tau = 0.018f + 0.02f * accent;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        m[i] = (0.5f + 0.5f * accent) * strike(t, 0.006f, tau) * bright.process(noise.next());
    }
    return m;
}

Mono woodblock(float hz) {
    Mono m = partials(hz, 0.2f, {{1.f, 1.f, 0.035f}, {2.7f, 0.4f, 0.015f}}, 0.001f);
    fade_tail(m);
    return m;
}

Mono crickets(std::uint32_t seed) {
    // Three chirps, each a burst of four quick pulses of a high, pure tone.
    Noise pick(seed);
    float hz = 4200.f + 400.f * pick.next();
    std::size_t n = frames_of(0.75f);
    Mono m(n, 0.f);
    Oscillator o;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float chirp = std::fmod(t, 0.25f);
        float pulse = std::fmod(chirp, 0.032f);
        // Four 32 ms slots, each 20 ms of tone and 12 ms of gap, then silence until the next
        // quarter second.
        bool on = chirp < 4 * 0.032f && pulse < 0.02f;
        // Half a sine wave per pulse, starting and ending at zero so the pulses do not click. At t
        // = 0.30 s, `chirp` is 0.05, `pulse` is 0.018 and the level is about 0.31.
        float env = on ? std::sin(kPi * pulse / 0.02f) : 0.f;
        m[i] = env * o.sine(hz);
    }
    return m;
}

Mono chime(float hz) {
    Mono m = partials(hz, 3.f, {{1.f, 1.f, 1.4f}, {2.76f, 0.45f, 0.7f}, {5.4f, 0.25f, 0.35f}, {8.93f, 0.12f, 0.18f}});
    fade_tail(m);
    return m;
}

// ---- the score ------------------------------------------------------------------------------------

std::vector<Note> line(std::string_view text, float first_beat) {
    std::vector<Note> out;
    // Running start time of the next token. "D5:1 r:.5 G5:1" from beat 0 gives notes at 0 and 1.5.
    float beat = first_beat;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '|')) ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '|') ++i;
        // An empty token can only mean that separators ran to the end of the text.
        if (start == i) break;
        std::string_view token = text.substr(start, i - start);
        std::size_t colon = token.find(':');
        // A token without a length is skipped and takes no time.
        if (colon == std::string_view::npos) continue;
        std::string length(token.substr(colon + 1));
        // `std::stof` throws when the text after the colon does not start with a number.
        float beats = std::stof(length);
        std::string_view name = token.substr(0, colon);
        if (name != "r") {
            int midi = note_number(name);
            // A name that gives a negative number adds no note, but its beats still count, so the
            // rest of the line stays in time.
            if (midi >= 0) out.push_back({beat, beats, midi});
        }
        beat += beats;
    }
    return out;
}

// The first three entries stay root, third (or fourth) and fifth, which the music reads by index;
// a seventh comes last. `name` must not be empty, or `substr` throws.
std::vector<int> chord(std::string_view name, int octave) {
    std::string root_name(name.substr(0, 1));
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) root_name += name[i++];
    int root = note_number(root_name + std::to_string(octave));
    std::string_view kind = name.substr(i);
    // "maj7" also starts with an m, so it is ruled out here. "Am7" becomes root, +3, +7, +10 and
    // "Cmaj7" root, +4, +7, +11.
    bool minor = kind.size() > 0 && kind[0] == 'm' && kind.substr(0, 3) != "maj";
    std::vector<int> notes = {root, root + (minor ? 3 : 4), root + 7};
    if (kind.find("maj7") != std::string_view::npos)
        notes.push_back(root + 11);
    else if (kind.find('7') != std::string_view::npos)
        notes.push_back(root + 10);
    // The fourth replaces the third instead of joining it, so the chord keeps its size.
    if (kind.find("sus4") != std::string_view::npos) notes[1] = root + 5;
    return notes;
}

}  // namespace content::sound
