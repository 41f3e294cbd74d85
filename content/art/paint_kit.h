// What the game's pictures are painted with: colour steps, gradients, point lists for round
// outlines, the tones a product takes at each level, and the pen an animal's face is drawn with.
// Used by the sprite painting of content/art/ and by each animal's face and product pictures.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace art {

using engine::Bitmap;
using engine::Paint;
using engine::Painter;
using engine::rgb;
using engine::Vec2;
using engine::Vec4;

/// `a` blended towards `b` by `t` (0 is `a`), alpha included.
Vec4 mix(Vec4 a, Vec4 b, float t);
/// `c` blended towards white (or black) by `t`, keeping its alpha.
Vec4 lighter(Vec4 c, float t);
Vec4 darker(Vec4 c, float t);
/// `c` with its alpha set to `a`.
Vec4 alpha(Vec4 c, float a);

/// A vertical gradient from `top` at y0 to `bottom` at y1.
Paint vgrad(Vec4 top, Vec4 bottom, float y0, float y1);

/// `n` points round an ellipse of radii `r` about `c`, turned by `angle_deg`.
std::vector<Vec2> ellipse_points(Vec2 c, Vec2 r, float angle_deg, int n = 40);
/// The outline of an egg `w` wide and `h` tall about `c`, wider at the bottom.
std::vector<Vec2> egg_points(Vec2 c, float w, float h);

/// A product's three tones: its body, its shadow and its highlight.
struct Tone {
    Vec4 main, shade, light;
};
/// The tones of a product of `natural` colour at `level` 1..4 (the fourth turns it to gold).
Tone tone(Vec4 natural, int level);

/// An egg as a product picture draws it, `s` pixels tall about `c`: the ostrich's `big` and
/// speckled, the chicken's small and brown.
void paint_egg(Painter& p, Vec2 c, float s, int level, bool big);

/// The ink of the animals' faces: eyes, patches and nostrils.
inline const Vec4 kFaceInk = rgb(40, 34, 30);

/// Draws a face in a box of side `s` centred on `c`, in the box's own units (-0.5..0.5 each way).
struct FacePen {
    Painter& p;
    Vec2 c;
    float s;
    /// A point of the box in its own units.
    Vec2 at(float x, float y) const { return c + Vec2(x, y) * s; }
    /// Two eyes `dx` either side of the middle at height `y`, of radius `r`, each with a glint.
    void eyes(float dx, float y, float r) const;
};

}  // namespace art
