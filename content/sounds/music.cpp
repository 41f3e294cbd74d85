// The farm's music: a lively tune for herding by day, a lullaby for the night, and the little
// fanfare that ends a day. Each loop is three sections (a tune, a middle part in other colours,
// the tune again with more around it), so it takes a while before a player hears it come round.
#include "content/sounds/music.h"

#include <string_view>

#include "content/sounds/instruments.h"

namespace content::sound {

using namespace engine::synth;

namespace {

/// One chord of the harmony: its name and how many beats it lasts.
struct Harmony {
    std::string_view name;
    float beats;
    float at = 0.f;  ///< filled in by `harmony`
};

std::vector<Harmony> harmony(std::initializer_list<Harmony> chords) {
    std::vector<Harmony> out(chords);
    float beat = 0.f;
    for (Harmony& h : out) {
        h.at = beat;
        beat += h.beats;
    }
    return out;
}

/// A loop of `beats` at `bpm`, mixed with room to ring on, then folded so it joins seamlessly.
struct Loop {
    float bpm;
    float beats;
    Buffer mix;
    Loop(float bpm_, float beats_, float tail = 4.f)
        : bpm(bpm_), beats(beats_), mix(frames_of(beats_ * 60.f / bpm_ + tail)) {}
    std::size_t at(float beat) const { return frames_of(beat * 60.f / bpm); }
    float seconds(float b) const { return b * 60.f / bpm; }
    std::size_t length() const { return frames_of(seconds(beats)); }
};

// ---- day -------------------------------------------------------------------------------------------

constexpr float kDayBpm = 116.f;
constexpr float kDayBeats = 96.f;  // 24 bars of four

const char* const kDayTune[3] = {
    // The tune: up and down the G major chord, answered by a climb.
    "D5:1 B4:.5 D5:.5 G5:1 D5:1 | E5:1 C5:.5 E5:.5 G5:1.5 E5:.5 | F#5:1 E5:.5 D5:.5 A4:1 D5:1 |"
    "B4:1.5 A4:.5 G4:2 | D5:1 B4:.5 D5:.5 G5:1 A5:.5 G5:.5 | E5:1 G5:1 B5:1.5 A5:.5 |"
    "G5:1 E5:1 F#5:1 D5:1 | G5:3 r:1",
    // The middle part: shorter steps, out towards A and back home through D.
    "E5:.5 F#5:.5 G5:1 E5:1 C5:1 | D5:.5 E5:.5 D5:1 B4:1 G4:1 | C5:1 E5:1 A5:1 G5:.5 E5:.5 |"
    "F#5:2 D5:1 r:1 | E5:.5 F#5:.5 G5:1 A5:1 G5:1 | B5:1 A5:.5 G5:.5 D5:2 | C#5:1 E5:1 G5:1 E5:1 |"
    "D5:1 F#5:1 A5:1 C5:1",
    // The tune again, reaching higher, with a walk up into the next round.
    "B4:1 D5:.5 G5:.5 B5:1 A5:.5 G5:.5 | E5:1 G5:1 C6:1.5 B5:.5 | A5:1 F#5:.5 E5:.5 D5:1 F#5:1 |"
    "G5:1 E5:1 B4:2 | C5:1 E5:.5 G5:.5 E5:1 C5:1 | D5:1 F#5:.5 A5:.5 F#5:1 D5:1 |"
    "G5:1 B5:1 A5:1 F#5:1 | G5:2 r:.5 B4:.5 C5:.5 C#5:.5",
};

std::vector<Harmony> day_harmony() {
    return harmony({{"G", 4}, {"C", 4}, {"D", 4}, {"G", 4}, {"G", 4}, {"Em", 4}, {"C", 2}, {"D", 2}, {"G", 4},
                    {"C", 4}, {"G", 4}, {"Am", 4}, {"D", 4}, {"C", 4}, {"G", 4}, {"A7", 4}, {"D7", 4},
                    {"G", 4}, {"C", 4}, {"D", 4}, {"Em", 4}, {"C", 4}, {"D", 4}, {"G", 2}, {"D", 2}, {"G", 4}});
}

}  // namespace

Buffer day_music() {
    Loop l(kDayBpm, kDayBeats);
    const float beat = 60.f / kDayBpm;
    auto lead_marimba = [](float hz, float) { return marimba(hz); };
    auto lead_flute = [](float hz, float held) { return flute(hz, held * 0.9f); };
    perform(l.mix, line(kDayTune[0]), kDayBpm, 0.5f, -0.1f, lead_marimba, 0.f);
    perform(l.mix, line(kDayTune[1]), kDayBpm, 0.34f, 0.1f, lead_flute, 32.f);
    perform(l.mix, line(kDayTune[2]), kDayBpm, 0.34f, 0.1f, lead_flute, 64.f);
    // In the last part the marimba follows the flute an octave down.
    auto low_marimba = [](float hz, float) { return marimba(hz * 0.5f); };
    perform(l.mix, line(kDayTune[2]), kDayBpm, 0.28f, -0.25f, low_marimba, 64.f);

    for (const Harmony& h : day_harmony()) {
        std::vector<int> notes = chord(h.name, 3);
        int root = notes[0] - 12;  // the bass plays in the second octave
        // Bass: the root, then the fifth (below, unless that is too deep) on the chord's third beat.
        int fifth = root < 40 ? root + 7 : root - 5;
        l.mix.add(bass(note_hz(static_cast<float>(root)), beat * 0.9f), l.at(h.at), 0.55f);
        if (h.beats >= 4.f)
            l.mix.add(bass(note_hz(static_cast<float>(fifth)), beat * 0.9f), l.at(h.at + 2.f), 0.5f);
        // Guitar: a strum off the beat, strings a few milliseconds apart.
        for (float off = 1.f; off < h.beats; off += 2.f) {
            for (std::size_t i = 0; i < notes.size(); ++i)
                l.mix.add(guitar(note_hz(static_cast<float>(notes[i] + 12)), 0.4f), l.at(h.at + off) + i * 400, 0.16f, 0.3f);
            // A light upstroke on the way back.
            l.mix.add(guitar(note_hz(static_cast<float>(notes.back() + 12)), 0.3f), l.at(h.at + off + 0.5f), 0.1f, 0.35f);
        }
        // Strings hold the harmony through the middle and the last part.
        if (h.at >= 32.f)
            for (int n : notes) l.mix.add(pad(note_hz(static_cast<float>(n + 12)), h.beats * beat), l.at(h.at), 0.05f, -0.3f);
    }

    for (int b = 0; b < static_cast<int>(kDayBeats); ++b) {
        int bar = b / 4, in_bar = b % 4;
        // The drum rests for two bars where the middle part begins.
        bool breakdown = bar == 8 || bar == 9;
        if (!breakdown && (in_bar == 0 || in_bar == 2)) l.mix.add(kick(), l.at(float(b)), 0.55f);
        if (in_bar == 1 || in_bar == 3) l.mix.add(woodblock(in_bar == 1 ? 820.f : 760.f), l.at(float(b)), 0.16f, 0.2f);
        l.mix.add(shaker(0.2f), l.at(float(b)), 0.11f, -0.35f);
        l.mix.add(shaker(1.f), l.at(b + 0.5f), 0.14f, -0.35f);
    }

    reverb(l.mix, 0.45f, 0.5f, 0.9f);
    fold_loop(l.mix, l.length());
    l.mix.normalize(0.6f);
    return std::move(l.mix);
}

double day_music_seconds() { return kDayBeats * 60.0 / kDayBpm; }

// ---- night -----------------------------------------------------------------------------------------

namespace {

constexpr float kNightBpm = 78.f;
constexpr float kNightBeats = 72.f;  // 24 bars of three

const char* const kNightTune[3] = {
    // A lullaby that rocks between the chord's third and its octave.
    "A4:1.5 C5:.5 F5:1 | E5:1 D5:1 A4:1 | D5:1.5 C5:.5 Bb4:1 | C5:2 G4:1 |"
    "A4:1.5 C5:.5 F5:1 | E5:1 G5:1 E5:1 | D5:1 Bb4:1 G4:1 | G4:1 Bb4:1 C5:1",
    // The middle part starts on the minor chords and climbs.
    "F5:1.5 E5:.5 D5:1 | E5:1.5 D5:.5 C5:1 | D5:1 F5:1 Bb5:1 | A5:2 F5:1 |"
    "G5:1.5 F5:.5 D5:1 | F5:1.5 E5:.5 A4:1 | Bb4:1 D5:1 F5:1 | E5:1.5 D5:.5 C5:1",
    // The lullaby again, an octave's reach higher at first, settling home.
    "F5:1.5 A5:.5 C6:1 | A5:1 F5:1 D5:1 | F5:1.5 D5:.5 Bb4:1 | C5:1 E5:1 G5:1 |"
    "A5:1.5 G5:.5 F5:1 | E5:1.5 D5:.5 C5:1 | D5:1 C5:1 Bb4:1 | C5:1.5 Bb4:.5 G4:1",
};

std::vector<Harmony> night_harmony() {
    return harmony({{"F", 3}, {"Dm", 3}, {"Bb", 3}, {"C", 3}, {"F", 3}, {"Am", 3}, {"Gm", 3}, {"C7", 3},
                    {"Dm", 3}, {"Am", 3}, {"Bb", 3}, {"F", 3}, {"Gm", 3}, {"Dm", 3}, {"Bb", 3}, {"C", 3},
                    {"F", 3}, {"Dm", 3}, {"Bb", 3}, {"C", 3}, {"F", 3}, {"Am", 3}, {"Bb", 3}, {"C7", 3}});
}

}  // namespace

Buffer night_music() {
    Loop l(kNightBpm, kNightBeats, 5.f);
    const float beat = 60.f / kNightBpm;
    auto box = [](float hz, float) { return music_box(hz); };
    auto soft_flute = [](float hz, float held) { return flute(hz, held * 0.95f); };
    perform(l.mix, line(kNightTune[0]), kNightBpm, 0.42f, 0.15f, box, 0.f);
    perform(l.mix, line(kNightTune[1]), kNightBpm, 0.3f, -0.1f, soft_flute, 24.f);
    perform(l.mix, line(kNightTune[2]), kNightBpm, 0.42f, 0.15f, box, 48.f);
    auto low_flute = [](float hz, float held) { return flute(hz * 0.5f, held * 0.95f); };
    perform(l.mix, line(kNightTune[2]), kNightBpm, 0.2f, -0.2f, low_flute, 48.f);

    for (const Harmony& h : night_harmony()) {
        std::vector<int> notes = chord(h.name, 3);
        int root = notes[0], third = notes[1], fifth = notes[2];
        // The harp rolls up and down the chord in quavers.
        const int roll[6] = {root - 12, fifth - 12, root, third, fifth, third};
        for (int i = 0; i < 6; ++i)
            l.mix.add(harp(note_hz(static_cast<float>(roll[i]))), l.at(h.at + 0.5f * static_cast<float>(i)),
                      i == 0 ? 0.3f : 0.22f, i % 2 ? 0.25f : -0.15f);
        l.mix.add(bass(note_hz(static_cast<float>(root - 12)), h.beats * beat * 0.9f), l.at(h.at), 0.4f);
        for (std::size_t i = 0; i < 3; ++i)
            l.mix.add(pad(note_hz(static_cast<float>(notes[i] + 12)), h.beats * beat), l.at(h.at), 0.045f,
                      i == 0 ? -0.4f : 0.4f);
    }
    // Crickets here and there in the dark, never on the same spot twice in a round.
    Noise where(5);
    for (int i = 0; i < 9; ++i) {
        float at = (static_cast<float>(i) + 0.5f + 0.3f * where.next()) * kNightBeats / 9.f;
        l.mix.add(crickets(static_cast<std::uint32_t>(17 + i)), l.at(at), 0.035f, 0.8f * where.next());
    }

    reverb(l.mix, 0.7f, 0.35f, 1.2f);
    fold_loop(l.mix, l.length());
    l.mix.normalize(0.55f);
    return std::move(l.mix);
}

double night_music_seconds() { return kNightBeats * 60.0 / kNightBpm; }

// ---- the end of a day ---------------------------------------------------------------------------

Buffer day_finished_jingle() {
    constexpr float bpm = 160.f;
    Buffer b(frames_of(day_finished_seconds()));
    auto mallet = [](float hz, float) { return marimba(hz); };
    perform(b, line("G4:.25 B4:.25 D5:.25 G5:1.75"), bpm, 0.55f, -0.1f, mallet);
    const float at = 0.75f * 60.f / bpm;
    for (int n : chord("G", 3)) b.add(pad(note_hz(static_cast<float>(n + 12)), 1.1f), frames_of(at), 0.09f);
    b.add(flute(note_hz(static_cast<float>(note_number("B5"))), 1.1f), frames_of(at), 0.3f, 0.15f);
    b.add(marimba(note_hz(static_cast<float>(note_number("D5")))), frames_of(at), 0.3f, 0.2f);
    b.add(chime(note_hz(static_cast<float>(note_number("G6")))), frames_of(at), 0.16f, 0.3f);
    b.add(bass(note_hz(static_cast<float>(note_number("G2"))), 1.f), frames_of(at), 0.5f);
    reverb(b, 0.5f, 0.5f, 0.8f);
    // The last fifth of a second fades out, so the jingle ends before the finish screen's howl.
    std::size_t fade = frames_of(0.2);
    for (std::size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        b.left[b.frames() - 1 - i] *= g;
        b.right[b.frames() - 1 - i] *= g;
    }
    b.normalize(0.7f);
    return b;
}

double day_finished_seconds() { return 2.5; }

}  // namespace content::sound
