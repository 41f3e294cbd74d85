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

/// Paints a gate's open leaf: its pale planks `length` long, the end away from the hinge red.
void put_gate(engine::Bitmap& field, int x, int y, int length, bool red_end = true) {
    const engine::Vec4 plank{0xf3 / 255.f, 0xde / 255.f, 0xba / 255.f, 1.f};
    const engine::Vec4 red{0xba / 255.f, 0x40 / 255.f, 0x2b / 255.f, 1.f};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < length + 3; ++i) field.set(x + i, y + j, i < length || !red_end ? plank : red);
}

/// A field seen with the chicken's counter top left, moved by `shift` as the camera slides: the
/// chicken paddock's gate across from the counter, another paddock's gate nearer but straight
/// below it, a pale thing with no red (a birch's bark) on the way, and chickens out at `chickens`.
engine::Bitmap farm_seen(Vec2 shift, std::initializer_list<Vec2> chickens) {
    engine::Bitmap field(260, 220, {0.35f, 0.55f, 0.25f, 1.f});
    const int dx = static_cast<int>(shift.x), dy = static_cast<int>(shift.y);
    put(field, farm::AnimalKind::Chicken, true, 10 + dx, 10 + dy);
    put_gate(field, 140 + dx, 64 + dy, 14);
    put_gate(field, 40 + dx, 120 + dy, 14);
    put_gate(field, 80 + dx, 45 + dy, 14, false);
    for (Vec2 c : chickens) put(field, farm::AnimalKind::Chicken, false, static_cast<int>(c.x), static_cast<int>(c.y));
    return field;
}

TEST(EyePlayer, FindsTheGateAcrossThePaddockAfreshInEachPicture) {
    app::EyeHerder eye(colour_of(farm::AnimalKind::Chicken));
    for (Vec2 shift : {Vec2(0.f), Vec2(-6.f, 30.f), Vec2(20.f, -4.f)}) {
        SCOPED_TRACE(shift.x);
        const engine::Bitmap field = farm_seen(shift, {{180.f, 170.f}});
        const std::vector<Vec2> taps = eye.look(field);
        ASSERT_EQ(taps.size(), 1u);
        ASSERT_TRUE(eye.way_in());
        // The leaf's planks and red end together, wherever the camera put them.
        EXPECT_NEAR(eye.way_in()->x, 148.5f + shift.x, 3.f);
        EXPECT_NEAR(eye.way_in()->y, 66.5f + shift.y, 3.f);
        // The tap sends the chicken towards the gate: it lands on the chicken's far side.
        const Vec2 feet = app::feet_of(app::find_marks(field, colour_of(farm::AnimalKind::Chicken))[1]);
        EXPECT_LT(glm::dot(taps[0] - feet, *eye.way_in() - feet), 0.f);
    }
    EXPECT_TRUE(eye.look(farm_seen({0.f, 0.f}, {})).empty()) << "no animal seen: nothing to tap";
}

TEST(EyePlayer, TapsBehindTheAnimalHoweverHighOverItsFeetTheMarkFloats) {
    // The nearer the camera, the higher over the animal its mark is seen, while the mark keeps its
    // size: a tap meant for behind the animal must stay behind it wherever its feet really are.
    app::MarkBlob animal;
    animal.centre = {200.f, 200.f};
    animal.size = {float(kSide), float(kSide)};
    for (Vec2 home : {Vec2(200.f, 40.f), Vec2(40.f, 200.f), Vec2(60.f, 60.f)})
        for (float high : {0.5f, 1.f, 1.5f}) {
            SCOPED_TRACE(testing::Message() << home.x << "," << home.y << " feet " << high);
            const Vec2 feet = animal.centre + Vec2(0.f, high * kSide);
            const Vec2 tap = app::tap_behind(animal, home);
            EXPECT_GT(glm::dot(tap - feet, feet - home), 0.f) << "the tap is in front of the animal";
        }
}

}  // namespace
