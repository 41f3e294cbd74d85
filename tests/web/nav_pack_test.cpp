// The farm's mesh as the desktop build baked it and the asset pack keeps it, loaded by the
// browser's NavWorld: it answers as the desktop's does, within what the two library versions
// allow, and the bake's key is the desktop's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/asset_pack.h"
#include "platform/bytes.h"
#include "platform/nav/nav_world.h"
#include "platform/nav_bake_store.h"
#include "support/nav_farm_answers.h"

using namespace engine;

namespace {

class NavPack : public testing::Test {
  protected:
    nav_answers::Answers native;
    void SetUp() override {
        if (nav_answers::answers_file().empty()) GTEST_SKIP() << "no --answers=FILE from the desktop build";
        ASSERT_TRUE(nav_answers::read(nav_answers::answers_file(), native)) << nav_answers::answers_file();
    }

    /// The farm's mesh, read from the pack the desktop build made.
    std::vector<std::uint8_t> farm_mesh() {
        std::string why;
        auto pack = AssetPack::open(native.pack_path, native.pack_key, &why);
        EXPECT_TRUE(pack) << why;
        if (!pack) return {};
        auto chunk = pack->chunk("nav", &why);
        NavBakeStore bakes(false);
        EXPECT_TRUE(chunk && bakes.read(*chunk, &why)) << why;
        const std::vector<std::uint8_t>* mesh = bakes.find(native.mesh_key);
        EXPECT_TRUE(mesh) << "the pack keeps no mesh under the farm's key";
        return mesh ? *mesh : std::vector<std::uint8_t>{};
    }
};

double flat(const std::vector<double>& a, const std::vector<double>& b, std::size_t x) {
    return std::hypot(a[x] - b[x], a[x + 2] - b[x + 2]);
}

}  // namespace

TEST_F(NavPack, TheBakeKeyIsTheDesktops) {
    EXPECT_EQ(nav_bake_key(nav_answers::field(), {}), native.field_key);
}

TEST_F(NavPack, TheBrowsersBakeMakesTheDesktopsMesh) {
    NavWorld w;
    std::vector<std::uint8_t> saved;
    ASSERT_TRUE(w.bake(nav_answers::field(), {}, &saved));
    EXPECT_EQ(hash_bytes(saved.data(), saved.size()), native.field_mesh);
}

TEST_F(NavPack, TheFarmsKeptMeshLoadsAndSavesBackTheSameBytes) {
    std::vector<std::uint8_t> bytes = farm_mesh();
    ASSERT_FALSE(bytes.empty());
    NavWorld w;
    std::string why;
    ASSERT_TRUE(w.load(bytes, &why)) << why;
    EXPECT_GT(w.bake_stats().polygons, 100);
    std::vector<std::uint8_t> saved;
    ASSERT_TRUE(w.save(saved));
    EXPECT_TRUE(saved == bytes);
}

TEST_F(NavPack, TheFarmsKeptMeshAnswersAsOnTheDesktop) {
    std::vector<std::uint8_t> bytes = farm_mesh();
    ASSERT_FALSE(bytes.empty());
    NavWorld w;
    std::string why;
    ASSERT_TRUE(w.load(bytes, &why)) << why;
    std::vector<nav_answers::Line> mine = nav_answers::ask(w);
    ASSERT_EQ(mine.size(), native.lines.size());
    int paths = 0, walks = 0;
    double worst_walk = 0.0;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const auto& a = mine[i].values;
        const auto& b = native.lines[i].values;
        const std::string& name = mine[i].name;
        ASSERT_EQ(name, native.lines[i].name);
        ASSERT_EQ(a.size(), b.size()) << name;
        if (name.rfind("nearest", 0) == 0) {
            // The same polygons under the same point: the same answer but for rounding.
            EXPECT_EQ(a[0], b[0]) << name;
            for (std::size_t k = 1; k < 4; ++k) EXPECT_NEAR(a[k], b[k], 1e-3) << name;
        }
        else if (name.rfind("path", 0) == 0 || name.rfind("carved", 0) == 0) {
            // Status, length and end agree; the corners may differ where the straightening
            // rounds otherwise, not the way the path takes.
            EXPECT_EQ(a[0], b[0]) << name << " status";
            EXPECT_NEAR(a[1], b[1], 1.0) << name << " corners";
            EXPECT_NEAR(a[2], b[2], std::max(0.02, b[2] * 0.005)) << name << " length";
            EXPECT_LT(flat(a, b, 3), 0.02) << name << " end";
            ++paths;
        }
        else {
            // The crowd's walk: both reach the same places; on the way the steps may differ by
            // the avoidance's sampling.
            EXPECT_EQ(a[3], b[3]) << name << " has a path";
            double off = flat(a, b, 0);
            worst_walk = std::max(worst_walk, off);
            EXPECT_LT(off, 0.5) << name << " position";
            ++walks;
        }
    }
    EXPECT_GT(paths, 50);
    EXPECT_EQ(walks, 30);
    std::printf("[   info   ] %d paths compared; the crowd's walk is at most %.4f m from the desktop's\n", paths,
                worst_walk);
}
