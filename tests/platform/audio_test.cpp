// The audio layer: what a recorded run mixes into (the rules every device follows), how loud an
// output is heard from the listener, the WAV files, and the SDL mixer playing for real.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/mixer_audio.h"
#include "platform/audio/offline_mix.h"

using namespace engine;

namespace {

/// A clip whose every sample is `value` (left and right alike).
ClipRef flat_clip(const char* name, double seconds, std::int16_t value) {
    return make_clip(name, seconds, [seconds, value] {
        return std::vector<std::int16_t>(static_cast<std::size_t>(seconds * AudioClip::kRate) * 2, value);
    });
}

/// The mixed left sample at `seconds`.
int left_at(const std::vector<std::int16_t>& mix, double seconds) {
    return mix[static_cast<std::size_t>(seconds * AudioClip::kRate) * 2];
}

/// A folder of the test's own, removed at the end.
struct TempFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("pasturine-audio-" + std::to_string(getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(OfflineMix, FollowsTheRulesOfAnOutput) {
    NullAudio a;
    ClipRef one = flat_clip("one", 0.2, 1000), two = flat_clip("two", 0.2, 2000), tune = flat_clip("tune", 0.1, 300);
    OutputId out = a.open_output("effects"), off = a.open_output("off");
    a.play_once(out, one);  // not enabled yet: nothing
    a.enable(out, true);
    a.advance(0.1);
    a.play_once(out, one);  // 0.1 .. 0.3
    a.advance(0.1);
    a.play_once(out, two);  // 0.2 .. 0.4, over the first
    a.play(off, two, true);  // a disabled output plays nothing
    a.advance(0.3);
    a.play(out, tune, true);  // 0.5 on, looping
    a.advance(0.2);
    a.mute(out, true);  // 0.7 .. 0.9 unheard
    a.advance(0.2);
    a.mute(out, false);
    a.advance(0.2);
    a.play(out, one, false);  // 1.1: replaces the loop, plays 0.2 s
    a.play_once(out, tune);   // and a short one over it
    a.advance(0.05);
    a.stop(out);  // 1.15: ends both
    a.advance(0.25);

    auto mix = mix_record(a.record(), 0.0, a.now());
    ASSERT_NEAR(static_cast<double>(mix.size()) / 2.0, a.now() * AudioClip::kRate, 1.0) << "the whole run";
    struct Probe {
        double at;
        int value;
        const char* what;
    } probes[] = {
        {0.05, 0, "before the output was enabled"},
        {0.15, 1000, "the first clip"},
        {0.25, 3000, "the second over the first"},
        {0.35, 2000, "the first has ended"},
        {0.45, 0, "both have ended; the disabled output is silent"},
        {0.55, 300, "the loop"},
        {0.68, 300, "the loop, round again"},
        {0.8, 0, "muted"},
        {1.0, 300, "unmuted, the loop runs on"},
        {1.12, 1300, "a play replaced the loop; a short one over it"},
        {1.2, 0, "stopped"},
        {1.35, 0, "the replaced loop does not come back"},
    };
    for (const Probe& p : probes) EXPECT_EQ(left_at(mix, p.at), p.value) << p.what;
    EXPECT_FALSE(a.is_playing(out));
}

TEST(OfflineMix, WritesAWavFileThatReadsBack) {
    TempFolder dir;
    std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    std::string error;
    std::string file = (dir.path / "out.wav").string();
    ASSERT_TRUE(write_wav(file, samples, AudioClip::kRate, error)) << error;
    std::vector<std::int16_t> back;
    int rate = 0;
    ASSERT_TRUE(read_wav(file, back, rate, error)) << error;
    EXPECT_EQ(rate, AudioClip::kRate);
    EXPECT_EQ(back, samples);
    EXPECT_FALSE(write_wav((dir.path / "missing" / "out.wav").string(), samples, AudioClip::kRate, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST(Loudness, FadesAndPansWithTheDistanceFromTheListener) {
    ListenerPose listener;  // at the origin, facing +z: +x is on its right
    struct Case {
        float blend;
        Vec3 at;
        float gain, pan;
    } cases[] = {
        {0.f, {100.f, 0.f, 0.f}, 1.f, 0.f},   // not spatial: the same everywhere
        {1.f, {10.f, 0.f, 0.f}, 1.f, 0.7f},   // near, on the right
        {1.f, {-37.5f, 0.f, 0.f}, 0.5f, -0.7f},  // half way out, on the left
        {1.f, {0.f, 0.f, 80.f}, 0.f, 0.f},    // beyond the far distance, straight ahead
        {0.5f, {0.f, 0.f, 80.f}, 0.5f, 0.f},  // half spatial keeps half
    };
    for (const Case& c : cases) {
        OutputPlacement o;
        o.spatial_blend = c.blend;
        o.min_distance = 15.f;
        o.max_distance = 60.f;
        o.position = c.at;
        Loudness l = loudness(o, listener);
        EXPECT_NEAR(l.gain, c.gain, 1e-4f) << c.at.x << " " << c.at.z;
        EXPECT_NEAR(l.pan, c.pan, 1e-4f) << c.at.x << " " << c.at.z;
    }
}

// The SDL mixer plays through SDL's disk driver into a file of the test's own: what it wrote
// must hold the clip, and a muted or stopped output must fall silent.
TEST(MixerAudio, PlaysClipsThroughTheDevice) {
    TempFolder dir;
    std::string raw = (dir.path / "device.raw").string();
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // The device keeps its own pace (a buffer's worth of real time each): left to write as fast as
    // it mixes, a run held up on a busy machine once wrote gigabytes before the test could stop it.
    ::unsetenv("SDL_DISKAUDIODELAY");
    std::string error;
    auto device = MixerAudio::open(error);
    ASSERT_TRUE(device) << error;
    ClipRef tone = flat_clip("tone", 0.5, 8000);
    OutputId out = device->open_output("effects");
    device->play(out, tone, false);
    EXPECT_FALSE(device->is_playing(out)) << "a disabled output plays nothing";
    device->enable(out, true);
    device->play(out, tone, true);
    EXPECT_TRUE(device->is_playing(out));
    // The device runs on its own thread: on a busy machine it may have written a second of
    // silence before the clip began. Judge only what it
    // wrote after the clip was played, and wait until a good part of a second of that is there.
    auto size = [&] {
        std::error_code ec;
        auto n = std::filesystem::file_size(raw, ec);
        return ec ? 0u : static_cast<std::uintmax_t>(n);
    };
    const std::uintmax_t before_the_clip = size();
    for (int i = 0; i < 400 && size() < before_the_clip + 4u * AudioClip::kRate; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    device->stop(out);
    EXPECT_FALSE(device->is_playing(out));
    device.reset();

    std::ifstream in(raw, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(before_the_clip));
    std::vector<std::int16_t> got;
    std::int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) got.push_back(v);
    ASSERT_GT(got.size(), 4u * AudioClip::kRate / 2) << "the device wrote too little to tell";
    int loud = 0;
    for (std::int16_t s : got)
        if (s > 3000) ++loud;
    EXPECT_GT(loud, AudioClip::kRate / 4) << "the clip was heard through the device";
}
