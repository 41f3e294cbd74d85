// The screens fit the screen: on a phone held upright (390x844, 720x1280) and on a landscape
// window (1280x720), every interface element the renderer is given for the screen shown lies
// inside the screen, the night's view holds every paddock's sign and the day's view every gate,
// through the first two days' panels. Checked on the frames the renderer would draw (no GPU).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_frame.h"
#include "app/runner.h"
#include "app/scenario.h"
#include "content/farm_layout.h"
#include "content/scenes.h"
#include "merge/file_handler.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"

using namespace farm;

namespace {

using namespace engine;
namespace layout = content::layout;

/// A fresh folder under the test run's temporary folder, removed with everything in it.
struct OwnFolder {
    OwnFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "screen-fit-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~OwnFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

class ScreenFit : public testing::TestWithParam<std::pair<int, int>> {
  protected:
    void SetUp() override {
        auto [w, h] = GetParam();
        // The merge board keeps its file in a folder of this test's own.
        ASSERT_FALSE(folder.path.empty());
        eng.data_folder = folder.path;
        eng.headless = false;  // the scene is dressed as it is drawn
        eng.screen_width = w;
        eng.screen_height = h;
        eng.scenes = &scenes;
        content::register_scenes(scenes);
        scenes.load(content::kGameScene);
    }
    void TearDown() override { FileHandler::Bind({}); }

    /// Plays script lines through the real input path.
    void play(const std::string& script) {
        std::string error;
        auto lines = app::parse_scenario(script, error);
        ASSERT_TRUE(lines) << error;
        ASSERT_EQ(app::play_scenario(runner, *lines, "fit", false), 0) << script;
    }

    /// Every interface element of the frame lies inside the screen. An element wholly off the
    /// screen is parked there (the start-of-day banner between days), not shown.
    void interface_inside(const std::string& what) {
        SCOPED_TRACE(what);
        auto [w, h] = GetParam();
        RenderFrame f = app::game_frame(*runner.scene(), w, h, true);
        int checked = 0;
        for (const UiItem& it : f.ui) {
            if (it.kind == UiItem::Kind::MaskEnd) continue;
            Vec2 lo = it.position, hi = it.position + it.size;
            if (hi.x <= 0.f || hi.y <= 0.f || lo.x >= float(w) || lo.y >= float(h)) continue;
            ++checked;
            const float slack = 0.5f;
            EXPECT_TRUE(lo.x >= -slack && lo.y >= -slack && hi.x <= float(w) + slack && hi.y <= float(h) + slack)
                << (it.text.empty() ? "a picture" : "\"" + it.text + "\"") << " at (" << lo.x << ", " << lo.y
                << ")-(" << hi.x << ", " << hi.y << ") on a " << w << "x" << h << " screen";
        }
        EXPECT_GT(checked, 3);
    }

    /// Where the main camera sees `p`, inside the screen.
    void in_view(Vec3 p, const std::string& what) {
        auto [w, h] = GetParam();
        Camera* cam = Camera::main_camera(*runner.scene());
        ASSERT_TRUE(cam);
        auto s = cam->world_to_screen(p);
        ASSERT_TRUE(s) << what << " is behind the camera";
        EXPECT_TRUE(s->x >= 0.f && s->x <= float(w) && s->y >= 0.f && s->y <= float(h))
            << what << " is seen at (" << s->x << ", " << s->y << ") on a " << w << "x" << h << " screen";
    }

    /// Each paddock's sign, its board's corners at the size it is drawn, inside the view.
    void signs_in_view() {
        for (AnimalKind k : kAllKinds) {
            std::string kind(kind_name(k));
            SceneObject* sign = runner.scene()->find(kind + "Sign");
            ASSERT_TRUE(sign);
            const Transform& t = sign->transform();
            float grown = t.lossy_scale().y;
            for (float x : {-1.f, 1.f})
                for (float y : {layout::kSignBoardHeight - 0.8f, layout::kSignBoardHeight + 0.8f})
                    in_view(t.position() + t.rotation() * Vec3(x * layout::kSignHalfWidth, y, 0.f) * grown,
                            kind + "'s sign");
        }
    }

    /// Each paddock's gate, both leaves from hinge to tip at the ground and at the top.
    void gates_in_view() {
        for (AnimalKind k : kAllKinds) {
            std::string kind(kind_name(k));
            for (const char* side : {"GateLeafLeft", "GateLeafRight"}) {
                SceneObject* leaf = runner.scene()->find(kind + side);
                ASSERT_TRUE(leaf);
                const Transform& t = leaf->transform();
                for (float reach : {0.f, layout::kGateWidth * 0.5f})
                    for (float y : {0.f, layout::kGateLeafHeight})
                        in_view(t.position() + t.rotation() * Vec3(reach, y, 0.f), kind + "'s gate");
            }
        }
    }

    OwnFolder folder;
    MemoryPreferenceStore prefs;
    Engine eng{prefs, 7};
    SceneManager scenes{eng};
    app::Runner runner{eng, scenes};
};

TEST_P(ScreenFit, TheFirstTwoDaysFitTheScreen) {
    // The first night: the welcome over all eight paddocks and their signs.
    play("wait 3.5");
    interface_inside("the welcome");
    signs_in_view();
    play("press StartGameOK\ntap-object ChickenBuyPaddockTap\ntap-object ChickenBuyAnimalTap\n"
         "tap-object ChickenBuyAnimalTap\nwait 0.6");
    interface_inside("the first night");
    signs_in_view();

    // The first day: its panel over every gate.
    play("press StartDayButton\nwait 4");
    interface_inside("the first day's panel");
    gates_in_view();
    play("press FirstDayOK\npress FirstDayOK\npress FirstDayOK\nwait 0.5");
    interface_inside("the first day");
    gates_in_view();
    play("herd Chicken 60\nwait 5");
    interface_inside("the first day's end");
    play("press FirstDayEndContinue\nwait 0.5");
    interface_inside("the finish screen");
    play("press FinishContinue\nwait 0.5");
    interface_inside("the result screen");

    // The second night, seen from the day's place: the merge introduction, the signs, the shop.
    play("press ResultContinue\npress MergeButton");
    signs_in_view();
    interface_inside("the merge introduction");
    play("press MergeIntroOK\npress CloseMergeButton\npress RewardButton\npress RewardButton\n"
         "press ShopButton\nwait 0.5");
    interface_inside("the booster shop");
    play("press BuyFeedButton\npress CloseShopButton\npress StartDayButton\nwait 5");
    interface_inside("the second day's panel");
    gates_in_view();
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenFit,
                         testing::Values(std::pair{390, 844}, std::pair{720, 1280}, std::pair{1280, 720}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& i) {
                             return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

}  // namespace
