// The game's asset pack: where the program looks for it, the key a pack must carry to be used,
// and the one pack of the run, opened at first use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/asset_pack.h"
#include "platform/nav_bake_store.h"

namespace content {

/// The chunks of the game's pack.
inline constexpr const char* kArtChunk = "art";
inline constexpr const char* kNavChunk = "nav";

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
