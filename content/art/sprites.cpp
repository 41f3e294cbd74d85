/*
 * Paints pictures in code into bitmaps with Painter and packs them into one named sprite sheet.
 * Small helpers draw the parts, the paint functions layer them from back to front, so the order of
 * calls inside each one decides what covers what. register_sprites runs them all at fixed sizes,
 * files each bitmap under its name and builds the sheet last. The name functions and the mark and
 * product painters clamp their kind and level numbers alike, so a looked-up name agrees with what
 * was painted. Shapes are functions of a point that give a value of zero or less inside, which
 * lets them be joined with min, cut with max and grown by subtraction.
 */
#include "content/art/sprites.h"
#include "content/farm_rooms.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "content/art/animal_art.h"
#include "content/art/kind_marks.h"
#include "content/art/paint_kit.h"
#include "core/kinds.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace art {

namespace {

using Shape = Painter::Shape;

// Fills an ellipse in translucent black. The icons call it first, so that the object painted
// afterwards stands on it.
void soft_shadow(Painter& p, Vec2 c, Vec2 r, float a = 0.25f) {
    p.fill(Painter::ellipse_shape(c, r), c - r, c + r, Paint::solid(Vec4(0.f, 0.f, 0.f, a)), 6.f);
}

// --- interface pieces -----------------------------------------------------------------------

Bitmap panel(Vec4 fill, Vec4 edge, int size = 96, float radius = 26.f) {
    // Layers a shadow, the edge colour, the fill and a thin light line, each over the last. At
    // size 96 the edge spans x 2 to 94 and the fill 6 to 90, so 4 pixels of edge stay visible. The
    // corner radius shrinks by the same amount as the inset (26, then 22, then 19) to keep the
    // curves parallel, so `radius` must be more than 7.
    Bitmap img(size, size);
    Painter p(img);
    float s = float(size);
    p.rounded_rect(Vec2(3.f, 5.f), Vec2(s - 3.f, s - 1.f), radius, Paint::solid(Vec4(0.f, 0.f, 0.f, 0.22f)),
                   3.f);
    p.rounded_rect(Vec2(2.f, 1.f), Vec2(s - 2.f, s - 4.f), radius, Paint::solid(edge));
    p.rounded_rect(Vec2(6.f, 5.f), Vec2(s - 6.f, s - 8.f), radius - 4.f,
                   vgrad(lighter(fill, 0.12f), fill, 5.f, s - 8.f));
    p.stroke(Painter::rounded_rect_shape(Vec2(9.f, 8.f), Vec2(s - 9.f, s - 11.f), radius - 7.f), Vec2(9.f),
             Vec2(s - 9.f), 1.5f, Paint::solid(alpha(lighter(fill, 0.5f), 0.6f)));
    return img;
}

// The dark body ends at y 100 and the bright face at y 90, so a 10 pixel lip shows below and the
// button looks raised. The gloss ends at y 34, within the top border that register_sprites gives,
// so it keeps its height when a button is stretched.
Bitmap button(Vec4 base) {
    const int w = 96, h = 104;
    Bitmap img(w, h);
    Painter p(img);
    float r = 30.f;
    p.rounded_rect(Vec2(2.f, 8.f), Vec2(w - 2.f, h - 1.f), r, Paint::solid(Vec4(0.f, 0.f, 0.f, 0.25f)), 3.f);
    p.rounded_rect(Vec2(2.f, 2.f), Vec2(w - 2.f, h - 4.f), r, Paint::solid(darker(base, 0.35f)));
    p.rounded_rect(Vec2(2.f, 2.f), Vec2(w - 2.f, h - 14.f), r,
                   vgrad(lighter(base, 0.25f), base, 2.f, h - 14.f));
    p.rounded_rect(Vec2(10.f, 7.f), Vec2(w - 10.f, 34.f), 14.f, Paint::solid(alpha(Vec4(1.f), 0.28f)));
    return img;
}

// The dark disc sits 3 pixels lower than the face. It spans y 7 to 107 against the face's 6 to
// 102, so its rim vanishes at the top and shows 5 pixels at the bottom. The sprite is registered
// without slice borders, since stretching the middle would spoil the circle.
Bitmap round_button(Vec4 base) {
    const int s = 112;
    Bitmap img(s, s);
    Painter p(img);
    Vec2 c(56.f, 54.f);
    p.fill(Painter::circle_shape(c + Vec2(0.f, 5.f), 50.f), Vec2(0.f), Vec2(float(s)),
           Paint::solid(Vec4(0.f, 0.f, 0.f, 0.25f)), 3.f);
    p.circle(c + Vec2(0.f, 3.f), 50.f, Paint::solid(darker(base, 0.35f)));
    p.circle(c, 48.f, vgrad(lighter(base, 0.3f), base, 6.f, 100.f));
    p.ellipse(c + Vec2(0.f, -24.f), Vec2(30.f, 14.f), Paint::solid(alpha(Vec4(1.f), 0.25f)));
    return img;
}

// --- icons ----------------------------------------------------------------------------------

void coin(Painter& p, Vec2 c, float r, Vec4 gold) {
    // Measures are shares of `r`, so the coin scales as a whole. At `r` = 50 the ring has radius
    // 38 and the star's points reach 24. The star is painted twice, first dark and 2 pixels lower,
    // then light, which makes it look embossed.
    p.circle(c + Vec2(0.f, r * 0.08f), r, Paint::solid(darker(gold, 0.35f)));
    p.circle(c, r, vgrad(lighter(gold, 0.35f), darker(gold, 0.05f), c.y - r, c.y + r));
    p.ring(c, r * 0.76f, r * 0.08f, Paint::solid(darker(gold, 0.22f)));
    p.fill(Painter::star_shape(c + Vec2(0.f, r * 0.04f), r * 0.48f, r * 0.21f, 5), c - Vec2(r), c + Vec2(r),
           Paint::solid(darker(gold, 0.25f)));
    p.fill(Painter::star_shape(c, r * 0.48f, r * 0.21f, 5), c - Vec2(r), c + Vec2(r),
           vgrad(lighter(gold, 0.6f), lighter(gold, 0.15f), c.y - r * 0.5f, c.y + r * 0.5f));
    p.ellipse(c + Vec2(-r * 0.35f, -r * 0.5f), Vec2(r * 0.22f, r * 0.12f),
              Paint::solid(alpha(Vec4(1.f), 0.5f)));
}

// A four-pointed star; the inner radius of 0.22 of `r` makes the points thin enough to read as a
// glint.
void sparkle(Painter& p, Vec2 c, float r, Vec4 col = Vec4(1.f)) {
    p.fill(Painter::star_shape(c, r, r * 0.22f, 4), c - Vec2(r), c + Vec2(r), Paint::solid(col));
}

Bitmap icon_gold() {
    Bitmap img(128, 128);
    Painter p(img);
    soft_shadow(p, Vec2(64.f, 116.f), Vec2(40.f, 8.f));
    coin(p, Vec2(64.f, 62.f), 50.f, rgb(255, 196, 40));
    sparkle(p, Vec2(104.f, 22.f), 12.f);
    return img;
}

Bitmap icon_feed() {
    Bitmap img(128, 128);
    Painter p(img);
    soft_shadow(p, Vec2(64.f, 118.f), Vec2(44.f, 8.f));
    Vec4 sack = rgb(214, 170, 110);
    std::vector<Vec2> body = {{30, 48}, {98, 48}, {108, 92}, {100, 114}, {28, 114}, {20, 92}};
    p.polygon(body, vgrad(lighter(sack, 0.15f), darker(sack, 0.15f), 48.f, 114.f));
    p.rounded_rect(Vec2(34.f, 36.f), Vec2(94.f, 54.f), 8.f, Paint::solid(darker(sack, 0.2f)));
    // Grain spilling out of the open top.
    for (int i = 0; i < 9; ++i) {
        // The nine grains form an arch: 8 * 0.39 is close to pi, so the sine starts at 0, peaks at
        // the fifth grain and returns to about 0. Centres run from (44, 34) up to (64, 24) and
        // down to (84, 34). The outer grains overlap the sack's rim, which starts at y 36, so no
        // gap shows.
        Vec2 c(44.f + float(i) * 5.f, 34.f - 10.f * std::sin(float(i) * 0.39f));
        p.ellipse(c, Vec2(6.f, 4.5f), Paint::solid(i % 2 ? rgb(250, 214, 80) : rgb(236, 190, 60)));
    }
    p.rounded_rect(Vec2(42.f, 70.f), Vec2(86.f, 98.f), 6.f, Paint::solid(rgb(120, 170, 70)));
    // A wheat ear on the label.
    for (int i = 0; i < 4; ++i) {
        // Pairs of grains 4 pixels either side of x 64, at y 92, 86, 80 and 74. The stem is drawn
        // after them along that middle line.
        p.ellipse(Vec2(60.f, 92.f - float(i) * 6.f), Vec2(3.f, 4.5f), Paint::solid(rgb(250, 230, 140)));
        p.ellipse(Vec2(68.f, 92.f - float(i) * 6.f), Vec2(3.f, 4.5f), Paint::solid(rgb(250, 230, 140)));
    }
    p.line(Vec2(64.f, 96.f), Vec2(64.f, 72.f), 2.f, Paint::solid(rgb(250, 230, 140)));
    return img;
}

Bitmap icon_time() {
    Bitmap img(128, 128);
    Painter p(img);
    soft_shadow(p, Vec2(64.f, 118.f), Vec2(40.f, 8.f));
    Vec2 c(64.f, 68.f);
    p.rounded_rect(Vec2(54.f, 8.f), Vec2(74.f, 22.f), 4.f, Paint::solid(rgb(70, 140, 210)));
    p.circle(c, 46.f, Paint::solid(rgb(40, 96, 170)));
    p.circle(c, 40.f, vgrad(Vec4(1.f), rgb(220, 232, 246), 28.f, 108.f));
    for (int i = 0; i < 12; ++i) {
        // 0.5236 is a twelfth of a turn. With y growing downwards, (sin, -cos) starts at the top
        // and runs clockwise: `i` = 3 gives (1, 0), three o'clock. Ticks divisible by three run
        // inwards from radius 32 to 30 at double width, the others outwards to 35.
        float a = float(i) * 0.5236f;
        Vec2 d(std::sin(a), -std::cos(a));
        p.line(c + d * 32.f, c + d * (i % 3 ? 35.f : 30.f), i % 3 ? 2.f : 4.f,
               Paint::solid(rgb(60, 80, 110)));
    }
    p.line(c, c + Vec2(0.f, -26.f), 5.f, Paint::solid(rgb(50, 60, 80)));
    p.line(c, c + Vec2(18.f, 8.f), 5.f, Paint::solid(rgb(220, 70, 60)));
    p.circle(c, 5.f, Paint::solid(rgb(50, 60, 80)));
    // The plus badge: extra seconds.
    Vec2 b(100.f, 96.f);
    // The white disc is 3 pixels larger than the green one, which leaves a ring that parts the
    // badge from the clock's blue rim.
    p.circle(b, 20.f, Paint::solid(rgb(255, 255, 255)));
    p.circle(b, 17.f, Paint::solid(rgb(90, 190, 70)));
    p.rounded_rect(b - Vec2(10.f, 3.f), b + Vec2(10.f, 3.f), 2.f, Paint::solid(Vec4(1.f)));
    p.rounded_rect(b - Vec2(3.f, 10.f), b + Vec2(3.f, 10.f), 2.f, Paint::solid(Vec4(1.f)));
    return img;
}

Bitmap glyph_icon(int which) {
    // White pictograms drawn on buttons: pause, play, gear, close, check, lock, sound, muted,
    // music, cart, star.
    Bitmap img(96, 96);
    // `which` follows the order of the `glyphs` names in register_sprites, so a new case must be
    // added at the same place in both. A number without a case of its own draws the star, which is
    // how the last name, 10, gets its picture.
    Painter p(img);
    Paint w = Paint::solid(Vec4(1.f));
    Vec2 c(48.f, 48.f);
    switch (which) {
        case 0:
            p.rounded_rect(Vec2(26.f, 20.f), Vec2(40.f, 76.f), 5.f, w);
            p.rounded_rect(Vec2(56.f, 20.f), Vec2(70.f, 76.f), 5.f, w);
            break;
        case 1:
            p.polygon({{32, 18}, {76, 48}, {32, 78}}, w);
            break;
        case 2: {
            auto gear = [c](Vec2 q) {
                Vec2 d = q - c;
                float a = std::atan2(d.y, d.x);
                // Eight teeth between radius 24 and 36. Multiplying the cosine by 3 before the
                // clamp flattens tips and gaps: above 1/3 the radius is a full 36, below -1/3 it
                // is 24, and only the flanks lie between. The max on the next line cuts the hole:
                // at distance 5 from the centre the second term is 6, so the point is outside.
                float r = 30.f + 6.f * std::clamp(std::cos(a * 8.f) * 3.f, -1.f, 1.f);
                return std::max(glm::length(d) - r, 11.f - glm::length(d));
            };
            p.fill(gear, Vec2(8.f), Vec2(88.f), w);
            break;
        }
        case 3:
            p.line(Vec2(26.f, 26.f), Vec2(70.f, 70.f), 13.f, w);
            p.line(Vec2(70.f, 26.f), Vec2(26.f, 70.f), 13.f, w);
            break;
        case 4:
            p.line(Vec2(22.f, 50.f), Vec2(40.f, 68.f), 13.f, w);
            p.line(Vec2(40.f, 68.f), Vec2(74.f, 28.f), 13.f, w);
            break;
        case 5:
            // The shackle is a whole rounded outline down to y 56. The body starts at y 42 and
            // covers its lower part in the same white, so only the arch shows. The grey keyhole
            // must come after the body.
            p.stroke(Painter::rounded_rect_shape(Vec2(32.f, 14.f), Vec2(64.f, 56.f), 16.f), Vec2(30.f, 12.f),
                     Vec2(66.f, 58.f), 8.f, w);
            p.rounded_rect(Vec2(22.f, 42.f), Vec2(74.f, 82.f), 8.f, w);
            p.circle(Vec2(48.f, 58.f), 6.f, Paint::solid(rgb(120, 120, 130)));
            break;
        case 6:
        case 7: {
            // The speaker is shared by both sound glyphs; only what stands to its right differs.
            p.polygon({{18, 38}, {34, 38}, {54, 20}, {54, 76}, {34, 58}, {18, 58}}, w);
            if (which == 6) {
                for (float r : {16.f, 28.f}) {
                    auto arc = [r](Vec2 q) {
                        // The first term is a ring 6 pixels thick around (50, 48); the second is
                        // positive left of x 58, so the max keeps only the ring's right-hand part.
                        // The outer arc ends at x 50 + 28 + 3 = 81, inside the box given to fill.
                        return std::max(std::abs(glm::length(q - Vec2(50.f, 48.f)) - r) - 3.f, 58.f - q.x);
                    };
                    p.fill(arc, Vec2(50.f, 10.f), Vec2(90.f, 86.f), w);
                }
            } else {
                p.line(Vec2(62.f, 36.f), Vec2(82.f, 60.f), 7.f, w);
                p.line(Vec2(82.f, 36.f), Vec2(62.f, 60.f), 7.f, w);
            }
            break;
        }
        case 8:
            p.ellipse(Vec2(32.f, 70.f), Vec2(12.f, 9.f), w);
            p.ellipse(Vec2(66.f, 62.f), Vec2(12.f, 9.f), w);
            p.line(Vec2(42.f, 70.f), Vec2(42.f, 22.f), 6.f, w);
            p.line(Vec2(76.f, 62.f), Vec2(76.f, 16.f), 6.f, w);
            p.polygon({{39, 18}, {79, 10}, {79, 26}, {39, 34}}, w);
            break;
        case 9:
            p.polygon({{14, 24}, {26, 24}, {34, 60}, {74, 60}, {82, 32}, {28, 32}}, w);
            p.circle(Vec2(38.f, 72.f), 7.f, w);
            p.circle(Vec2(70.f, 72.f), 7.f, w);
            break;
        default:
            p.fill(Painter::star_shape(c, 38.f, 16.f, 5), Vec2(8.f), Vec2(88.f), w);
            break;
    }
    return img;
}

// --- products -------------------------------------------------------------------------------

// One item of a kind's product; nothing for a number that is no kind.
void draw_product_item(Painter& p, int kind, Vec2 c, float s, int level) {
    // The check matters because the kind indexes kAllKinds. paint_product passes its number on
    // unclamped, so an unknown kind gives a badge with no item on it.
    if (is_kind(kind)) animal_art(kAllKinds[static_cast<std::size_t>(kind)]).product_item(p, c, s, level);
}

// --- kind marks -----------------------------------------------------------------------------

// The outline of a kind's mark, centred on `c` and reaching about `r` from it.
Shape mark_shape(MarkShape shape, Vec2 c, float r) {
    // Takes corners in units of `r` with y growing downwards, so (0, -1) is the top. In these
    // units no shape goes beyond 1 to the side, up or down, which draw_out_mark relies on to stay
    // in its box. Corners may still be farther from the centre than 1.
    auto poly = [&](std::initializer_list<Vec2> unit) {
        std::vector<Vec2> v;
        for (Vec2 u : unit) v.push_back(c + u * r);
        return Painter::polygon_shape(std::move(v));
    };
    // The union of two shapes: a point is inside when it is inside either. Both are captured by
    // value, because the result is returned and outlives the locals here.
    auto either = [](Shape a, Shape b) { return [=](Vec2 p) { return std::min(a(p), b(p)); }; };
    switch (shape) {
        case MarkShape::Circle:
            return Painter::circle_shape(c, r * 0.9f);
        case MarkShape::Square:
            return Painter::rounded_rect_shape(c - Vec2(r * 0.8f), c + Vec2(r * 0.8f), r * 0.12f);
        case MarkShape::Triangle:
            return poly({{0.f, -1.f}, {1.f, 0.78f}, {-1.f, 0.78f}});
        case MarkShape::Diamond:
            return poly({{0.f, -1.f}, {0.82f, 0.f}, {0.f, 1.f}, {-0.82f, 0.f}});
        case MarkShape::Star:
            return Painter::star_shape(c + Vec2(0.f, r * 0.06f), r, r * 0.56f, 5);
        case MarkShape::Hexagon:
            return poly({{0.f, -0.96f},
                         {0.83f, -0.48f},
                         {0.83f, 0.48f},
                         {0.f, 0.96f},
                         {-0.83f, 0.48f},
                         {-0.83f, -0.48f}});
        // Two round lobes over a triangle. At the triangle's top edge, y -0.18, a lobe reaches x
        // 0.906, so the corner at 0.9 stays hidden inside it and the outline has no step.
        case MarkShape::Heart:
            return either(either(Painter::circle_shape(c + Vec2(-0.44f, -0.36f) * r, r * 0.5f),
                                 Painter::circle_shape(c + Vec2(0.44f, -0.36f) * r, r * 0.5f)),
                          poly({{-0.9f, -0.18f}, {0.9f, -0.18f}, {0.f, 0.96f}}));
        // The tip is 1.2 from the belly's centre and the radius is 0.72, a ratio of 0.6, so a
        // touching line is 0.96 long and runs along (0.6, 0.8). From the tip at (0, -1) it ends at
        // (0.576, -0.232), the corner used below. Moving the circle means working out these
        // corners again.
        case MarkShape::Drop:
            // A round belly and the two lines from its tip that touch it.
            return either(Painter::circle_shape(c + Vec2(0.f, 0.2f * r), r * 0.72f),
                          poly({{0.f, -1.f}, {0.576f, -0.232f}, {-0.576f, -0.232f}}));
    }
    return Painter::circle_shape(c, r);
}

// How far from its centre a shape drawn at `r` = 1 reaches at most.
float mark_reach(MarkShape shape) {
    // Measures by sampling: for each whole degree it walks inwards from 2 in steps of 0.005 until
    // it meets the shape. A ray stops at the best reach so far, since a smaller value cannot
    // change the result. The triangle's corner at (1, 0.78) gives about 1.27, the rounded square
    // about 1.08.
    Shape unit = mark_shape(shape, Vec2(0.f), 1.f);
    float reach = 0.f;
    for (int i = 0; i < 360; ++i) {
        Vec2 d(std::cos(float(i) * 0.0174533f), std::sin(float(i) * 0.0174533f));
        for (float t = 2.f; t > reach; t -= 0.005f)
            if (unit(d * t) <= 0.f) {
                reach = t;
                break;
            }
    }
    // The lower limit keeps paint_mark, which divides by this value, from dividing by zero.
    return std::max(reach, 0.1f);
}

Vec4 mark_colour(const KindMark& m) {
    return rgb(m.r, m.g, m.b);
}

// The mark as an animal out in the field wears it, filling the box of side `s` centred on `c`.
// A thin dark edge round the colour: it reads on grass, dirt and dusk alike.
void draw_out_mark(Painter& p, const KindMark& m, Vec2 c, float s) {
    // At `s` = 64 the edge is 3.84 and the shape's radius 32 - 3.84 - 1 = 27.16. Grown by the edge
    // it reaches 31, which leaves one pixel inside the box for smoothing. Below a side of 25 the
    // edge stays at 1.5, so that it does not fade away on small marks.
    const float edge = std::max(1.5f, s * 0.06f);
    Shape shape = mark_shape(m.shape, c, s * 0.5f - edge - 1.f);
    const Vec2 lo = c - Vec2(s * 0.5f), hi = c + Vec2(s * 0.5f);
    // Subtracting `edge` from the distance moves the outline outwards by that much. The dark
    // version goes first, and the coloured one then leaves just the border of it showing.
    p.fill([&](Vec2 q) { return shape(q) - edge; }, lo, hi, Paint::solid(rgb(25, 25, 30)));
    p.fill(shape, lo, hi, Paint::solid(mark_colour(m)));
}

// --- the animals' faces, for the shop signs -------------------------------------------------

// Each kind's face seen from the front, filling a box of side `s` centred on `c`: what a player
// knows the animal by (the goose's orange beak, the pig's snout, the cow's patches, the sheep's
// wool).
void draw_face(Painter& p, int kind, Vec2 c, float s) {
    // Unlike draw_product_item this does not check `kind`, which must already be a valid place in
    // kAllKinds; paint_sign_picture clamps it before the call.
    animal_art(kAllKinds[static_cast<std::size_t>(kind)]).face(p, c, s);
}

}  // namespace

// A number out of range is clamped, so -1 names the first kind's mark. The home and sign names add
// their endings to this one and so share the clamp and the lower case.
std::string mark_sprite(int kind) {
    std::string name(kind_name(kAllKinds[static_cast<std::size_t>(std::clamp(kind, 0, kKindCount - 1))]));
    // The cast is needed because std::tolower is undefined for negative values other than EOF, and
    // a plain char may be negative.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return "mark/" + name;
}

std::string home_mark_sprite(int kind) {
    return mark_sprite(kind) + "/home";
}

std::string sign_picture_sprite(int kind) {
    return mark_sprite(kind) + "/sign";
}

Bitmap paint_sign_picture(int kind, int size) {
    Bitmap img(size, size);
    Painter p(img);
    const float s = float(size);
    const Vec2 c(s * 0.5f);
    // The face on a white disc, the kind's mark tucked at its lower right: the sign's animal and
    // the mark its animals wear in the field.
    p.circle(c, s * 0.49f, Paint::solid(rgb(90, 90, 90)));
    // The white disc is smaller than the grey one by the rim's width: 2.4 pixels at size 96, and
    // never less than 1.
    p.circle(c, s * 0.49f - std::max(1.f, s * 0.025f), Paint::solid(Vec4(1.f)));
    draw_face(p, std::clamp(kind, 0, kKindCount - 1), c - Vec2(s * 0.04f), s * 0.78f);
    // Centred at 0.8 of the side and 0.4 wide, the mark ends exactly at the right and lower
    // borders. It overlaps the face's lower right corner, so it has to be drawn after the face.
    draw_out_mark(p, kKindMarks[static_cast<std::size_t>(std::clamp(kind, 0, kKindCount - 1))],
                  Vec2(s * 0.8f), s * 0.4f);
    return img;
}

Bitmap paint_mark(int kind, int size, bool home) {
    const KindMark& m = kKindMarks[static_cast<std::size_t>(std::clamp(kind, 0, kKindCount - 1))];
    Bitmap img(size, size);
    Painter p(img);
    const float s = float(size);
    const Vec2 c(s * 0.5f);
    if (home) {
        // A white disc with a thin grey rim, the shape set in it with white all round.
        const float rim = std::max(1.f, s * 0.025f);
        p.circle(c, s * 0.49f, Paint::solid(rgb(90, 90, 90)));
        p.circle(c, s * 0.49f - rim, Paint::solid(Vec4(1.f)));
        // The radius left for the shape after the rim, the promised white ring and 2.5 pixels of
        // slack for smoothed edges. At 64 pixels that is 31.36 - 1.6 - 6.4 - 2.5 = 20.86. It turns
        // negative for very small pictures, so `size` has to be at least 9.
        const float inside = s * 0.49f - rim - s * kHomeRingShare - 2.5f;
        // Dividing by the reach puts each shape's farthest point at about `inside`, whatever its
        // outline. A triangle is therefore drawn at a radius near 16.5, a square near 19.3.
        p.fill(mark_shape(m.shape, c, inside / mark_reach(m.shape)), Vec2(0.f), Vec2(s),
               Paint::solid(mark_colour(m)));
        return img;
    }
    draw_out_mark(p, m, c, s);
    return img;
}

std::string product_sprite(int kind, int level) {
    std::string name(kind_name(kAllKinds[static_cast<std::size_t>(std::clamp(kind, 0, kKindCount - 1))]));
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    // Levels are clamped to 1..4 as in paint_product: level 0 gives the name ending in "/1", level
    // 9 the one ending in "/4".
    return "product/" + name + "/" + std::to_string(std::clamp(level, 1, 4));
}

Bitmap paint_product(int kind, int level, int size) {
    Bitmap img(size, size);
    Painter p(img);
    float s = float(size);
    Vec2 c(s * 0.5f, s * 0.5f);
    // The badge behind the product grows richer with the level: wood, bronze, silver, gold.
    const Vec4 rims[] = {rgb(176, 128, 84), rgb(205, 127, 50), rgb(200, 210, 224), rgb(255, 196, 40)};
    const Vec4 fills[] = {rgb(244, 226, 190), rgb(250, 214, 170), rgb(224, 236, 250), rgb(150, 90, 210)};
    // From here `li` runs 0 to 3 and indexes both colour tables, so each needs an entry for every
    // level.
    int li = std::clamp(level, 1, 4) - 1;
    if (li == 3) {
        for (int i = 0; i < 12; ++i) {
            // Twelve rays, turned by half a step. `n` is at right angles to `d`, and each ray
            // widens from 0.1 to 0.2 of the side. At the outer end they are about 0.26 apart, so
            // gaps remain. They are painted before the badge, whose disc of radius 0.43 hides all
            // but their ends.
            float a = float(i) * 0.5236f + 0.26f;
            Vec2 d(std::sin(a), -std::cos(a));
            Vec2 n(-d.y, d.x);
            p.polygon({c + n * s * 0.05f, c + d * s * 0.5f + n * s * 0.1f, c + d * s * 0.5f - n * s * 0.1f,
                       c - n * s * 0.05f},
                      Paint::solid(Vec4(1.f, 0.92f, 0.5f, 0.55f)));
        }
    }
    p.fill(Painter::circle_shape(c + Vec2(0.f, s * 0.03f), s * 0.44f), Vec2(0.f), Vec2(s),
           Paint::solid(Vec4(0.f, 0.f, 0.f, 0.25f)), 4.f);
    p.circle(c, s * 0.43f,
             Paint::linear(lighter(rims[li], 0.4f), c - Vec2(s * 0.4f), darker(rims[li], 0.25f),
                           c + Vec2(s * 0.4f)));
    p.circle(c, s * 0.36f, vgrad(lighter(fills[li], 0.35f), fills[li], c.y - s * 0.36f, c.y + s * 0.36f));
    if (li >= 2) p.ring(c, s * 0.395f, s * 0.012f, Paint::solid(alpha(Vec4(1.f), 0.7f)));

    // Items shrink as their number grows, so that the group fits the disc. At 128 pixels one item
    // is 64, a pair 54 each, three 46 to 50, and the single top-level item 70.
    float item = s * 0.5f;
    if (li == 0) {
        draw_product_item(p, kind, c + Vec2(0.f, s * 0.01f), item, level);
    } else if (li == 1) {
        draw_product_item(p, kind, c + Vec2(-s * 0.1f, -s * 0.04f), item * 0.85f, level);
        draw_product_item(p, kind, c + Vec2(s * 0.1f, s * 0.06f), item * 0.85f, level);
    } else if (li == 2) {
        draw_product_item(p, kind, c + Vec2(-s * 0.13f, s * 0.06f), item * 0.72f, level);
        draw_product_item(p, kind, c + Vec2(s * 0.13f, s * 0.06f), item * 0.72f, level);
        // Drawn last, so the slightly larger upper item stands in front of the two below it.
        draw_product_item(p, kind, c + Vec2(0.f, -s * 0.08f), item * 0.78f, level);
    } else {
        draw_product_item(p, kind, c + Vec2(0.f, s * 0.03f), item * 1.1f, level);
        // A crown of sparkles and a gem set into the badge.
        p.polygon({c + Vec2(-s * 0.06f, s * 0.36f), c + Vec2(0.f, s * 0.3f), c + Vec2(s * 0.06f, s * 0.36f),
                   c + Vec2(0.f, s * 0.44f)},
                  Paint::solid(rgb(80, 200, 255)));
    }
    if (li >= 2) {
        sparkle(p, c + Vec2(s * 0.3f, -s * 0.3f), s * (li == 3 ? 0.1f : 0.07f));
        sparkle(p, c + Vec2(-s * 0.32f, -s * 0.18f), s * 0.05f);
    }
    if (li == 3) sparkle(p, c + Vec2(-s * 0.26f, s * 0.3f), s * 0.06f);
    // Level pips along the bottom of the badge.
    for (int i = 0; i <= li; ++i) {
        // One pip per level, centred as a row. For level 4 at 128 pixels the offsets are -17.3,
        // -5.8, 5.8 and 17.3; level 1 puts its single pip in the middle. They come last, so the
        // middle ones lie over the top level's gem.
        float x = c.x + (float(i) - float(li) * 0.5f) * s * 0.09f;
        p.circle(Vec2(x, s * 0.86f), s * 0.035f, Paint::solid(darker(rims[li], 0.4f)));
        p.circle(Vec2(x, s * 0.855f), s * 0.026f, Paint::solid(lighter(rims[li], 0.5f)));
    }
    return img;
}

engine::SpriteSheet register_sprites(engine::RenderAssets& assets, std::vector<ExtraSprite> extra) {
    engine::SpriteSheet sheet;
    // The Vec4 holds the nine-slice borders. At the sides 34 pixels take in the corner curve,
    // which ends at 2 + 26 = 28 here and at 2 + 30 = 32 for the dark panel. A larger radius needs
    // wider borders, or the curve gets stretched.
    sheet.add("ui/panel", panel(rgb(255, 244, 222), rgb(178, 122, 74)), Vec4(34.f, 36.f, 34.f, 32.f));
    sheet.add("ui/panel_dark",
              panel(Vec4(0.16f, 0.2f, 0.26f, 0.72f), Vec4(0.1f, 0.12f, 0.16f, 0.6f), 96, 30.f),
              Vec4(34.f, 36.f, 34.f, 32.f));
    {
        // Plain white rounded rectangle: panels without artwork of their own, tinted by colour.
        Bitmap r(96, 96);
        Painter p(r);
        p.rounded_rect(Vec2(0.f), Vec2(96.f), 32.f, Paint::solid(Vec4(1.f)));
        // The border equals the corner radius, which leaves a plain 32 pixel middle to stretch.
        sheet.add("ui/rounded", std::move(r), Vec4(32.f));
    }
    sheet.add("ui/button_green", button(rgb(110, 196, 70)), Vec4(34.f, 40.f, 34.f, 34.f));
    sheet.add("ui/button_orange", button(rgb(250, 160, 50)), Vec4(34.f, 40.f, 34.f, 34.f));
    sheet.add("ui/button_blue", button(rgb(70, 160, 230)), Vec4(34.f, 40.f, 34.f, 34.f));
    sheet.add("ui/button_red", button(rgb(230, 80, 70)), Vec4(34.f, 40.f, 34.f, 34.f));
    sheet.add("ui/round_green", round_button(rgb(110, 196, 70)));
    sheet.add("ui/round_blue", round_button(rgb(70, 160, 230)));
    sheet.add("ui/round_orange", round_button(rgb(250, 160, 50)));
    {
        Bitmap track(64, 32);
        Painter p(track);
        p.rounded_rect(Vec2(1.f, 1.f), Vec2(63.f, 31.f), 15.f, Paint::solid(rgb(120, 84, 54)));
        p.rounded_rect(Vec2(4.f, 5.f), Vec2(60.f, 29.f), 12.f, Paint::solid(rgb(90, 60, 40)));
        // Borders of 16 above and below use up all 32 rows, so only the middle columns can stretch
        // and the bar's natural height is 32.
        sheet.add("ui/slider_track", std::move(track), Vec4(16.f, 16.f, 16.f, 16.f));
        Bitmap fill(64, 32);
        Painter q(fill);
        // The same rectangle and radius as the track's dark groove, so the fill covers the groove
        // exactly when both are drawn at the same place and size.
        q.rounded_rect(Vec2(4.f, 5.f), Vec2(60.f, 29.f), 12.f,
                       vgrad(rgb(160, 230, 110), rgb(90, 180, 60), 5.f, 29.f));
        q.rounded_rect(Vec2(10.f, 8.f), Vec2(54.f, 14.f), 3.f, Paint::solid(alpha(Vec4(1.f), 0.35f)));
        sheet.add("ui/slider_fill", std::move(fill), Vec4(16.f, 16.f, 16.f, 16.f));
        Bitmap handle(64, 64);
        Painter h(handle);
        h.fill(Painter::circle_shape(Vec2(32.f, 35.f), 27.f), Vec2(0.f), Vec2(64.f),
               Paint::solid(Vec4(0.f, 0.f, 0.f, 0.3f)), 3.f);
        h.circle(Vec2(32.f, 32.f), 26.f, Paint::solid(rgb(178, 122, 74)));
        h.circle(Vec2(32.f, 31.f), 22.f, vgrad(Vec4(1.f), rgb(240, 226, 200), 9.f, 53.f));
        sheet.add("ui/slider_handle", std::move(handle));
    }
    sheet.add("icon/gold", icon_gold());
    sheet.add("icon/feed_booster", icon_feed());
    sheet.add("icon/time_booster", icon_time());
    const char* glyphs[] = {"pause",    "play",      "settings", "close", "check", "lock",
                            "sound_on", "sound_off", "music",    "shop",  "star"};
    // The count 11 must equal the number of names above, as the loop indexes `glyphs` directly.
    for (int i = 0; i < 11; ++i) sheet.add(std::string("icon/") + glyphs[i], glyph_icon(i));
    // The name and the picture come from the same kind and level, which keeps lookups by
    // product_sprite matched to their pictures.
    for (int k = 0; k < kKindCount; ++k)
        for (int l = 1; l <= 4; ++l) sheet.add(product_sprite(k, l), paint_product(k, l, kProductSpriteSize));
    for (int k = 0; k < kKindCount; ++k) {
        sheet.add(mark_sprite(k), paint_mark(k, kMarkSpriteSize, false));
        sheet.add(home_mark_sprite(k), paint_mark(k, kMarkSpriteSize, true));
        sheet.add(sign_picture_sprite(k), paint_sign_picture(k, kSignPictureSize));
    }
    // `extra` was taken by value, so its images can be moved into the sheet rather than copied.
    // This has to come before build so that they share the texture.
    for (ExtraSprite& e : extra) sheet.add(e.name, std::move(e.image));
    sheet.build(assets, "sprites");
    return sheet;
}

}  // namespace art
