// The game's own sounds: each is heard (not silent, not clipped, not cut off where it is loud), and
// the music loops join without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds/sounds.h"

using namespace farm;

TEST(GameSounds, EachIsAudibleUnclippedAndFadesOutAtItsEnd) {
    const content::GameSounds& sounds = content::game_sounds();
    for (const engine::ClipRef& clip : sounds.all()) {
        SCOPED_TRACE(clip->name());
        const auto& s = clip->samples();
        double sum = 0.0;
        int peak = 0;
        for (std::int16_t v : s) {
            sum += double(v) * v;
            peak = std::max(peak, std::abs(int(v)));
        }
        double rms = std::sqrt(sum / double(s.size())) / 32768.0;
        EXPECT_GT(rms, 0.02) << "too quiet to hear";
        EXPECT_LT(peak, 32000) << "clipped";
        // A sound ends where it has faded out, not in the middle of a wave (the loops go round).
        bool loops = clip == sounds.DayIsActive || clip == sounds.NightIsActive;
        if (!loops) {
            EXPECT_LT(std::abs(int(s[s.size() - 2])), 300) << "cut off loudly";
        }
    }
    EXPECT_FALSE(sounds.calls[static_cast<std::size_t>(index_of(AnimalKind::Ostrich))]) << "ostriches never call";
    EXPECT_LT(sounds.buttonClick->seconds(), 0.2);
    EXPECT_GT(sounds.NightIsActive->seconds(), 40.0) << "long enough not to tire of";
    EXPECT_GT(sounds.DayIsActive->seconds(), 40.0) << "long enough not to tire of";
}

TEST(GameSounds, TheMusicLoopsJoinWithoutAClick) {
    const content::GameSounds& sounds = content::game_sounds();
    for (const engine::ClipRef& loop : {sounds.DayIsActive, sounds.NightIsActive}) {
        SCOPED_TRACE(loop->name());
        const auto& s = loop->samples();
        // The step from the last frame to the first is no bigger than the loop's usual steps.
        int biggest = 0;
        for (std::size_t i = 2; i < s.size(); i += 2) biggest = std::max(biggest, std::abs(s[i] - s[i - 2]));
        int join = std::abs(s[0] - s[s.size() - 2]);
        EXPECT_LE(join, biggest / 2 + 200);
    }
}
