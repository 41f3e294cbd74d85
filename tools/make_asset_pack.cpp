// Makes the game's asset pack: the art made from code, as a start without a pack would make it,
// and the navigation meshes the game's scenes bake, recorded while they are built. The build runs
// it; the game loads the pack at start instead of making all of it again.
//
//     make_asset_pack OUT.pack [--start-art]
//     make_asset_pack --pieces DIR
//
// --start-art keeps only the art's start (the fonts and the screens' pieces): the browser's pack,
// whose models are made from code during the load, which costs a phone less than downloading
// them. --pieces writes the art as it stands after each piece, to weigh each piece's download
// against its making.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "content/art/farm_dressing.h"
#include "content/game_pack.h"
#include "content/path_test_scene.h"
#include "content/scenes.h"
#include "platform/asset_pack.h"
#include "platform/files.h"
#include "platform/render/assets_pack.h"
#include "platform/engine.h"
#include "platform/nav_bake_store.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"

using namespace farm;

namespace {

/// Builds a scene on an engine that records every navigation mesh it bakes into `bakes`. The bake
/// reads only the scene's colliders and settings, which a headless engine builds alike.
void record_bakes(int build_index, engine::NavBakeStore& bakes) {
    engine::MemoryPreferenceStore prefs;
    engine::Engine e(prefs, 7);
    e.headless = true;
    e.nav_bake_cache = &bakes;
    engine::SceneManager scenes(e);
    e.scenes = &scenes;
    content::register_scenes(scenes);
    content::register_path_test_scene(scenes);
    scenes.load(build_index);
}

double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

/// Makes the art from code a piece at a time and writes, after each piece, the renderer's registry
/// as it stands to DIR/NN.art, with the piece's time on this machine: what each piece would add
/// to the download, against what it costs to make.
int write_pieces(const std::filesystem::path& dir) {
    // Never an older pack: every piece is made here.
    setenv("PASTURINE_ASSET_PACK", (dir / "no.pack").c_str(), 1);
    std::filesystem::create_directories(dir);
    auto start = std::chrono::steady_clock::now();
    const engine::RenderAssets& so_far = art::game_assets_so_far();
    std::printf("0 the loading screen's pieces %.1f ms\n", seconds_since(start) * 1000.0);
    engine::write_file_atomic(dir / "00.art", engine::write_render_assets(so_far));
    // The art's steps take the scene they build; they build nothing in it.
    engine::MemoryPreferenceStore prefs;
    engine::Engine e(prefs, 7);
    engine::Scene scene(e);
    int n = 1;
    for (const engine::LoadStep& step : art::game_art_steps()) {
        start = std::chrono::steady_clock::now();
        step.run(scene);
        std::printf("%d %s %.1f ms\n", n, step.what.c_str(), seconds_since(start) * 1000.0);
        char name[16];
        std::snprintf(name, sizeof name, "%02d.art", n++);
        engine::write_file_atomic(dir / name, engine::write_render_assets(art::game_assets_so_far()));
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--pieces") return write_pieces(argv[2]);
    const bool start_art = argc == 3 && std::string(argv[2]) == "--start-art";
    if (argc != 2 && !start_art) {
        std::fputs("usage: make_asset_pack OUT.pack [--start-art] | --pieces DIR\n", stderr);
        return 2;
    }
    try {
        auto start = std::chrono::steady_clock::now();
        std::string error;
        auto art = art::make_game_art(&error);
        // A pack without its fonts would carry a game without texts into every start; the build
        // stops instead and says why.
        if (!error.empty()) {
            std::fprintf(stderr, "make_asset_pack: the art could not be made: %s\n", error.c_str());
            return 1;
        }
        engine::NavBakeStore bakes(true);
        record_bakes(content::kGameScene, bakes);
        record_bakes(content::kPathTestScene, bakes);

        engine::AssetPackWriter pack(content::asset_pack_key());
        if (start_art)
            pack.add(content::kStartArtChunk, art::make_start_art(&error));
        else
            pack.add(content::kArtChunk, art::write_game_art(*art));
        pack.add(content::kNavChunk, bakes.write());
        std::string bytes = pack.bytes();
        pack.write(argv[1]);
        std::printf("make_asset_pack: %s (key %s): %zu meshes, %zu textures, %zu navigation meshes, %.1f MiB in %.2f s\n",
                    argv[1], content::asset_pack_key().c_str(), art->assets.mesh_count(),
                    art->assets.texture_count(), bakes.size(), double(bytes.size()) / (1024.0 * 1024.0),
                    seconds_since(start));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_asset_pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
