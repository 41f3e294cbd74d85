// Writes every sound of the game into a folder as WAV files, with how long each took to make
// and how loud it is, so the sounds can be heard and compared outside the game.
//
//   sound_demo FOLDER
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/sounds/sounds.h"
#include "platform/audio/offline_mix.h"

using namespace farm;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_demo FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int status = 0;
    for (const engine::ClipRef& clip : content::game_sounds().all()) {
        auto start = std::chrono::steady_clock::now();
        const auto& samples = clip->samples();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        double sum = 0.0;
        int peak = 0;
        for (std::int16_t v : samples) {
            sum += double(v) * v;
            peak = std::max(peak, std::abs(int(v)));
        }
        double rms = samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size())) / 32768.0;
        std::string error;
        std::string file = (folder / (clip->name() + ".wav")).string();
        if (!engine::write_wav(file, samples, engine::AudioClip::kRate, error)) {
            std::fprintf(stderr, "sound_demo: %s\n", error.c_str());
            status = 1;
        }
        std::printf("%-16s %6.2f s  made in %7.1f ms  peak %.2f  rms %.3f\n", clip->name().c_str(), clip->seconds(),
                    ms, peak / 32768.0, rms);
    }
    return status;
}
