// Every sound of the game, made in code on first use: the clips the scene's sound controller,
// music player, animals and dogs play.
#pragma once

#include <array>
#include "content/farm_rooms.h"
#include <vector>

#include "core/kinds.h"
#include "platform/audio/audio.h"

namespace content {

struct GameSounds {
    // Effects of the screens and the herding.
    engine::ClipRef buttonClick, buttonStartDay, SoundOn, SoundOff, Buy, MoneyEnded, Fear, Merge;
    /// The finish screen's cheer for a day whose whole herd came home in time.
    engine::ClipRef AllHome;
    /// Each kind's call, by kind; the ostrich has none (null).
    std::array<engine::ClipRef, kKindCount> calls;
    engine::ClipRef bark;
    // Music and the stingers.
    engine::ClipRef DayIsActive, NightIsActive, FinishDay, WolfSound;

    /// Every clip above (the ostrich's missing call left out).
    std::vector<engine::ClipRef> all() const;
};

/// The game's sounds, described on the first call; each is made when it is first played, or
/// ahead of that by the game scene's load.
const GameSounds& game_sounds();

}  // namespace content
