// The kinds' marks as the renderer is given them (no GPU): every animal that is out wears its
// kind's mark over its head, big enough to find on the screen, at the day's view and zoomed out
// and in, and none wears one at home; each bought paddock's counter wears the home mark; each
// shop sign shows its kind's picture at night, clear of its own texts. And the pictures
// themselves: each kind's shape in exactly its colour at the core, the home mark ringed in white.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/game_frame.h"
#include "app/runner.h"
#include "app/scenario.h"
#include "content/art/farm_dressing.h"
#include "content/art/kind_marks.h"
#include "content/art/sprites.h"
#include "content/scenes.h"
#include "herd/player.h"
#include "merge/file_handler.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/font.h"
#include "platform/scene_manager.h"
#include "platform/sprite.h"
#include "platform/ui/ui.h"
#include "support/drawn_game.h"

using namespace farm;

namespace {

using namespace engine;

// --- the pictures -------------------------------------------------------------------------------

Vec4 kind_colour(int kind) {
    const art::KindMark& m = art::kKindMarks[static_cast<std::size_t>(kind)];
    return Vec4(float(m.r) / 255.f, float(m.g) / 255.f, float(m.b) / 255.f, 1.f);
}

bool same_pixel(Vec4 a, Vec4 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec4(0.6f / 255.f)));
}

/// Whether a square `share` of the picture's side somewhere in it is wholly `colour`.
bool has_core(const Bitmap& img, float share, Vec4 colour) {
    const int side = int(std::ceil(float(img.width) * share));
    // The side of the largest square of `colour` ending at each pixel, row by row.
    std::vector<int> above(std::size_t(img.width + 1), 0), here(std::size_t(img.width + 1), 0);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const auto i = std::size_t(x + 1);
            here[i] =
                same_pixel(img.at(x, y), colour) ? 1 + std::min({above[i], above[i - 1], here[i - 1]}) : 0;
            if (here[i] >= side) return true;
        }
        std::swap(above, here);
    }
    return false;
}

TEST(KindMarkPictures, EachKindsShapeIsItsOwnAndItsCoreIsExactlyItsColour) {
    std::vector<Bitmap> shapes;
    for (int k = 0; k < kKindCount; ++k) {
        SCOPED_TRACE(art::mark_sprite(k));
        Bitmap out = art::paint_mark(k, art::kMarkSpriteSize, false);
        Bitmap home = art::paint_mark(k, art::kMarkSpriteSize, true);
        EXPECT_TRUE(has_core(out, art::kMarkCoreShare, kind_colour(k)));
        EXPECT_TRUE(has_core(home, art::kHomeMarkCoreShare, kind_colour(k)));
        // The sign's picture carries the mark too, small in its corner.
        Bitmap sign = art::paint_sign_picture(k, art::kSignPictureSize);
        EXPECT_TRUE(has_core(sign, art::kMarkCoreShare * 0.3f, kind_colour(k)));
        // The animal's mark is edged dark, never white: the eye tells it from the home mark so.
        int white = 0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) white += same_pixel(out.at(x, y), Vec4(1.f));
        EXPECT_EQ(white, 0);
        shapes.push_back(std::move(out));
    }
    // The shapes differ: where one kind's picture is clear, another's is painted.
    for (int a = 0; a < kKindCount; ++a)
        for (int b = a + 1; b < kKindCount; ++b) {
            int differ = 0;
            for (int y = 0; y < shapes[a].height; ++y)
                for (int x = 0; x < shapes[a].width; ++x)
                    differ += (shapes[a].at(x, y).w > 0.5f) != (shapes[b].at(x, y).w > 0.5f);
            EXPECT_GT(differ, art::kMarkSpriteSize * 2)
                << art::mark_sprite(a) << " and " << art::mark_sprite(b);
        }
}

TEST(KindMarkPictures, TheHomeMarkIsRingedInWhite) {
    const int s = art::kMarkSpriteSize;
    for (int k = 0; k < kKindCount; ++k) {
        SCOPED_TRACE(art::home_mark_sprite(k));
        Bitmap home = art::paint_mark(k, s, true);
        // Along every ray from the centre, a white stretch at least the ring's share wide.
        for (int i = 0; i < 72; ++i) {
            float a = float(i) * 6.2831853f / 72.f;
            int run = 0, best = 0;
            for (float r = 0.f; r < float(s) * 0.5f; r += 0.25f) {
                int x = int(float(s) * 0.5f + std::cos(a) * r), y = int(float(s) * 0.5f + std::sin(a) * r);
                run = same_pixel(home.at(x, y), Vec4(1.f)) ? run + 1 : 0;
                best = std::max(best, run);
            }
            EXPECT_GE(float(best) * 0.25f, art::kHomeRingShare * float(s)) << "at " << i * 5 << " degrees";
        }
    }
}

// --- the marks on screen ------------------------------------------------------------------------

/// Where a drawn quad stands on the screen: its centre and its size, pixels.
struct OnScreen {
    Vec2 centre, size;
    Vec2 lo() const { return centre - size * 0.5f; }
    Vec2 hi() const { return centre + size * 0.5f; }
};

bool overlap(const OnScreen& a, const OnScreen& b) {
    return a.lo().x < b.hi().x && b.lo().x < a.hi().x && a.lo().y < b.hi().y && b.lo().y < a.hi().y;
}

class KindMarks : public testing_support::DrawnGame, public testing::TestWithParam<std::pair<int, int>> {
  protected:
    void SetUp() override {
        auto [w, h] = GetParam();
        // A farm past its first days with three kinds at home.
        open(w, h, {{"Day", 3},
                    {"Chicken_paddock", 1},
                    {"Chicken_count", 3},
                    {"Goose_paddock", 1},
                    {"Goose_count", 2},
                    {"Cow_paddock", 1},
                    {"Cow_count", 2}});
    }

    /// The least size of an animal's mark on this screen: 24 px on an upright phone 844 high, in
    /// step with the screen's height elsewhere, never below 20 px.
    float least_mark_pixels() const { return std::max(20.f, 24.f * float(GetParam().second) / 844.f); }

    RenderFrame frame() const {
        auto [w, h] = GetParam();
        return app::game_frame(*runner.scene(), w, h, true);
    }

    std::optional<Vec2> seen(Vec3 p) const {
        const Camera* cam = Camera::main_camera(*runner.scene());
        if (!cam) return std::nullopt;
        return cam->world_to_screen(p);
    }

    /// A billboard's rectangle on the screen, from its centre and its world size.
    std::optional<OnScreen> on_screen(const RenderFrame& f, Vec3 centre, Vec2 size) const {
        Vec3 right = f.camera.rotation * kRight, up = f.camera.rotation * kUp;
        auto c = seen(centre), r = seen(centre + right * size.x * 0.5f),
             u = seen(centre + up * size.y * 0.5f);
        if (!c || !r || !u) return std::nullopt;
        return OnScreen{*c, Vec2(glm::length(*r - *c), glm::length(*u - *c)) * 2.f};
    }

    std::optional<OnScreen> on_screen(const RenderFrame& f, const SpriteDraw& d) const {
        return on_screen(f, d.position, d.size);
    }

    /// A billboard text's rectangle on the screen, laid out as the renderer lays it out.
    std::optional<OnScreen> on_screen(const RenderFrame& f, const TextDraw& t) const {
        const Font* font = art::game_assets().font(t.font);
        if (!font) return std::nullopt;
        float width = font->measure(t.text, t.size);
        Vec3 right = f.camera.rotation * kRight;
        float shift = t.align == HAlign::Left ? 0.5f : t.align == HAlign::Right ? -0.5f : 0.f;
        return on_screen(f, t.position + right * width * shift, Vec2(width, t.size));
    }

    /// Every animal that is out wears its kind's mark just over it, at least the least size
    /// across; none at home does.
    void every_animal_out_is_marked(const std::string& what) {
        SCOPED_TRACE(what);
        auto [w, h] = GetParam();
        RenderFrame f = frame();
        const RenderAssets& assets = art::game_assets();
        std::map<SpriteId, std::vector<OnScreen>> marks;  // by the kind's mark
        for (const SpriteDraw& d : f.sprites)
            if (auto s = on_screen(f, d)) marks[d.sprite].push_back(*s);
        std::map<int, int> out_of_kind;
        int out = 0;
        for (const Player* animal : runner.scene()->find_all<Player>(false)) {
            const int kind = index_of(animal->animalType);
            const SpriteId id = assets.find_sprite(art::mark_sprite(kind));
            ASSERT_NE(id, 0u);
            if (animal->inSide) continue;
            // The mark's own object rides on the animal's head.
            const Transform* head = nullptr;
            for (const Transform* c : animal->transform().children())
                if (c->object().name == "Mark") head = c;
            ASSERT_TRUE(head);
            auto at = seen(head->position());
            if (!at || at->x < 0.f || at->y < 0.f || at->x > float(w) || at->y > float(h)) continue;
            ++out;
            ++out_of_kind[kind];
            // Its mark stands just over its head: the nearest of its kind's marks within a mark.
            const OnScreen* mine = nullptr;
            for (const OnScreen& m : marks[id])
                if (glm::length(m.centre - *at) < m.size.y &&
                    (!mine || glm::length(m.centre - *at) < glm::length(mine->centre - *at)))
                    mine = &m;
            ASSERT_TRUE(mine) << art::mark_sprite(kind) << " out at (" << at->x << ", " << at->y
                              << ") has no mark";
            EXPECT_GE(std::min(mine->size.x, mine->size.y), least_mark_pixels() - 0.5f)
                << art::mark_sprite(kind) << " at (" << at->x << ", " << at->y << ")";
            EXPECT_GT(mine->centre.y, at->y) << "the mark floats over the animal";
        }
        EXPECT_GE(out, 4) << "too few animals out to judge";
        // No mark for an animal at home: as many marks of a kind as its animals out (an animal
        // out just past the screen's edge may still show part of its mark).
        for (int k = 0; k < kKindCount; ++k)
            EXPECT_GE(marks[assets.find_sprite(art::mark_sprite(k))].size(), std::size_t(out_of_kind[k]));
        int marked = 0, out_anywhere = 0;
        for (int k = 0; k < kKindCount; ++k)
            marked += int(marks[assets.find_sprite(art::mark_sprite(k))].size());
        for (const Player* animal : runner.scene()->find_all<Player>(false)) out_anywhere += !animal->inSide;
        EXPECT_EQ(marked, out_anywhere);
    }

    /// How many animals' marks the frame draws.
    int animal_marks_drawn() const {
        RenderFrame f = frame();
        int n = 0;
        for (const SpriteDraw& d : f.sprites)
            for (int k = 0; k < kKindCount; ++k)
                n += d.sprite == art::game_assets().find_sprite(art::mark_sprite(k));
        return n;
    }

};

TEST_P(KindMarks, EveryAnimalOutWearsItsKindsMarkAtAnyZoom) {
    // At night the herd is at home: nobody needs finding.
    play("wait 3.5");
    EXPECT_EQ(animal_marks_drawn(), 0);
    play("press StartDayButton\nwait 7");
    every_animal_out_is_marked("the day's view");
    play("scroll -1\nscroll -1\nscroll -1\nscroll -1\nscroll -1\nscroll -1\nscroll -1\nscroll -1\nwait 0.2");
    every_animal_out_is_marked("zoomed out");
    std::string in;
    for (int i = 0; i < 16; ++i) in += "scroll 1\n";
    play(in + "wait 0.2");
    every_animal_out_is_marked("zoomed in");
}

TEST_P(KindMarks, ABoughtPaddocksCounterWearsItsHomeMarkByDay) {
    play("wait 3.5\npress StartDayButton\nwait 3");
    RenderFrame f = frame();
    const RenderAssets& assets = art::game_assets();
    for (AnimalKind k : kAllKinds) {
        std::string kind(kind_name(k));
        SCOPED_TRACE(kind);
        // It hangs under the counter's object, so whatever hides the counter hides it too.
        SceneObject* mark = runner.scene()->find(kind + "CountLabelMark");
        ASSERT_TRUE(mark);
        ASSERT_TRUE(mark->transform().parent());
        EXPECT_EQ(mark->transform().parent()->object().name, kind + "CountLabel");
        const SpriteId id = assets.find_sprite(art::home_mark_sprite(index_of(k)));
        int drawn = 0;
        for (const SpriteDraw& d : f.sprites)
            if (d.sprite == id) {
                ++drawn;
                EXPECT_TRUE(d.on_top);
                auto s = on_screen(f, d);
                ASSERT_TRUE(s);
                // Its white ring at least 3 px wide on an upright phone.
                if (GetParam() == std::pair{390, 844}) {
                    EXPECT_GE(s->size.y * art::kHomeRingShare, 3.f);
                }
            }
        const bool bought = k == AnimalKind::Chicken || k == AnimalKind::Goose || k == AnimalKind::Cow;
        EXPECT_EQ(drawn, bought ? 1 : 0);
    }
}

TEST_P(KindMarks, EachSignShowsItsKindsPictureAtNightClearOfItsTexts) {
    play("wait 3.5");
    RenderFrame f = frame();
    const RenderAssets& assets = art::game_assets();
    for (AnimalKind k : kAllKinds) {
        std::string kind(kind_name(k));
        SCOPED_TRACE(kind);
        const SpriteId id = assets.find_sprite(art::sign_picture_sprite(index_of(k)));
        ASSERT_NE(id, 0u);
        SceneObject* sign = runner.scene()->find(kind + "Sign");
        ASSERT_TRUE(sign);
        // The sign's picture: a mark of its kind drawn where one of the sign's pieces stands.
        const Vec3 right = f.camera.rotation * kRight, up = f.camera.rotation * kUp;
        std::optional<OnScreen> picture;
        for (const SpriteRenderer* r : sign->get_all_in_children<SpriteRenderer>(false)) {
            if (!r->is_active_and_enabled() || assets.find_sprite(r->sprite) != id) continue;
            const Transform& t = r->transform();
            const Vec3 at =
                t.position() + (right * r->facing_offset.x + up * r->facing_offset.y) * t.lossy_scale().y;
            for (const SpriteDraw& d : f.sprites)
                if (d.sprite == id && glm::length(d.position - at) < 1e-3f) picture = on_screen(f, d);
        }
        ASSERT_TRUE(picture) << "no picture on the sign";
        EXPECT_GE(std::min(picture->size.x, picture->size.y), 20.f);
        for (const ui::WorldText* t : sign->get_all_in_children<ui::WorldText>(false)) {
            if (!t->is_active_and_enabled() || !t->billboard || t->text.empty()) continue;
            // The text's own draw: the nearest of that wording (another sign may read the same).
            const TextDraw* mine = nullptr;
            auto off = [&](const TextDraw& d) { return glm::length(d.position - t->transform().position()); };
            for (const TextDraw& d : f.texts)
                if (d.text == t->text && (!mine || off(d) < off(*mine))) mine = &d;
            ASSERT_TRUE(mine) << "\"" << t->text << "\" is not drawn";
            auto text = on_screen(f, *mine);
            ASSERT_TRUE(text);
            EXPECT_FALSE(overlap(*picture, *text)) << "over \"" << t->text << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, KindMarks,
                         testing::Values(std::pair{390, 844}, std::pair{720, 1280}, std::pair{844, 390},
                                         std::pair{1280, 720}, std::pair{360, 360}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& i) {
                             return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

}  // namespace
