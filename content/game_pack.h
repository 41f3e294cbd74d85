// The game's asset pack: where the program looks for it, the key a pack must carry to be used,
// and the one pack of the run, opened at first use.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/asset_pack.h"
#include "platform/nav_bake_store.h"

namespace content {

/// The chunks of the game's pack.
inline constexpr const char* kArtChunk = "art";
inline constexpr const char* kNavChunk = "nav";
/// In place of the whole art, a pack may hold only its start (art::make_start_art).
inline constexpr const char* kStartArtChunk = "start-art";

/// What the run still downloads while its loading screen shows (the page sends the navigation
/// module after the program has started): the share of it that has arrived, from 0 to 1. The game
/// scene's load waits for it all before it builds the farm. Empty when everything came first.
void set_still_arriving(std::function<float()> arrived);
const std::function<float()>& still_arriving();

/// The game's version and a stamp of the sources that make the pack: a pack written by another
/// build carries another key and is not used.
std::string asset_pack_key();

/// Where the pack is looked for, in order: the file PASTURINE_ASSET_PACK names when it is set;
/// "assets/pasturine.pack" in the program's folder or the folder above it (the test and benchmark
/// programs live one folder down); the build's own assets folder. The first file that exists, with
/// a few words on which rule found it; none when no file exists (`how` then lists the places).
std::optional<std::filesystem::path> find_asset_pack(std::string* how);

/// The run's pack, opened and checked at the first call (null when there is none or it is refused;
/// the developer log says which file was used, or why none).
engine::AssetPack* game_pack();

/// The baked navigation meshes of the run's pack (empty without a pack); the program hands it to
/// the engine, headless or not.
engine::NavBakeStore& pack_nav_bakes();

}  // namespace content
