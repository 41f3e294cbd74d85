// What the picture-only player makes of a picture: the marks of a kind on a field, the one set on
// a white disc taken for home and the others for animals that are out, a mark of another kind not
// seen at all, and taps put behind each animal on the side away from home.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/eye_player.h"
#include "content/art/kind_marks.h"
#include "content/art/sprites.h"
#include "platform/render/image.h"

namespace {

using engine::Vec2;

app::MarkColour colour_of(farm::AnimalKind kind) {
    const art::KindMark& m = art::kind_mark(kind);
    return {m.r, m.g, m.b};
}

constexpr int kSide = 24;

engine::Bitmap grass() { return engine::Bitmap(200, 160, {0.35f, 0.55f, 0.25f, 1.f}); }

/// Paints a kind's mark (or its home mark) with its top left corner at (x, y).
void put(engine::Bitmap& field, farm::AnimalKind kind, bool home, int x, int y) {
    engine::Bitmap mark = art::paint_mark(farm::index_of(kind), kSide, home);
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            engine::Vec4 c = mark.at(i, j);
            if (c.w > 0.5f) field.set(x + i, y + j, {c.x, c.y, c.z, 1.f});
        }
}

TEST(EyePlayer, TellsTheHomeMarkFromTheAnimalsAndAimsBehindThem) {
    // A grass field with the chicken's home mark top left, two chickens out and a pig out.
    engine::Bitmap field = grass();
    const int side = kSide;
    auto put = [&](farm::AnimalKind kind, bool home, int x, int y) { ::put(field, kind, home, x, y); };
    put(farm::AnimalKind::Chicken, true, 10, 10);
    put(farm::AnimalKind::Chicken, false, 120, 30);
    put(farm::AnimalKind::Chicken, false, 60, 110);
    put(farm::AnimalKind::Pig, false, 150, 120);

    std::vector<app::MarkBlob> marks = app::find_marks(field, colour_of(farm::AnimalKind::Chicken));
    ASSERT_EQ(marks.size(), 3u) << "the pig's mark is not a chicken's";
    auto home = std::find_if(marks.begin(), marks.end(), [](const app::MarkBlob& m) { return m.home; });
    ASSERT_NE(home, marks.end());
    EXPECT_NEAR(home->centre.x, 22.f, 3.f);
    EXPECT_NEAR(home->centre.y, 22.f, 3.f);
    EXPECT_EQ(std::count_if(marks.begin(), marks.end(), [](const app::MarkBlob& m) { return m.home; }), 1);

    for (const app::MarkBlob& m : marks) {
        if (m.home) continue;
        SCOPED_TRACE(m.centre.x);
        const Vec2 tap = app::tap_behind(m, &*home);
        // Behind the animal, seen from home: further from home than the animal, and not far off.
        EXPECT_GT(glm::distance(tap, home->centre), glm::distance(m.centre, home->centre));
        EXPECT_LT(glm::distance(tap, m.centre), 2.f * side);
    }
}

TEST(EyePlayer, RemembersWhereAnAnimalWentInAndNotWhereTwoMarksMet) {
    using farm::AnimalKind;
    app::EyeHerder eye(colour_of(AnimalKind::Chicken));
    auto picture = [](std::initializer_list<std::pair<int, int>> chickens) {
        engine::Bitmap field = grass();
        put(field, AnimalKind::Chicken, true, 10, 10);
        for (auto [x, y] : chickens) put(field, AnimalKind::Chicken, false, x, y);
        return field;
    };
    EXPECT_EQ(eye.look(picture({{60, 100}, {150, 40}})).size(), 2u);
    // One walks onto the other: the marks meet, nothing went in.
    EXPECT_FALSE(eye.look(picture({{60, 100}, {70, 104}})).empty());
    EXPECT_FALSE(eye.way_in()) << "marks that ran into one another are not an animal gone in";
    // Apart again, then one is gone from where it stood.
    eye.look(picture({{60, 100}, {150, 40}}));
    EXPECT_EQ(eye.look(picture({{60, 100}})).size(), 1u);
    ASSERT_TRUE(eye.way_in());
    EXPECT_NEAR(eye.way_in()->x, 162.f, 4.f);
    EXPECT_TRUE(eye.look(picture({})).empty()) << "no animal seen: nothing to tap";
}

}  // namespace
