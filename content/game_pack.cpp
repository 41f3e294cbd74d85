/*
 * Picks the run's asset pack file, opens it once and serves the navigation meshes baked into it. A
 * path from find_asset_pack goes to game_pack, which opens it with this build's key, and
 * pack_nav_bakes then reads one chunk of the opened pack. Both results sit in function-local
 * statics, so the first call decides them for the whole run, failure included. The download
 * progress callback is separate state, shared by its setter and getter.
 */
#include "content/game_pack.h"

#include <cstdlib>
#include <memory>
#include <system_error>

#include "platform/log.h"

#ifndef PASTURINE_ASSET_PACK_FILE
#define PASTURINE_ASSET_PACK_FILE ""
#endif

namespace content {

namespace {

std::filesystem::path program_folder() {
    std::error_code ec;
    // Linux's link to the running executable; where it can't be read, the empty path makes
    // find_asset_pack skip both program-relative places.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

namespace {
std::function<float()>& arriving() {
    static std::function<float()> f;
    return f;
}
}  // namespace

void set_still_arriving(std::function<float()> arrived) { arriving() = std::move(arrived); }
const std::function<float()>& still_arriving() { return arriving(); }

std::optional<std::filesystem::path> find_asset_pack(std::string* how) {
    if (const char* named = std::getenv("PASTURINE_ASSET_PACK"); named && *named) {
        // A pack named on purpose is the only one looked at, so a test or a developer gets exactly it.
        if (how) *how = "named by PASTURINE_ASSET_PACK";
        // Returned without checking that the file exists, so a wrong name fails when game_pack
        // opens it instead of falling back to another place.
        return std::filesystem::path(named);
    }
    std::vector<std::pair<std::filesystem::path, const char*>> places;
    if (auto folder = program_folder(); !folder.empty()) {
        places.push_back({folder / "assets" / "pasturine.pack", "next to the program"});
        // A program at /b/tests/run tries /b/tests/assets/pasturine.pack first, then
        // /b/assets/pasturine.pack.
        places.push_back({folder.parent_path() / "assets" / "pasturine.pack", "in the program's parent folder"});
    }
    if (*PASTURINE_ASSET_PACK_FILE) places.push_back({PASTURINE_ASSET_PACK_FILE, "in the build's assets folder"});
    std::string looked;
    for (const auto& [path, rule] : places) {
        // With an error code a path that can't be examined doesn't throw; it counts as absent and
        // the search goes on.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            if (how) *how = rule;
            return path;
        }
        looked += (looked.empty() ? "" : ", ") + path.string();
    }
    if (how) *how = "no asset pack at " + (looked.empty() ? std::string("any known place") : looked);
    return std::nullopt;
}

engine::AssetPack* game_pack() {
    // The static owns the pack, so callers must not delete the pointer they get.
    static std::unique_ptr<engine::AssetPack> pack = [] {
        std::string how;
        auto path = find_asset_pack(&how);
        if (!path) {
            engine::log_line("asset pack: " + how);
            return std::unique_ptr<engine::AssetPack>();
        }
        std::string why;
        auto opened = engine::AssetPack::open(*path, asset_pack_key(), &why);
        if (opened)
            engine::log_line("asset pack: " + path->string() + " (" + how + ")");
        else
            engine::log_line("asset pack not used: " + why);
        return opened;
    }();
    return pack.get();
}

engine::NavBakeStore& pack_nav_bakes() {
    // A running game keeps nothing new: its pack was made when the game was built.
    static engine::NavBakeStore bakes = [] {
        engine::NavBakeStore out(false);
        engine::AssetPack* pack = game_pack();
        if (!pack) return out;
        std::string why;
        auto bytes = pack->chunk(kNavChunk, &why);
        // The test of bytes comes first because read dereferences it.
        if (!bytes || !out.read(*bytes, &why))
            engine::log_line("baked navigation meshes not used: " + why);
        else
            engine::log_line("baked navigation meshes from the asset pack: " + std::to_string(out.size()));
        return out;
    }();
    return bakes;
}

}  // namespace content
