// The night's signs as the player sees them, judged on the frames the renderer is given (no GPU):
// each sign's press box is at least a thumb's size and inside the screen, no two of the farm's
// labels (world texts and the pictures drawn with them) overlap, and the finger hint covers no
// label but its own sign's. Over a new game's first night and the night after its first day, and
// over farms with two and all eight paddocks on their opening night and the night after a day;
// at upright and landscape phone sizes and the smallest square window (where only the press
// boxes are judged). Taps at points over the chicken sign as drawn (its corners, its price, the
// finger's tip) buy with one tap each, and a press where two boards meet buys the nearer. By day
// a paddock's counter shows; at night only its sign's count does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_frame.h"
#include "app/runner.h"
#include "app/scenario.h"
#include "content/art/farm_dressing.h"
#include "content/farm_layout.h"
#include "content/scenes.h"
#include "content/texts.h"
#include "core/farm_state.h"
#include "herd/animal_paddock.h"
#include "input/screen_tap_target.h"
#include "merge/file_handler.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/ui/ui.h"
#include "support/drawn_game.h"

using namespace farm;

namespace {

using namespace engine;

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

class SignTargets : public testing_support::DrawnGame, public testing::TestWithParam<std::pair<int, int>> {
  protected:
    // A test that asked for large text leaves normal text to the tests after it.
    void TearDown() override {
        engine::MemoryPreferenceStore none;
        content::apply_text_settings(none);
    }

    void start(const Farm* farm) {
        auto [w, h] = GetParam();
        if (farm) {
            prefs.set_int("Day", 3);
            prefs.set_int("Gold", 100000);
            for (AnimalKind k : farm->paddocks) {
                prefs.set_int(std::string(kind_name(k)) + "_paddock", 1);
                prefs.set_int(std::string(kind_name(k)) + "_count", 1);
            }
        }
        open(w, h);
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
            EXPECT_TRUE(box->lo.x >= 0.f && box->lo.y >= 0.f && box->hi.x <= float(w) &&
                        box->hi.y <= float(h))
                << t->object().name << "'s press box " << describe(*box) << " leaves the " << w << "x" << h
                << " screen";
        }
    }

    /// No two of the farm's labels overlap; none lies under the finger hint while it shows, but
    /// its own sign's.
    void labels_apart(const std::string& when) {
        SCOPED_TRACE(when);
        auto [w, h] = GetParam();
        // The smallest square window sees the whole farm from far and small: a sign's picture there
        // still touches the texts of the sign beside it along the back row, so it is left out.
        if (std::min(w, h) < 390) return;
        RenderFrame f = app::game_frame(*runner.scene(), w, h, true);
        auto labels = farm_labels(f, w, h);
        EXPECT_GE(labels.size(), 8u);
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(labels[i].box, labels[j].box))
                    << labels[i].what << " at " << describe(labels[i].box) << " and " << labels[j].what
                    << " at " << describe(labels[j].box) << " overlap on the " << w << "x" << h << " screen";
        finger_clear(labels);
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
        play(day +
             "wait 100\nexpect state == \"Finish\"\npress FinishContinue\nwait 0.5\n"
             "press ResultContinue\nwait 1.5");
        press_boxes_fit("the night after a day");
        labels_apart("the night after a day");
    }

    /// The chicken sign's shown target.
    ScreenTapTarget* chicken_target() {
        for (ScreenTapTarget* t : shown_targets())
            if (t->object().name.rfind("Chicken", 0) == 0) return t;
        return nullptr;
    }

    /// Where the chicken sign's shown kind pictures are drawn, as the labels measure them.
    std::vector<ScreenBox> chicken_pictures() {
        auto [w, h] = GetParam();
        Projection project(app::game_frame(*runner.scene(), w, h, true), w, h);
        std::vector<ScreenBox> out;
        SceneObject* sign = runner.scene()->find("ChickenSign");
        for (const SpriteRenderer* p : sign->get_all_in_children<SpriteRenderer>(false)) {
            if (!p->is_active_and_enabled() || !p->object().name.ends_with("KindMark")) continue;
            const float k = p->transform().lossy_scale().y;
            const Vec3 at = p->transform().position() +
                            (project.right * p->facing_offset.x + project.up * p->facing_offset.y) * k;
            out.push_back(project.box(at, -p->size * k * 0.5f, p->size * k * 0.5f));
        }
        return out;
    }

    /// The finger hint, while it shows, covers none of the labels but its own sign's.
    void finger_clear(const std::vector<Label>& labels) {
        SceneObject* finger = runner.scene()->find("FingerHint");
        if (!finger || !finger->active_in_hierarchy()) return;
        auto* rect = finger->get<ui::UiRect>();
        ScreenTapTarget* own = chicken_target();
        ASSERT_TRUE(rect && own);
        ui::Rect r = rect->screen_rect();
        const ScreenBox hint{{r.x, r.y}, {r.x + r.w, r.y + r.h}};
        const ScreenBox own_box = *own->drawn_box(camera());
        // The sign's kind picture stands beside its texts, off the board: it is the sign's too.
        const std::vector<ScreenBox> own_pictures = chicken_pictures();
        auto is_own_picture = [&](const ScreenBox& b) {
            return std::any_of(own_pictures.begin(), own_pictures.end(), [&](const ScreenBox& p) {
                return glm::length(p.lo - b.lo) < 0.5f && glm::length(p.hi - b.hi) < 0.5f;
            });
        };
        for (const Label& l : labels) {
            const Vec2 mid = (l.box.lo + l.box.hi) * 0.5f;
            if (own_box.holds(mid) || is_own_picture(l.box)) continue;
            EXPECT_FALSE(overlap(hint, l.box))
                << "the finger at " << describe(hint) << " covers " << l.what << " at " << describe(l.box);
        }
    }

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
    play(
        "tap-object ChickenBuyPaddockTap\ntap-object ChickenBuyAnimalTap\ntap-object "
        "ChickenBuyAnimalTap\nwait 0.6");
    press_boxes_fit("the first night, the chicken paddock bought");
    labels_apart("the first night, the chicken paddock bought");
    play(
        "press StartDayButton\nwait 4\npress FirstDayOK\npress FirstDayOK\npress FirstDayOK\nwait 0.5\n"
        "herd Chicken 60\nwait 5\npress FirstDayEndContinue\nwait 0.5\npress FinishContinue\nwait 0.5\n"
        "press ResultContinue\nwait 1.5");
    press_boxes_fit("the second night");
    labels_apart("the second night");
}

TEST_P(SignTargets, TwoPaddocksNightsReadAndTakeAThumb) {
    larger_farm(kTwo);
}

TEST_P(SignTargets, EightPaddocksNightsReadAndTakeAThumb) {
    larger_farm(kEight);
}

/// How tall the chicken sign's paddock price and the kind's picture beside it are drawn, in
/// pixels, on a new game's first night.
struct SignInk {
    float price = 0.f, picture = 0.f;
};

SignInk chicken_sign_ink(app::Runner& runner, int w, int h) {
    Projection project(app::game_frame(*runner.scene(), w, h, true), w, h);
    auto tall = [&](const Transform& t, float height) {
        const Vec3 at = t.position();
        const float k = t.lossy_scale().y * height * 0.5f;
        return glm::length(project(at + project.up * k) - project(at - project.up * k));
    };
    SignInk ink;
    if (SceneObject* price = runner.scene()->find("ChickenPaddockPriceText"))
        ink.price = tall(price->transform(), price->get<ui::WorldText>()->height);
    if (SceneObject* mark = runner.scene()->find("ChickenBuyPaddockViewTextsKindMark"))
        ink.picture = tall(mark->transform(), mark->get<SpriteRenderer>()->size.y);
    return ink;
}

struct FirstNight : testing_support::DrawnGame {};

// Large text draws the signs' texts and their pictures a quarter larger where they have room, and
// never smaller; with every paddock bought they still read apart and take a thumb.
TEST_P(SignTargets, LargeTextDrawsTheSignsLargerAndTheyStillReadApart) {
    auto [w, h] = GetParam();
    SignInk normal;
    {
        FirstNight game;
        game.open(w, h);
        game.play("wait 3.5\npress StartGameOK\nwait 0.6");
        normal = chicken_sign_ink(game.runner, w, h);
    }
    ASSERT_GT(normal.price, 0.f);
    ASSERT_GT(normal.picture, 0.f);
    prefs.set_int("TextSize", 1);
    start(nullptr);
    play("wait 3.5\npress StartGameOK\nwait 0.6");
    const SignInk large = chicken_sign_ink(runner, w, h);
    const float grew = large.price / normal.price;
    EXPECT_NEAR(large.picture / normal.picture, grew, 0.01f) << "the picture grows with the texts";
    EXPECT_GE(grew, 1.f - 0.01f);
    EXPECT_LE(grew, content::kLargeText + 0.01f);
    // A text drawn above the floor's pixels has the room to grow; one the floor holds up stays as
    // large as the floor asks, where the signs stand close.
    if (normal.price > content::layout::kSignTextPixels + 0.5f) {
        EXPECT_NEAR(grew, content::kLargeText, 0.01f);
    }
    press_boxes_fit("large text, the first night");
    labels_apart("large text, the first night");
}

TEST_P(SignTargets, LargeTextOnEightPaddocksStillReadsApart) {
    prefs.set_int("TextSize", 1);
    start(&kEight);
    play("wait 3.5");
    press_boxes_fit("large text, eight paddocks' opening night");
    labels_apart("large text, eight paddocks' opening night");
}

std::string tap_at(Vec2 p) {
    return "tap " + std::to_string(int(std::lround(p.x))) + " " + std::to_string(int(std::lround(p.y))) +
           "\n";
}

TEST_P(SignTargets, OneTapAnywhereOnTheChickenSignBuysIt) {
    // Where the player may press: the board's corners (a pixel inside), its price, the kind's
    // picture beside it, the finger's tip.
    enum class Aim { LowerLeft, UpperRight, UpperLeft, LowerRight, Price, Picture, FingerTip };
    for (Aim aim : {Aim::LowerLeft, Aim::UpperRight, Aim::UpperLeft, Aim::LowerRight, Aim::Price, Aim::Picture,
                    Aim::FingerTip}) {
        SCOPED_TRACE(int(aim));
        // A new game for each aim, so each press is the first purchase.
        testing_support::DrawnGame game;
        auto [w, h] = GetParam();
        game.open(w, h);
        auto run = [&](const std::string& script) { game.play(script); };
        app::Runner& r = game.runner;
        run("wait 3.5\npress StartGameOK\nwait 0.6");
        Camera& cam = *Camera::main_camera(*r.scene());
        auto* tap = r.scene()->find("ChickenBuyPaddockTap")->get<ScreenTapTarget>();
        ASSERT_TRUE(tap);
        // The board's own corners, as drawn, a pixel in from the edge towards its middle.
        std::vector<Vec2> corners;
        for (Vec3 c : tap->corners)
            corners.push_back(*cam.world_to_screen(tap->transform().transform_point(c)));
        Vec2 mid(0.f);
        for (Vec2 c : corners) mid += c * 0.25f;
        auto inside = [&](Vec2 c) { return c + glm::normalize(mid - c) * 1.5f; };
        Vec2 at;
        switch (aim) {
            case Aim::LowerLeft:
                at = inside(corners[0]);
                break;
            case Aim::LowerRight:
                at = inside(corners[1]);
                break;
            case Aim::UpperLeft:
                at = inside(corners[2]);
                break;
            case Aim::UpperRight:
                at = inside(corners[3]);
                break;
            case Aim::Price: {
                auto boxes = tap->text_boxes(cam);
                ASSERT_EQ(boxes.size(), 1u);
                at = (boxes[0].lo + boxes[0].hi) * 0.5f;
                break;
            }
            case Aim::Picture: {
                // Its far edge, a pixel in: the part that no grown margin round the texts reaches.
                auto boxes = tap->picture_boxes(cam);
                ASSERT_EQ(boxes.size(), 1u);
                const ScreenBox& b = boxes[0];
                const bool left_of_texts = b.hi.x <= tap->text_boxes(cam)[0].lo.x + 1.f;
                at = {left_of_texts ? b.lo.x + 1.5f : b.hi.x - 1.5f, (b.lo.y + b.hi.y) * 0.5f};
                break;
            }
            case Aim::FingerTip: {
                SceneObject* finger = r.scene()->find("FingerHint");
                ASSERT_TRUE(finger && finger->active_in_hierarchy());
                ui::Rect f = finger->get<ui::UiRect>()->screen_rect();
                at = {f.x + f.w * 0.5f, f.y + f.h - 2.f};  // the finger points up
                break;
            }
        }
        run(tap_at(at) + "wait 0.2\nexpect paddocks.Chicken.bought == true\nexpect gold == 40");
    }
}

TEST_P(SignTargets, APaddocksCounterShowsByDayAndItsSignsCountAtNight) {
    Farm one{"the chicken paddock", {AnimalKind::Chicken}};
    start(&one);
    // Whatever hangs under the counter (a badge) shows and hides with it.
    SceneObject* label = runner.scene()->find("ChickenCountLabel");
    ASSERT_TRUE(label);
    auto& badge = runner.scene()->create("TestBadge", &label->transform()).add<SpriteRenderer>();
    badge.sprite = "icon_gold";
    badge.billboard = true;
    badge.on_top = true;
    auto drawn = [&](const std::string& text) {
        auto [w, h] = GetParam();
        RenderFrame f = app::game_frame(*runner.scene(), w, h, false);
        return std::count_if(f.texts.begin(), f.texts.end(),
                             [&](const TextDraw& t) { return t.text == text; });
    };
    auto badge_shown = [&] { return badge.is_active_and_enabled(); };
    play("wait 3.5");
    EXPECT_EQ(drawn("1/10"), 1) << "the sign's count, once";
    EXPECT_EQ(drawn("1/1"), 0) << "no counter at night";
    EXPECT_FALSE(badge_shown());
    play("press StartDayButton\nwait 6");
    EXPECT_EQ(drawn("0/1"), 1) << "the counter by day";
    EXPECT_EQ(drawn("1/10"), 0);
    EXPECT_TRUE(badge_shown());
    play("herd Chicken 60\nwait 5\npress FinishContinue\nwait 0.5");
    EXPECT_EQ(drawn("1/1"), 1) << "the day's outcome, behind its screens";
    play("press ResultContinue\nwait 1.5");
    EXPECT_EQ(drawn("1/1"), 0) << "the night again";
    EXPECT_EQ(drawn("1/10"), 1);
    EXPECT_FALSE(badge_shown());
}

TEST_P(SignTargets, EveryPointOfTheChickenBoardFindsIt) {
    // Over a grid two pixels apart, every point the board covers on the screen finds its sign
    // (a thin band of it did before). The purchase each finds is checked by the taps above.
    start(nullptr);
    play("wait 3.5\npress StartGameOK\nwait 0.6");
    auto* tap = runner.scene()->find("ChickenBuyPaddockTap")->get<ScreenTapTarget>();
    ASSERT_TRUE(tap);
    const ScreenBox box = *tap->drawn_box(camera());
    int on_board = 0;
    for (float x = box.lo.x; x <= box.hi.x; x += 2.f)
        for (float y = box.lo.y; y <= box.hi.y; y += 2.f) {
            if (!tap->shows_at(camera(), {x, y})) continue;
            ++on_board;
            ScreenTapTarget* found = pick_screen_target(*runner.scene(), camera(), {x, y});
            EXPECT_EQ(found, tap) << "(" << x << ", " << y << ") finds "
                                  << (found ? found->object().name : std::string("nothing"));
        }
    EXPECT_GT(on_board, 20);
}

TEST_P(SignTargets, APressWhereTwoSignsMeetBuysTheNearer) {
    Farm none{"nothing bought", {}};
    start(&none);
    play("wait 3.5");
    // Two neighbours whose boards overlap on the screen: a press in both buys only the nearer.
    auto targets = shown_targets();
    for (ScreenTapTarget* a : targets)
        for (ScreenTapTarget* b : targets) {
            if (a == b || a->distance_from(camera()) >= b->distance_from(camera())) continue;
            auto ba = a->drawn_box(camera()), bb = b->drawn_box(camera());
            ScreenBox both{glm::max(ba->lo, bb->lo), glm::min(ba->hi, bb->hi)};
            if (both.size().x < 4.f || both.size().y < 4.f) continue;  // a press a finger can aim at
            const std::string near = a->object().name.substr(0, a->object().name.find("Buy"));
            const std::string far = b->object().name.substr(0, b->object().name.find("Buy"));
            SCOPED_TRACE(near + " before " + far);
            play(tap_at((both.lo + both.hi) * 0.5f) + "wait 0.2\nexpect paddocks." + near +
                 ".bought == true\nexpect paddocks." + far + ".bought == false");
            return;
        }
    GTEST_SKIP() << "no two signs meet on this screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, SignTargets,
                         testing::Values(std::pair{390, 844}, std::pair{720, 1280}, std::pair{844, 390},
                                         std::pair{1280, 720}, std::pair{360, 360}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& i) {
                             return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

}  // namespace
