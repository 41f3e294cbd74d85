// The instruments the farm's music and jingles are played on, and the little score notation
// they are written in. Every instrument returns one mono note; the pieces mix them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/synth.h"

namespace content::sound {

using engine::synth::Buffer;
using engine::synth::Mono;

// --- instruments (a note of `hz`; `length` is how long it is held, in seconds) -------------------

/// A music box: a bright tine that rings and fades.
Mono music_box(float hz);
/// A wooden bar struck softly.
Mono marimba(float hz);
/// A round, breathy flute with a late vibrato.
Mono flute(float hz, float length);
/// Warm strings that swell in and fade out.
Mono pad(float hz, float length);
/// A plucked round bass.
Mono bass(float hz, float length);
/// A nylon string, plucked.
Mono guitar(float hz, float brightness = 0.45f);
/// A harp string: longer and softer than the guitar.
Mono harp(float hz);
/// A soft bass drum.
Mono kick();
/// A shaker stroke; `accent` 0..1.
Mono shaker(float accent);
/// A small woodblock knock.
Mono woodblock(float hz = 900.f);
/// A cricket's chirping trill.
Mono crickets(std::uint32_t seed);
/// A bell with a long shimmer (chimes, sparkles).
Mono chime(float hz);

// --- the score ------------------------------------------------------------------------------------

/// A note of a line: when it starts and how long it lasts (beats), and what it is.
struct Note {
    float beat = 0.f;
    float beats = 1.f;
    int midi = 60;
};

/// Reads a line of notes: "NAME:BEATS" tokens ("D5:1", "F#4:0.5"), rests as "r:BEATS", bar lines
/// "|" for the reader's eye only. The first note starts at `first_beat`.
std::vector<Note> line(std::string_view text, float first_beat = 0.f);

/// The notes of a chord by its name ("G", "Em", "D7", "Bb", "Am7", "Cmaj7"), root in `octave`.
std::vector<int> chord(std::string_view name, int octave);

/// Adds every note of `notes` played by `play(hz, seconds held)`, at `bpm`, into `into`.
template <class Play>
void perform(Buffer& into, const std::vector<Note>& notes, float bpm, float gain, float pan, Play play,
             float first_beat = 0.f) {
    const float beat = 60.f / bpm;
    for (const Note& n : notes) {
        Mono m = play(engine::synth::note_hz(static_cast<float>(n.midi)), n.beats * beat);
        into.add(m, engine::synth::frames_of((n.beat + first_beat) * beat), gain, pan);
    }
}

}  // namespace content::sound
