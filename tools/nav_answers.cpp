// Writes what the desktop build's navigation answers on the farm's mesh kept in the asset pack,
// for the browser build's tests to compare with (web/nav-test.mjs runs both).
//
//     nav_answers PACK OUT
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/game_pack.h"
#include "content/scenes.h"
#include "platform/asset_pack.h"
#include "platform/bytes.h"
#include "platform/engine.h"
#include "platform/nav/nav_bake_cache.h"
#include "platform/nav/nav_world.h"
#include "platform/nav_bake_store.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "support/nav_farm_answers.h"

using namespace farm;

namespace {

/// Looks meshes up in the pack's store and notes the keys asked for.
struct Lookups final : engine::NavBakeCache {
    // Held by reference, so the store must outlive this object; main declares it first.
    const engine::NavBakeStore& pack;
    // Each key asked for, in order, repeats and misses included, so the length counts the
    // requests.
    std::vector<std::uint64_t> keys;
    explicit Lookups(const engine::NavBakeStore& p) : pack(p) {}
    const std::vector<std::uint8_t>* find(std::uint64_t key) const override {
        // The interface makes lookups const, yet the key has to be noted. The cast is valid
        // because main's object is not itself const.
        const_cast<Lookups*>(this)->keys.push_back(key);
        return pack.find(key);
    }
    // Drops whatever is baked after a miss. The pack's store stays as read, so the later lookup of
    // the farm's key still tells whether the pack itself held the mesh.
    void store(std::uint64_t, const std::vector<std::uint8_t>&) override {}
};

// Returns the exit code, so a caller can report and leave in one statement.
int fail(const std::string& why) {
    std::fprintf(stderr, "nav_answers: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: nav_answers PACK OUT\n", stderr);
        return 2;
    }
    try {
        std::string why;
        auto pack = engine::AssetPack::open(argv[1], content::asset_pack_key(), &why);
        if (!pack) return fail(why);
        auto chunk = pack->chunk(content::kNavChunk, &why);
        engine::NavBakeStore bakes(false);
        // A missing chunk stops the test before the dereference; in both cases the reason is in
        // why.
        if (!chunk || !bakes.read(*chunk, &why)) return fail(why);

        // The farm's key: the one its scene asks for when it is built.
        Lookups lookups(bakes);
        {
            engine::MemoryPreferenceStore prefs;
            engine::Engine e(prefs, 7);
            e.headless = true;
            e.nav_bake_cache = &lookups;
            engine::SceneManager scenes(e);
            e.scenes = &scenes;
            content::register_scenes(scenes);
            scenes.load(content::kGameScene);
        }
        // With no key there is nothing to look up, and with two or more it would be unclear which
        // mesh is the farm's.
        if (lookups.keys.size() != 1) return fail("the farm asked for " + std::to_string(lookups.keys.size()) + " meshes");
        const std::vector<std::uint8_t>* mesh = bakes.find(lookups.keys[0]);
        if (!mesh) return fail("the pack does not keep the farm's mesh");

        engine::NavWorld world;
        if (!world.load(*mesh, &why)) return fail("the farm's mesh does not load: " + why);
        nav_answers::Answers a;
        // Made absolute so that the answers still name the pack when read from another working
        // directory.
        a.pack_path = std::filesystem::absolute(argv[1]).string();
        a.pack_key = content::asset_pack_key();
        a.mesh_key = lookups.keys[0];
        // The field is a second, small comparison: its key and its bake come from the same input
        // and default settings, without the pack.
        a.field_key = engine::nav_bake_key(nav_answers::field(), {});
        engine::NavWorld field;
        std::vector<std::uint8_t> field_mesh;
        if (!field.bake(nav_answers::field(), {}, &field_mesh)) return fail("the field does not bake");
        // Just a hash of the baked bytes is kept, enough to tell whether another bake gives the
        // same ones.
        a.field_mesh = engine::hash_bytes(field_mesh.data(), field_mesh.size());
        a.lines = nav_answers::ask(world);
        std::ofstream out(argv[2]);
        out << nav_answers::write(a);
        // Flushing before the test brings out errors still held in the buffer. A file that could
        // not be opened fails here too, since the stream stays in its failed state.
        if (!out.flush()) return fail(std::string("cannot write ") + argv[2]);
        std::printf("nav_answers: %zu answers on the farm's mesh (key %llu) in %s\n", a.lines.size(),
                    static_cast<unsigned long long>(a.mesh_key), argv[2]);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return 0;
}
