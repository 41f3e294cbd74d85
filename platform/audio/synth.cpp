/*
 * Builds sounds from numbers: oscillators, envelopes, filters and a plucked string make the raw
 * material, `Buffer` layers it with gain and pan, and `reverb`, `fold_loop` and `to_pcm` finish
 * it. Order matters at the end: `reverb` writes echoes only within the buffer's present length, so
 * a tail needs room there beforehand, and `fold_loop` can then wrap it onto the start of the loop.
 * Oscillators and filters carry state from sample to sample, so sounds that overlap need their
 * own.
 */
#include "platform/audio/synth.h"

#include <array>

namespace engine::synth {

// ---- buffers -----------------------------------------------------------------------------------

void Buffer::add(const Mono& sound, std::size_t at, float gain, float pan) {
    // Pan only turns the far side down: at 0.5 the left gets half the gain and the right all of
    // it.
    float gl = gain * std::min(1.f, 1.f - pan), gr = gain * std::min(1.f, 1.f + pan);
    // Whatever would run past the end is dropped, and a start beyond the end adds nothing; the
    // buffer never grows. Testing `at` first keeps the unsigned subtraction from wrapping.
    std::size_t n = at < frames() ? std::min(sound.size(), frames() - at) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        left[at + i] += sound[i] * gl;
        right[at + i] += sound[i] * gr;
    }
}

void Buffer::add(const Buffer& sound, std::size_t at, float gain) {
    std::size_t n = at < frames() ? std::min(sound.frames(), frames() - at) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        left[at + i] += sound.left[i] * gain;
        right[at + i] += sound.right[i] * gain;
    }
}

void Buffer::normalize(float peak) {
    float m = 0.f;
    for (std::size_t i = 0; i < frames(); ++i) m = std::max({m, std::abs(left[i]), std::abs(right[i])});
    // A silent buffer is left alone, which avoids dividing by zero.
    if (m > 0.f) scale(peak / m);
}

void Buffer::scale(float gain) {
    for (float& v : left) v *= gain;
    for (float& v : right) v *= gain;
}

// Makes a loop seamless by adding what rings on past `length` to the beginning: with a length of
// 4, frame 9 is added to frame 1. A shorter buffer is padded with silence instead, and a length of
// 0 empties it before the modulo could divide by zero.
void fold_loop(Buffer& b, std::size_t length) {
    if (length == 0 || b.frames() <= length) {
        b.left.resize(length, 0.f);
        b.right.resize(length, 0.f);
        return;
    }
    for (std::size_t i = length; i < b.frames(); ++i) {
        b.left[i % length] += b.left[i];
        b.right[i % length] += b.right[i];
    }
    b.left.resize(length);
    b.right.resize(length);
}

std::vector<std::int16_t> to_pcm(const Buffer& b) {
    auto sample = [](float v) {
        float a = std::abs(v);
        // Levels up to 0.8 pass unchanged; above that the curve flattens towards 1, so even very
        // loud sums stay within plus or minus 32767.
        if (a > 0.8f) a = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
        return static_cast<std::int16_t>(std::lround(std::copysign(a, v) * 32767.f));
    };
    std::vector<std::int16_t> out(b.frames() * 2);
    for (std::size_t i = 0; i < b.frames(); ++i) {
        out[i * 2] = sample(b.left[i]);
        out[i * 2 + 1] = sample(b.right[i]);
    }
    return out;
}

// Returns the MIDI number, or -1 when the name is not a capital letter, an optional # or b, and an
// octave in digits. "A4" gives (4 + 1) * 12 + 9 = 69. The octave follows the letter, so "Cb4" is
// 59, one below "C4".
int note_number(std::string_view name) {
    static constexpr std::array<int, 7> kSteps = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int pc = kSteps[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t i = 1;
    if (name[i] == '#') ++pc, ++i;
    else if (name[i] == 'b') --pc, ++i;
    if (i >= name.size()) return -1;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        octave = octave * 10 + (name[i] - '0');
    }
    return (octave + 1) * 12 + pc;
}

// ---- oscillators and shapes --------------------------------------------------------------------

namespace {
// The polyBLEP step correction at phase `t` for a step of `dt`.
float blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}
}  // namespace

float Oscillator::saw(float hz) {
    // The cap at half a cycle per sample keeps the two ranges in `blep` apart and lets a single
    // subtraction bring the phase back below 1.
    float dt = std::min(0.5f, hz / kRate);
    float v = 2.f * phase - 1.f - blep(phase, dt);
    phase += dt;
    if (phase >= 1.f) phase -= 1.f;
    return v;
}

float Oscillator::pulse(float hz, float duty) {
    float dt = std::min(0.5f, hz / kRate);
    float v = phase < duty ? 1.f : -1.f;
    v += blep(phase, dt);
    // Moves the falling edge to phase 0 so that `blep` can be used for it too: with a duty of
    // 0.25, phase 0.25 becomes 1 and wraps to 0. The rising edge is added and the falling one
    // subtracted because they jump in opposite directions.
    float shifted = phase + 1.f - duty;
    if (shifted >= 1.f) shifted -= 1.f;
    v -= blep(shifted, dt);
    phase += dt;
    if (phase >= 1.f) phase -= 1.f;
    return v;
}

float Oscillator::sine(float hz) {
    float v = std::sin(kTau * phase);
    phase += hz / kRate;
    // The step is not capped here, so more than one whole cycle may have to be removed.
    if (phase >= 1.f) phase -= std::floor(phase);
    return v;
}

float adsr(float t, float attack, float decay, float sustain, float release, float length) {
    if (t < 0.f) return 0.f;
    auto level = [&](float u) {
        if (u < attack) return attack > 0.f ? u / attack : 1.f;
        if (u < attack + decay) return 1.f - (1.f - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t <= length) return level(t);
    if (release <= 0.f) return 0.f;
    // Release starts from the level reached at `length`, not from `sustain`, so a note let go
    // during its attack does not jump. With attack 0.1, length 0.05 and release 0.2, time 0.15
    // gives 0.5 * 0.5 = 0.25.
    return level(length) * std::max(0.f, 1.f - (t - length) / release);
}

// Computes the coefficients only and leaves the sample history alone, so a filter can be retuned
// while it runs. `gain_db` matters just for `Peak`.
void Biquad::set(Shape shape, float hz, float q, float gain_db) {
    // These limits keep the frequency below half the sample rate and the division by `q` away from
    // zero.
    hz = std::clamp(hz, 10.f, kRate * 0.45f);
    q = std::max(q, 0.05f);
    float w = kTau * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2.f * q);
    float b0 = 1.f, b1 = 0.f, b2 = 0.f, a0 = 1.f, a1 = 0.f, a2 = 0.f;
    switch (shape) {
        case Shape::LowPass:
            b0 = b2 = (1.f - c) * 0.5f;
            b1 = 1.f - c;
            a0 = 1.f + alpha, a1 = -2.f * c, a2 = 1.f - alpha;
            break;
        case Shape::HighPass:
            b0 = b2 = (1.f + c) * 0.5f;
            b1 = -(1.f + c);
            a0 = 1.f + alpha, a1 = -2.f * c, a2 = 1.f - alpha;
            break;
        case Shape::BandPass:
            b0 = alpha, b1 = 0.f, b2 = -alpha;
            a0 = 1.f + alpha, a1 = -2.f * c, a2 = 1.f - alpha;
            break;
        case Shape::Peak: {
            // The centre gain is A squared, hence 40 and not 20: 12 dB gives A of about 2 and a
            // gain of about 4.
            float A = std::pow(10.f, gain_db / 40.f);
            b0 = 1.f + alpha * A, b1 = -2.f * c, b2 = 1.f - alpha * A;
            a0 = 1.f + alpha / A, a1 = -2.f * c, a2 = 1.f - alpha / A;
            break;
        }
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must move first, or both history slots would hold the newest sample.
    x2_ = x1_, x1_ = x;
    y2_ = y1_, y1_ = y;
    return y;
}

// ---- plucked string ----------------------------------------------------------------------------

Mono pluck(float hz, float seconds, float brightness, float decay, std::uint32_t seed) {
    std::size_t n = frames_of(seconds);
    Mono y(n, 0.f);
    if (n == 0 || hz <= 0.f) return y;
    float period = kRate / hz;
    // The two-tap average in the loop delays by half a sample more.
    float delay = std::max(1.5f, period - 0.5f);
    // The loss per trip is set so that `hz` * `decay` trips bring the level down by 60 dB: at 100
    // Hz and a decay of 1 second each trip keeps about 0.933. The averaging takes further level
    // from the high partials.
    float loss = std::pow(10.f, -3.f / (hz * std::max(decay, 0.01f)));
    Noise noise(seed);
    OnePole colour;
    colour.set_lowpass(600.f + 9000.f * std::clamp(brightness, 0.f, 1.f));
    auto excite_len = static_cast<std::size_t>(period);
    Mono excite(std::min(excite_len + 1, n));
    float mean = 0.f;
    // Stores the filtered noise and sums it in one go. The mean is taken out later because the
    // averaging loop does not dull a constant offset, which would linger under the note.
    for (float& v : excite) mean += (v = colour.process(noise.next()));
    mean /= static_cast<float>(excite.size());
    auto at = [&](float pos) {
        if (pos < 0.f) return 0.f;
        auto i = static_cast<std::size_t>(pos);
        float f = pos - static_cast<float>(i);
        return y[i] * (1.f - f) + (i + 1 < n ? y[i + 1] : 0.f) * f;
    };
    for (std::size_t i = 0; i < n; ++i) {
        float pos = static_cast<float>(i) - delay;
        float fed = pos >= 0.f ? loss * 0.5f * (at(pos) + at(pos - 1.f)) : 0.f;
        y[i] = fed + (i < excite.size() ? excite[i] - mean : 0.f);
    }
    // No click where the sound is cut.
    std::size_t fade = std::min<std::size_t>(n, frames_of(0.005));
    for (std::size_t i = 0; i < fade; ++i) y[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return y;
}

// ---- reverb ------------------------------------------------------------------------------------

namespace {

// A delay line that feeds its output back through a low-pass, so echoes lose their highs as they
// repeat. `length` must not be 0, since `process` reads the buffer at once.
class Comb {
  public:
    explicit Comb(std::size_t length) : buffer_(length, 0.f) {}
    float process(float x, float feedback, float damp) {
        float out = buffer_[i_];
        store_ = out * (1.f - damp) + store_ * damp;
        buffer_[i_] = x + store_ * feedback;
        if (++i_ == buffer_.size()) i_ = 0;
        return out;
    }

  private:
    std::vector<float> buffer_;
    std::size_t i_ = 0;
    float store_ = 0.f;
};

// Thickens the echoes: the delayed value goes out minus the input, and half of it is fed back. Its
// length must not be 0 either.
class Allpass {
  public:
    explicit Allpass(std::size_t length) : buffer_(length, 0.f) {}
    float process(float x) {
        float b = buffer_[i_];
        float out = b - x;
        buffer_[i_] = x + b * 0.5f;
        if (++i_ == buffer_.size()) i_ = 0;
        return out;
    }

  private:
    std::vector<float> buffer_;
    std::size_t i_ = 0;
};

}  // namespace

void reverb(Buffer& b, float size, float damping, float wet) {
    static constexpr std::array<std::size_t, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<std::size_t, 4> kAllpasses = {556, 441, 341, 225};
    constexpr std::size_t kSpread = 23;  // the right side's echoes come a little later
    // Ranges from 0.7 to 0.98, with 0.84 for a size of 0.5; staying below 1 makes the echoes die
    // away.
    float feedback = 0.7f + 0.28f * std::clamp(size, 0.f, 1.f);
    float damp = 0.4f * std::clamp(damping, 0.f, 1.f);
    std::vector<float> echoes[2];
    for (int side = 0; side < 2; ++side) {
        std::vector<Comb> combs;
        std::vector<Allpass> passes;
        std::size_t spread = side == 0 ? 0 : kSpread;
        for (std::size_t l : kCombs) combs.emplace_back(l + spread);
        for (std::size_t l : kAllpasses) passes.emplace_back(l + spread);
        std::vector<float>& out = echoes[side];
        out.resize(b.frames());
        for (std::size_t i = 0; i < b.frames(); ++i) {
            // Both sides are fed the same mono sum, scaled down because eight combs are added
            // together. The different delay lengths alone make the result stereo.
            float in = (b.left[i] + b.right[i]) * 0.015f;
            float acc = 0.f;
            for (Comb& c : combs) acc += c.process(in, feedback, damp);
            for (Allpass& a : passes) acc = a.process(acc);
            out[i] = acc;
        }
    }
    // The echoes are added only after both sides are done; otherwise the right side's input would
    // already contain the left's echoes.
    for (std::size_t i = 0; i < b.frames(); ++i) {
        b.left[i] += echoes[0][i] * wet;
        b.right[i] += echoes[1][i] * wet;
    }
}

}  // namespace engine::synth
