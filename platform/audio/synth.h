// Tools for making sound in code: a stereo buffer to mix into, oscillators, envelopes, filters,
// a plucked string and a reverb. The game's own sounds and music are built from these.
//
// Everything works on float samples at `kRate`; `to_pcm` turns a finished buffer into a clip's
// 16-bit frames.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::synth {

inline constexpr float kRate = 44100.f;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 2.f * kPi;

/// Frames in `seconds`.
inline std::size_t frames_of(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate + 0.5); }

/// A mono sound.
using Mono = std::vector<float>;

/// A stereo sound to mix into.
struct Buffer {
    std::vector<float> left, right;
    explicit Buffer(std::size_t frames = 0) : left(frames, 0.f), right(frames, 0.f) {}
    std::size_t frames() const { return left.size(); }
    /// Adds `sound` from frame `at` on, with a gain and a pan (-1 left .. 1 right: the far ear
    /// is turned down, the near one stays).
    /// What does not fit is dropped.
    void add(const Mono& sound, std::size_t at, float gain = 1.f, float pan = 0.f);
    void add(const Buffer& sound, std::size_t at, float gain = 1.f);
    /// Scales so the loudest sample is `peak`.
    void normalize(float peak);
    void scale(float gain);
};

/// A loop whose sounds ring on past its end: folds everything after `length` frames back onto
/// its start and cuts the buffer to `length`, so the loop joins without a seam.
void fold_loop(Buffer& b, std::size_t length);

/// Interleaved 16-bit frames of `b` (a soft knee instead of hard clipping).
std::vector<std::int16_t> to_pcm(const Buffer& b);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractions bend it.
inline float note_hz(float note) { return 440.f * std::exp2((note - 69.f) / 12.f); }
/// MIDI number of a note name: a letter, optional '#' or 'b', an octave ("C4" = 60, "F#5", "Bb3").
/// Returns -1 for anything else.
int note_number(std::string_view name);

/// A small fast noise source with a fixed seed, so a sound is the same every time it is made.
class Noise {
  public:
    explicit Noise(std::uint32_t seed = 1) : state_(seed ? seed : 1) {}
    /// Uniform in [-1, 1].
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.f - 1.f;
    }

  private:
    std::uint32_t state_;
};

/// A band-limited sawtooth and square wave, one sample at a time (polyBLEP corrected).
class Oscillator {
  public:
    /// Advances by one sample at `hz`; returns the sawtooth (-1..1).
    float saw(float hz);
    /// Advances by one sample at `hz`; returns a pulse of width `duty` (-1..1).
    float pulse(float hz, float duty = 0.5f);
    /// Advances by one sample at `hz`; returns a sine.
    float sine(float hz);
    float phase = 0.f;  ///< 0..1
};

/// An attack-decay-sustain-release shape over a note of `length` seconds (release after it).
float adsr(float t, float attack, float decay, float sustain, float release, float length);
/// A quick rise then an exponential fall with time constant `tau`.
inline float strike(float t, float attack, float tau) {
    if (t < 0.f) return 0.f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

/// A two-pole filter (the usual audio cookbook shapes).
class Biquad {
  public:
    enum class Shape { LowPass, HighPass, BandPass, Peak };
    void set(Shape shape, float hz, float q, float gain_db = 0.f);
    float process(float x);
    void reset() { x1_ = x2_ = y1_ = y2_ = 0.f; }

  private:
    float b0_ = 1.f, b1_ = 0.f, b2_ = 0.f, a1_ = 0.f, a2_ = 0.f;
    float x1_ = 0.f, x2_ = 0.f, y1_ = 0.f, y2_ = 0.f;
};

/// A one-pole smoothing filter.
class OnePole {
  public:
    void set_lowpass(float hz) { k_ = 1.f - std::exp(-kTau * hz / kRate); }
    float process(float x) { return y_ += k_ * (x - y_); }

  private:
    float k_ = 1.f, y_ = 0.f;
};

/// A plucked string (Karplus-Strong): `brightness` 0..1 colours the pluck, `decay` is the
/// seconds it takes to fall by 60 dB.
Mono pluck(float hz, float seconds, float brightness, float decay, std::uint32_t seed = 7);

/// A room: adds reverb to a buffer. `size` 0..1 is how big the room sounds, `damping` 0..1
/// how dull its echoes are, `wet` how much of it is heard.
void reverb(Buffer& b, float size, float damping, float wet);

}  // namespace engine::synth
