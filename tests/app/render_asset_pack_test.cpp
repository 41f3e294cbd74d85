// The art loaded from an asset pack is the art made from code: every name has the same id, and
// the staged farm drawn with either gives the same pixels at every quality. A damaged or stale
// pack is refused, and the art is then made from code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/offscreen_gl.h"
#include "app/game_frame.h"
#include "app/staged_game.h"
#include "content/art/farm_dressing.h"
#include "content/game_pack.h"
#include "platform/asset_pack.h"
#include "platform/files.h"
#include "platform/render/renderer.h"
#include "platform/window.h"
#include "support/program_run.h"

using namespace farm;

namespace {

using namespace engine;
using testing_support::TempFolder;

void expect_same_names(const RenderAssets& made, const RenderAssets& loaded) {
    EXPECT_EQ(made.mesh_names(), loaded.mesh_names());
    EXPECT_EQ(made.material_names(), loaded.material_names());
    EXPECT_EQ(made.texture_names(), loaded.texture_names());
    EXPECT_EQ(made.sprite_names(), loaded.sprite_names());
    EXPECT_EQ(made.font_names(), loaded.font_names());
}

class ArtPack : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        std::string error;
        made = art::make_game_art(&error);
        ASSERT_TRUE(error.empty()) << error;
        AssetPackWriter w(content::asset_pack_key());
        w.add(content::kArtChunk, art::write_game_art(*made));
        w.add(content::kNavChunk, NavBakeStore().write());
        w.write(path);
        bytes = read_file(path);
    }

    /// The art of the pack at `path`, or null with why not.
    std::unique_ptr<art::GameArt> load(std::string* why) {
        auto pack = AssetPack::open(path, content::asset_pack_key(), why);
        if (!pack) return nullptr;
        auto chunk = pack->chunk(content::kArtChunk, why);
        if (!chunk) return nullptr;
        auto loaded = std::make_unique<art::GameArt>();
        if (!art::read_game_art(*chunk, *loaded, why)) return nullptr;
        return loaded;
    }

    TempFolder dir{"art-pack"};
    std::filesystem::path path = dir.path() / "pasturine.pack";
    std::unique_ptr<art::GameArt> made;
    std::string bytes;
};

TEST_F(ArtPack, TheLoadedArtDrawsTheFarmAsTheMadeArt) {
    std::string why;
    auto loaded = load(&why);
    ASSERT_TRUE(loaded) << why;
    expect_same_names(made->assets, loaded->assets);
    EXPECT_EQ(art::write_game_art(*loaded), art::write_game_art(*made)) << "nothing is lost on the way";
    for (AnimalKind k : kAllKinds) EXPECT_EQ(loaded->meshes[kind_index(k)], made->meshes[kind_index(k)]);

    std::string error;
    auto window = test_support::open_offscreen_window(&error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    constexpr int W = 320, H = 180;
    for (bool day : {false, true}) {
        app::StagedGame game(W, H, day, 2);
        RenderFrame frame = app::game_frame(game.scene(), W, H);
        EXPECT_GT(frame.meshes.size(), 100u) << "the farm is dressed";
        for (int preset : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(preset) + (day ? " day" : " night"));
            // A renderer of its own for each art, so nothing uploaded for one is drawn for the other.
            auto r1 = Renderer::create(&error), r2 = Renderer::create(&error);
            ASSERT_TRUE(r1 && r2) << error;
            r1->set_quality(quality_preset(preset));
            r2->set_quality(quality_preset(preset));
            Bitmap a, b;
            r1->render_to_image(made->assets, frame, W, H, a);
            r2->render_to_image(loaded->assets, frame, W, H, b);
            ASSERT_EQ(a.pixels.size(), b.pixels.size());
            EXPECT_TRUE(a.pixels == b.pixels) << "the pictures differ";
        }
    }
}

TEST_F(ArtPack, ADamagedOrStalePackIsRefused) {
    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x04;
    std::string stale = bytes;
    stale[12 + 4 + 8 + 4] ^= 0x01;  // the key's first letter (and so the header's hash)
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"a flipped byte", flipped},
        {"a truncated file", bytes.substr(0, bytes.size() / 3)},
        {"an empty file", ""},
        {"another build's", stale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file_atomic(path, c.content);
        std::string why;
        EXPECT_FALSE(load(&why));
        EXPECT_FALSE(why.empty());
    }
    // Another key with its header intact.
    AssetPackWriter other("0.0+other");
    other.add(content::kArtChunk, art::write_game_art(*made));
    other.write(path);
    std::string why;
    EXPECT_FALSE(load(&why));
    EXPECT_NE(why.find("another build"), std::string::npos) << why;
}

}  // namespace

namespace {

TEST(GamePack, TheGameMakesItsArtFromCodeWhenItsPackIsDamaged) {
    // The program's own run, to the loading screen's first frame, with a pack whose art is damaged.
    TempFolder dir("damaged-pack");
    ASSERT_TRUE(dir.ok());
    std::string why;
    auto pack_path = content::find_asset_pack(&why);
    if (!pack_path) GTEST_SKIP() << why;
    std::string bytes = read_file(*pack_path);
    bytes[bytes.size() / 2] ^= 0x20;
    write_file_atomic(dir.path() / "damaged.pack", bytes);
    write_file_atomic(dir.path() / "empty.pst", "");
    setenv("PASTURINE_ASSET_PACK", (dir.path() / "damaged.pack").c_str(), 1);
    setenv("PASTURINE_LOG", "1", 1);
    auto run = testing_support::run_program(
        {"--from-loading", "--script", "empty.pst", "--screenshot", "first.png", "--data-dir", "data"}, dir.path());
    unsetenv("PASTURINE_ASSET_PACK");
    unsetenv("PASTURINE_LOG");
    if (run.status == 2 && run.errors.find("display") != std::string::npos) GTEST_SKIP() << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("the art is made from code: "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("is damaged"), std::string::npos) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "first.png"));
}

}  // namespace

namespace {

TEST(GamePack, APackOfTheStartArtAloneDrawsTheFarmAsTheWholeArt) {
    // The browser's pack keeps only the art's start and the rest is made during the load: the
    // program's farm drawn that way is the farm drawn from a pack of the whole art, pixel for pixel
    // (every piece made keeps the id it would have had in the whole art).
    TempFolder dir("start-art-pack");
    ASSERT_TRUE(dir.ok());
    std::string error;
    auto made = art::make_game_art(&error);
    ASSERT_TRUE(error.empty()) << error;
    AssetPackWriter whole(content::asset_pack_key()), start(content::asset_pack_key());
    whole.add(content::kArtChunk, art::write_game_art(*made));
    start.add(content::kStartArtChunk, art::make_start_art(&error));
    ASSERT_TRUE(error.empty()) << error;
    whole.write(dir.path() / "whole.pack");
    start.write(dir.path() / "start.pack");
    write_file_atomic(dir.path() / "empty.pst", "");

    std::string pictures[2], logs[2];
    for (int i = 0; i < 2; ++i) {
        const char* pack = i == 0 ? "whole.pack" : "start.pack";
        setenv("PASTURINE_ASSET_PACK", (dir.path() / pack).c_str(), 1);
        setenv("PASTURINE_LOG", "1", 1);
        const std::string picture = std::string(pack) + ".png";
        auto run = testing_support::run_program({"--seed", "7", "--script", "empty.pst", "--screenshot", picture,
                                                 "--data-dir", std::string("data-") + pack},
                                                dir.path());
        unsetenv("PASTURINE_ASSET_PACK");
        unsetenv("PASTURINE_LOG");
        if (run.status == 2 && run.errors.find("display") != std::string::npos) GTEST_SKIP() << run.errors;
        ASSERT_EQ(run.status, 0) << run.errors;
        pictures[i] = read_file(dir.path() / picture);
        logs[i] = run.errors;
    }
    EXPECT_NE(logs[1].find("the start art loaded from the asset pack"), std::string::npos) << logs[1];
    EXPECT_NE(logs[1].find("the art: the farm's models"), std::string::npos) << "the models are made" << logs[1];
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the farm drawn from the start art differs";
}

}  // namespace
