// The asset pack's file: what is written reads back, and a pack that is missing, cut short,
// damaged anywhere or written for another build is refused with a reason, never read from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/asset_pack.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/nav_bake_store.h"
#include "platform/prefs.h"
#include "support/program_run.h"

namespace {

using namespace engine;
using testing_support::TempFolder;

// Three fields are written and must be read back in the same order and with the same types. A
// failed read returns zero or an empty value, which could also be real data, so failed() is what
// tells the two apart.
TEST(ByteReader, AReadPastTheEndFailsAndKeepsFailing) {
    ByteWriter w;
    w.u32(7);
    w.str("hay");
    w.array(std::vector<std::uint16_t>{1, 2, 3});
    std::string bytes = w.take();

    ByteReader r(bytes);
    EXPECT_EQ(r.u32(), 7u);
    EXPECT_EQ(r.str(), "hay");
    EXPECT_EQ(r.array<std::uint16_t>(), (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_TRUE(r.done());
    EXPECT_EQ(r.u64(), 0u);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.u8(), 0u) << "a failed reader reads nothing more";

    // A length or a count larger than what is left fails before anything is allocated.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        // Each strict prefix ends inside one of the three fields. Because a failure sticks, the
        // results can be ignored and one check after the last read is enough. The full length is
        // left out of the loop, as it would succeed.
        ByteReader part(std::string_view(bytes).substr(0, cut));
        part.u32();
        part.str();
        part.array<std::uint16_t>();
        EXPECT_TRUE(part.failed()) << cut;
    }
    // The count claims 4294967295 elements of eight bytes, about 32 GiB, with no bytes behind it.
    ByteWriter huge;
    huge.u32(0xFFFFFFFFu);
    ByteReader r2(huge.bytes());
    EXPECT_TRUE(r2.array<std::uint64_t>().empty());
    EXPECT_TRUE(r2.failed());
}

class AssetPackFile : public ::testing::Test {
  protected:
    // Leaves an intact pack at `path` and a copy of it in `bytes` for the tests to damage. A
    // failed ASSERT here keeps the test body from running. The "assets" folder is not made here,
    // so the pack writer has to create it.
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        AssetPackWriter w("1.0+abc");
        big.resize(100000);
        // The cast keeps the low byte. i * 7 alone would repeat every 256 bytes; i / 251 shifts
        // it, so i = 0 gives 0 while i = 256 gives 1792 + 1 = 1793, stored as 1.
        for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
        w.add("art", big);
        w.add("nav", "meshes");
        w.write(path);
        bytes = read_file(path);
    }
    // Puts raw bytes in place of the pack without going through AssetPackWriter, so nothing in the
    // header is brought up to date with the change.
    void write(const std::string& b) { write_file_atomic(path, b); }

    // `dir` must stay declared before `path`, whose initializer uses it.
    TempFolder dir{"asset-pack"};
    std::filesystem::path path = dir.path() / "assets" / "game.pack";
    std::string big, bytes;
};

TEST_F(AssetPackFile, WhatIsWrittenReadsBack) {
    std::string why;
    auto pack = AssetPack::open(path, "1.0+abc", &why);
    ASSERT_TRUE(pack) << why;
    EXPECT_TRUE(pack->has("art"));
    EXPECT_FALSE(pack->has("sound"));
    EXPECT_EQ(pack->chunk("nav", &why), "meshes");
    EXPECT_EQ(pack->chunk("art", &why), big);
    EXPECT_FALSE(pack->chunk("sound", &why));
    EXPECT_NE(why.find("no chunk \"sound\""), std::string::npos) << why;
}

TEST_F(AssetPackFile, ABadPackIsRefusedWithItsReason) {
    std::string header_flipped = bytes, magic = bytes, format = bytes;
    // Byte 30 lies inside the header, as the case cut at 40 bytes is already too short to hold it.
    header_flipped[30] ^= 0x10;
    magic[0] = 'X';
    // The magic and the format must be reported by their own reasons, not as a damaged header, so
    // open has to test them first.
    format[8] = 2;
    struct Case {
        const char* what;
        std::string content;  // empty with `remove`: no file at all
        const char* key;
        const char* reason;
        bool remove = false;
    } cases[] = {
        {"missing", "", "1.0+abc", "no such file", true},
        {"empty", "", "1.0+abc", "too short"},
        {"cut in its header", bytes.substr(0, 40), "1.0+abc", "header does not fit"},
        {"cut in its chunks", bytes.substr(0, bytes.size() - 3), "1.0+abc", "truncated"},
        {"grown", bytes + "x", "1.0+abc", "grown"},
        {"a byte of the header flipped", header_flipped, "1.0+abc", "header is damaged"},
        {"not a pack", magic, "1.0+abc", "not an asset pack"},
        {"another format", format, "1.0+abc", "format 2"},
        {"another build's", bytes, "1.0+abd", "another build"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the file goes; its folder stays, so the next case can write the pack again.
        if (c.remove)
            std::filesystem::remove(path);
        else
            write(c.content);
        // A fresh string for each case, so a reason left by an earlier one cannot satisfy the
        // checks.
        std::string why;
        EXPECT_FALSE(AssetPack::open(path, c.key, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_NE(why.find(path.string()), std::string::npos) << "names the file: " << why;
    }
}

TEST_F(AssetPackFile, AFlippedByteInAChunkIsFoundWhenThatChunkIsRead) {
    // Every chunk checks its own bytes, so a run reads only what it uses: the damage to the art
    // leaves the navigation meshes usable and the art refused.
    std::string flipped = bytes;
    // "nav" was added last and its "meshes" takes the final 6 bytes. Another 5000 back falls well
    // within the 100000 bytes of "art". The size is unchanged, so open still succeeds.
    flipped[bytes.size() - 6 - 5000] ^= 0x01;
    write(flipped);
    std::string why;
    auto pack = AssetPack::open(path, "1.0+abc", &why);
    ASSERT_TRUE(pack) << why;
    EXPECT_EQ(pack->chunk("nav", &why), "meshes");
    EXPECT_FALSE(pack->chunk("art", &why));
    EXPECT_NE(why.find("chunk \"art\" is damaged"), std::string::npos) << why;
}

TEST(AssetPackHash, EveryBitAndLengthCounts) {
    std::string s(1000, 'a');
    std::uint64_t h = hash_bytes(s.data(), s.size());
    // 31 and 32 sit on either side of a 32-byte boundary and 999 is the last byte. The XOR changes
    // a single bit, turning 'a' (0x61) into 0x21.
    for (std::size_t i : {0u, 7u, 31u, 32u, 500u, 999u}) {
        std::string t = s;
        t[i] ^= 0x40;
        EXPECT_NE(hash_bytes(t.data(), t.size()), h) << i;
    }
    EXPECT_NE(hash_bytes(s.data(), s.size() - 1), h);
    EXPECT_NE(hash_bytes(s.data(), s.size(), 1), h);
}

TEST(NavBakeStore, TheEngineFindsWhatThePackKept) {
    // What the generator's engine stores goes into the pack's chunk; a game's engine finds it there.
    NavBakeStore recorded(true);
    MemoryPreferenceStore prefs;
    Engine maker(prefs);
    maker.nav_bake_cache = &recorded;
    maker.nav_bake_cache->store(42, {1, 2, 3});
    maker.nav_bake_cache->store(7, {9});
    EXPECT_EQ(maker.nav_bake_cache->find(5), nullptr);

    NavBakeStore loaded(false);
    std::string why;
    ASSERT_TRUE(loaded.read(recorded.write(), &why)) << why;
    Engine game(prefs);
    game.nav_bake_cache = &loaded;
    ASSERT_NE(game.nav_bake_cache->find(42), nullptr);
    EXPECT_EQ(*game.nav_bake_cache->find(42), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(*game.nav_bake_cache->find(7), (std::vector<std::uint8_t>{9}));
    game.nav_bake_cache->store(8, {1});
    EXPECT_EQ(game.nav_bake_cache->find(8), nullptr) << "a running game keeps no new bakes";

    // A read that fails must also empty the store: `loaded` held two bakes before this and holds
    // none after.
    std::string cut = recorded.write();
    cut.pop_back();
    EXPECT_FALSE(loaded.read(cut, &why));
    EXPECT_EQ(loaded.size(), 0u);
}

}  // namespace

namespace {

TEST(GamePack, AHeadlessRunWithADamagedPackSaysSoAndPlays) {
    TempFolder dir("headless-pack");
    ASSERT_TRUE(dir.ok());
    // Eight bytes are fewer than a pack needs, so the size is what gets reported.
    engine::write_file_atomic(dir.path() / "cut.pack", "PASTPACK");
    setenv("PASTURINE_ASSET_PACK", (dir.path() / "cut.pack").c_str(), 1);
    setenv("PASTURINE_LOG", "1", 1);
    auto run = testing_support::run_program({"--headless", "--data-dir", "data"}, dir.path());
    unsetenv("PASTURINE_ASSET_PACK");
    unsetenv("PASTURINE_LOG");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("asset pack not used: " + (dir.path() / "cut.pack").string() + ": too short"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("the art is made from code"), std::string::npos) << "a headless run makes no art";
}

}  // namespace
