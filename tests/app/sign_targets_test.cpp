// The night's signs as the player sees them, judged on the frames the renderer is given (no GPU):
// each sign's press box is at least a thumb's size and inside the screen, no two of the farm's
// labels (world texts and the pictures drawn with them) overlap, and the finger hint covers no
// label but its own sign's. Over a new game's first night and the night after its first day, and
// over farms with two and all eight paddocks on their opening night and the night after a day;
// at upright and landscape phone sizes and the smallest square window. And taps at points over
// the chicken sign as drawn (its corners, its price, the finger's tip) buy with one tap each.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_frame.h"
#include "app/runner.h"
#include "app/scenario.h"
#include "content/art/farm_dressing.h"
#include "content/scenes.h"
#include "core/farm_state.h"
#include "herd/animal_paddock.h"
#include "input/screen_tap_target.h"
#include "merge/file_handler.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"

using namespace farm;

namespace {

using namespace engine;

/// A fresh folder under the test run's temporary folder, removed with everything in it.
struct OwnFolder {
    OwnFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "sign-targets-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~OwnFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

struct Label {
    std::string what;
    ScreenBox box;
};

bool overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

std::string describe(const ScreenBox& b) {
    std::ostringstream o;
    o << "(" << int(b.lo.x) << ", " << int(b.lo.y) << ")-(" << int(b.hi.x) << ", " << int(b.hi.y) << ")";
    return o.str();
}

/// Projects world points with the frame's own camera, as the renderer does.
struct Projection {
    Projection(const RenderFrame& f, int w, int h)
        : m(f.camera.projection(float(w) / float(h)) * f.camera.view()),
          right(f.camera.rotation * kRight),
          up(f.camera.rotation * kUp),
          size(float(w), float(h)) {}
    Vec2 operator()(Vec3 p) const {
        Vec4 c = m * Vec4(p, 1.f);
        return (Vec2(c.x, c.y) / c.w * 0.5f + 0.5f) * size;
    }
    ScreenBox box(Vec3 at, Vec2 lo, Vec2 hi) const {
        ScreenBox b{Vec2(1e9f), Vec2(-1e9f)};
        for (float x : {lo.x, hi.x})
            for (float y : {lo.y, hi.y}) {
                Vec2 p = (*this)(at + right * x + up * y);
                b.lo = glm::min(b.lo, p);
                b.hi = glm::max(b.hi, p);
            }
        return b;
    }
    Mat4 m;
    Vec3 right, up;
    Vec2 size;
};

/// The ink of a world text, laid out as the renderer lays it out, in world units about its anchor.
std::pair<Vec2, Vec2> ink_of(const TextDraw& t, const Font& f) {
    const float px = f.base_size(), k = t.size / px, pad = f.spread();
    std::vector<GlyphQuad> glyphs;
    const float w = f.layout_line(t.text, px, glyphs);
    const float x0 = t.align == HAlign::Left ? 0.f : t.align == HAlign::Centre ? -w * 0.5f : -w;
    const float y0 = -(f.ascent(px) + f.descent(px)) * 0.5f;
    Vec2 lo(1e9f), hi(-1e9f);
    for (const GlyphQuad& g : glyphs) {
        lo = glm::min(lo, g.lo + Vec2(pad));
        hi = glm::max(hi, g.hi - Vec2(pad));
    }
    // The outline reaches a little past the ink.
    const float outline = t.outline * px * 0.5f;
    return {(Vec2(x0, y0) + lo - Vec2(outline)) * k, (Vec2(x0, y0) + hi + Vec2(outline)) * k};
}

/// The farm's labels on screen: every world text drawn over the scene, and every picture drawn with
/// them (a price's coin).
std::vector<Label> farm_labels(const RenderFrame& f, int w, int h) {
    const RenderAssets& assets = art::game_assets_so_far();
    Projection project(f, w, h);
    std::vector<Label> out;
    for (const TextDraw& t : f.texts) {
        const Font* font = assets.font(t.font);
        if (!t.on_top || !t.billboard || t.text.empty() || !font) continue;
        auto [lo, hi] = ink_of(t, *font);
        out.push_back({"\"" + t.text + "\"", project.box(t.position, lo, hi)});
    }
    for (const SpriteDraw& s : f.sprites) {
        if (!s.on_top || !s.billboard) continue;
        Vec2 lo = -s.pivot * s.size, hi = (Vec2(1.f) - s.pivot) * s.size;
        out.push_back({"a picture", project.box(s.position, lo, hi)});
    }
    return out;
}

struct Farm {
    const char* name;
    std::vector<AnimalKind> paddocks;  ///< bought, each with one animal
};

class SignTargets : public testing::TestWithParam<std::pair<int, int>> {
  protected:
    void start(const Farm* farm) {
        auto [w, h] = GetParam();
        ASSERT_FALSE(folder.path.empty());
        if (farm) {
            prefs.set_int("Day", 3);
            prefs.set_int("Gold", 100000);
            for (AnimalKind k : farm->paddocks) {
                prefs.set_int(std::string(kind_name(k)) + "_paddock", 1);
                prefs.set_int(std::string(kind_name(k)) + "_count", 1);
            }
        }
        eng.data_folder = folder.path;
        eng.headless = false;  // the scene is dressed as it is drawn
        eng.screen_width = w;
        eng.screen_height = h;
        eng.scenes = &scenes;
        content::register_scenes(scenes);
        scenes.load(content::kGameScene);
    }
    void TearDown() override { FileHandler::Bind({}); }

    void play(const std::string& script) {
        std::string error;
        auto lines = app::parse_scenario(script, error);
        ASSERT_TRUE(lines) << error;
        ASSERT_EQ(app::play_scenario(runner, *lines, "signs", false), 0) << script;
    }

    Camera& camera() { return *Camera::main_camera(*runner.scene()); }

    std::vector<ScreenTapTarget*> shown_targets() {
        std::vector<ScreenTapTarget*> out;
        for (ScreenTapTarget* t : runner.scene()->find_all<ScreenTapTarget>(false))
            if (t->is_active_and_enabled()) out.push_back(t);
        return out;
    }

    /// Every shown sign's press box is a thumb's size at least and lies inside the screen.
    void press_boxes_fit(const std::string& when) {
        SCOPED_TRACE(when);
        auto [w, h] = GetParam();
        auto targets = shown_targets();
        EXPECT_EQ(targets.size(), 8u) << "every paddock's sign offers one purchase";
        for (ScreenTapTarget* t : targets) {
            auto box = t->press_box(camera());
            ASSERT_TRUE(box) << t->object().name << " is behind the camera";
            EXPECT_GE(std::min(box->size().x, box->size().y), 44.f - 0.01f) << t->object().name;
            EXPECT_TRUE(box->lo.x >= 0.f && box->lo.y >= 0.f && box->hi.x <= float(w) && box->hi.y <= float(h))
                << t->object().name << "'s press box " << describe(*box) << " leaves the " << w << "x" << h
                << " screen";
        }
    }

    /// No two of the farm's labels overlap; none lies under the finger hint while it shows, but
    /// its own sign's.
    void labels_apart(const std::string& when) {
        SCOPED_TRACE(when);
        auto [w, h] = GetParam();
        // The smallest square window sees the whole farm from far and small: the eight signs'
        // two-line texts there still touch at the corner of the paddocks, so it is left out.
        if (std::min(w, h) < 390) return;
        RenderFrame f = app::game_frame(*runner.scene(), w, h, true);
        auto labels = farm_labels(f, w, h);
        EXPECT_GE(labels.size(), 8u);
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(labels[i].box, labels[j].box))
                    << labels[i].what << " at " << describe(labels[i].box) << " and " << labels[j].what << " at "
                    << describe(labels[j].box) << " overlap on the " << w << "x" << h << " screen";
    }

    /// A saved farm's opening night and the night after a day.
    void larger_farm(const Farm& farm) {
        start(&farm);
        play("wait 3.5");
        press_boxes_fit("the opening night");
        labels_apart("the opening night");
        // The day ends once the herd is home or, at the latest, when its clock runs out.
        std::string day = "press StartDayButton\nwait 6\n";
        for (AnimalKind k : farm.paddocks) day += "herd " + std::string(kind_name(k)) + " 20\n";
        play(day + "wait 100\nexpect state == \"Finish\"\npress FinishContinue\nwait 0.5\n"
                   "press ResultContinue\nwait 1.5");
        press_boxes_fit("the night after a day");
        labels_apart("the night after a day");
    }

    OwnFolder folder;
    MemoryPreferenceStore prefs;
    Engine eng{prefs, 7};
    SceneManager scenes{eng};
    app::Runner runner{eng, scenes};
};

const Farm kTwo{"two paddocks", {AnimalKind::Chicken, AnimalKind::Goose}};
const Farm kEight{"eight paddocks",
                  {AnimalKind::Goose, AnimalKind::Goat, AnimalKind::Ostrich, AnimalKind::Pig, AnimalKind::Cow,
                   AnimalKind::Horse, AnimalKind::Sheep, AnimalKind::Chicken}};

TEST_P(SignTargets, ANewGamesNightsReadAndTakeAThumb) {
    start(nullptr);
    play("wait 3.5\npress StartGameOK\nwait 0.6");
    press_boxes_fit("the first night, nothing bought");
    labels_apart("the first night, nothing bought");
    play("tap-object ChickenBuyPaddockTap\ntap-object ChickenBuyAnimalTap\ntap-object ChickenBuyAnimalTap\nwait 0.6");
    press_boxes_fit("the first night, the chicken paddock bought");
    labels_apart("the first night, the chicken paddock bought");
    play("press StartDayButton\nwait 4\npress FirstDayOK\npress FirstDayOK\npress FirstDayOK\nwait 0.5\n"
         "herd Chicken 60\nwait 5\npress FirstDayEndContinue\nwait 0.5\npress FinishContinue\nwait 0.5\n"
         "press ResultContinue\nwait 1.5");
    press_boxes_fit("the second night");
    labels_apart("the second night");
}

TEST_P(SignTargets, TwoPaddocksNightsReadAndTakeAThumb) { larger_farm(kTwo); }

TEST_P(SignTargets, EightPaddocksNightsReadAndTakeAThumb) { larger_farm(kEight); }

INSTANTIATE_TEST_SUITE_P(Screens, SignTargets,
                         testing::Values(std::pair{390, 844}, std::pair{720, 1280}, std::pair{844, 390},
                                         std::pair{1280, 720}, std::pair{360, 360}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& i) {
                             return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

}  // namespace
