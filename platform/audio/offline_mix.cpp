/*
 * Turns a record of audio events into samples in two passes, and moves samples to and from WAV
 * files. The first pass walks the events in order and builds a list of voices with start, end,
 * gain and pan, while one track per output remembers what is enabled, muted and sounding. The
 * second adds the voices that overlap the wanted span into a float buffer. Limiting and rounding
 * to 16 bits come last, so loud sums do not wrap.
 */
#include "platform/audio/offline_mix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "platform/files.h"

namespace engine {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// One started clip. `end` stays at `kNever` until a later event cuts the voice off; the natural
// end of an unlooped clip is applied while mixing.
struct Voice {
    ClipRef clip;
    OutputId output = 0;
    double start = 0.0, end = kNever;
    bool loop = false;
    float gain = 1.f, pan = 0.f;
};

struct OutputTrack {
    bool enabled = false;
    int own = -1;                                 // index of its own clip's voice
    std::vector<int> voices;                      // everything it started
    std::vector<std::pair<double, bool>> mutes;  // (time, muted from then on)
    // Relies on `mutes` being in time order, as the record is. With (1, true) and (3, false), time
    // 2 gives true and time 3 gives false.
    bool muted_at(double t) const {
        bool m = false;
        for (const auto& [at, on] : mutes) {
            if (at > t) break;
            m = on;
        }
        return m;
    }
};

// Taking the smaller end keeps a voice that was already cut from being stretched to `at`. Tracks
// hold indices, not pointers, because `voices` may move its storage as it grows.
void end_all(OutputTrack& o, std::vector<Voice>& voices, double at) {
    for (int v : o.voices) voices[static_cast<std::size_t>(v)].end = std::min(voices[static_cast<std::size_t>(v)].end, at);
    o.voices.clear();
    o.own = -1;
}

std::int16_t to_sample(float v) {
    // A soft knee above 0.8 keeps loud moments from clipping hard.
    float a = std::abs(v);
    // The knee works on the magnitude and never passes 1, so the result fits 16 bits: 1.0 becomes
    // 0.8 + 0.2 * tanh(1), about 0.952.
    if (a > 0.8f) a = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
    return static_cast<std::int16_t>(std::lround(std::copysign(a, v) * 32767.f));
}

void put_u32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put_u16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
// Reads little-endian bytes from the highest down; the caller makes sure that `at` + 3 lies inside
// the string.
std::uint32_t get_u32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint16_t get_u16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      (static_cast<unsigned char>(s[at + 1]) << 8));
}

}  // namespace

std::vector<std::int16_t> mix_record(const std::vector<AudioEvent>& record, double from, double to) {
    std::vector<Voice> voices;
    std::map<OutputId, OutputTrack> outputs;
    using K = AudioEvent::Kind;
    for (const AudioEvent& e : record) {
        OutputTrack& o = outputs[e.output];
        switch (e.kind) {
            case K::Enable: o.enabled = true; break;
            case K::Disable:
                o.enabled = false;
                end_all(o, voices, e.at);
                break;
            case K::Mute: o.mutes.emplace_back(e.at, true); break;
            case K::Unmute: o.mutes.emplace_back(e.at, false); break;
            case K::Stop: end_all(o, voices, e.at); break;
            case K::Play:
            case K::Loop:
            case K::PlayOnce: {
                // A track starts out disabled, so a play counts only after an Enable event in the
                // same record.
                if (!o.enabled || !e.clip) break;
                bool own = e.kind != K::PlayOnce;
                // Only the own clip is replaced; clips played once keep sounding. If the old clip
                // had already run out, this later end does no harm, since mixing also stops at the
                // clip's length.
                if (own && o.own >= 0) voices[static_cast<std::size_t>(o.own)].end = e.at;
                voices.push_back({e.clip, e.output, e.at, kNever, e.kind == K::Loop, e.gain, e.pan});
                int index = static_cast<int>(voices.size()) - 1;
                o.voices.push_back(index);
                if (own) o.own = index;
                break;
            }
        }
    }

    const double rate = AudioClip::kRate;
    // A span that is empty or runs backwards gives zero frames, not a huge unsigned count.
    auto frames = static_cast<std::size_t>(std::max(0.0, std::floor((to - from) * rate)));
    std::vector<float> mix(frames * 2, 0.f);
    for (const Voice& v : voices) {
        const auto& samples = v.clip->samples();
        std::size_t len = v.clip->frames();
        if (len == 0) continue;
        double end = v.loop ? v.end : std::min(v.end, v.start + v.clip->seconds());
        double a = std::max(v.start, from), b = std::min(end, to);
        if (b <= a) continue;
        const OutputTrack& o = outputs[v.output];
        // Panned the way the device pans: the far ear is turned down, the near one stays.
        float left = v.gain * std::min(1.f, 1.f - v.pan), right = v.gain * std::min(1.f, 1.f + v.pan);
        // Frame numbers count from `from`, so `offset` is negative for a voice that began before
        // the span. All three are rounded the same way, which keeps `f` from falling below
        // `offset`.
        auto first = static_cast<std::size_t>(std::llround((a - from) * rate));
        auto last = std::min(frames, static_cast<std::size_t>(std::llround((b - from) * rate)));
        auto offset = static_cast<long long>(std::llround((v.start - from) * rate));
        for (std::size_t f = first; f < last; ++f) {
            // Mute changes are rare: look them up once every 512 frames.
            if ((f - first) % 512 == 0 && o.muted_at(from + static_cast<double>(f) / rate)) {
                // With the loop's own increment this skips 512 frames, so the next pass lands on a
                // lookup again. A mute change therefore takes effect at the next block boundary of
                // the voice.
                f += 511;
                continue;
            }
            // A 100-frame loop that began 250 frames before the span has offset -250, so frame 0
            // reads clip frame 250 % 100 = 50.
            auto i = static_cast<std::size_t>(static_cast<long long>(f) - offset) % len;
            mix[f * 2] += left * samples[i * 2] / 32768.f;
            mix[f * 2 + 1] += right * samples[i * 2 + 1] / 32768.f;
        }
    }
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) out[i] = to_sample(mix[i]);
    return out;
}

bool write_wav(const std::string& path, const std::vector<std::int16_t>& stereo, int rate, std::string& error) {
    std::string s;
    auto data_bytes = static_cast<std::uint32_t>(stereo.size() * 2);
    s.reserve(44 + data_bytes);
    s += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the 44-byte header: 8 bytes of samples give 44
    // here.
    put_u32(s, 36 + data_bytes);
    s += "WAVEfmt ";
    put_u32(s, 16);
    put_u16(s, 1);  // PCM
    put_u16(s, 2);
    put_u32(s, static_cast<std::uint32_t>(rate));
    // Bytes per second: two channels of two bytes each make 4 bytes a frame.
    put_u32(s, static_cast<std::uint32_t>(rate) * 4);
    put_u16(s, 4);
    put_u16(s, 16);
    s += "data";
    put_u32(s, data_bytes);
    for (std::int16_t v : stereo) put_u16(s, static_cast<std::uint16_t>(v));
    try {
        write_file_atomic(path, s);
    } catch (const FileError& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool read_wav(const std::string& path, std::vector<std::int16_t>& stereo, int& rate, std::string& error) {
    std::string s;
    try {
        s = read_file(path);
    } catch (const FileError& e) {
        error = e.what();
        return false;
    }
    // The fixed offsets fit only the plain 44-byte header that `write_wav` makes; a file with
    // another chunk before "data" is refused. The size test comes first so that the reads stay in
    // bounds.
    if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 8, "WAVEfmt ") != 0 || get_u16(s, 20) != 1 ||
        get_u16(s, 22) != 2 || get_u16(s, 34) != 16 || s.compare(36, 4, "data") != 0) {
        error = path + " is not a 16-bit stereo PCM WAV file";
        return false;
    }
    rate = static_cast<int>(get_u32(s, 24));
    // The smaller of the stated and the actual size is used, so a file cut short yields the
    // samples it has.
    std::size_t bytes = std::min<std::size_t>(get_u32(s, 40), s.size() - 44);
    stereo.resize(bytes / 2);
    for (std::size_t i = 0; i < stereo.size(); ++i) stereo[i] = static_cast<std::int16_t>(get_u16(s, 44 + i * 2));
    return true;
}

}  // namespace engine
