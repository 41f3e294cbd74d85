/*
 * Mixes colours, builds outlines as point lists and paints eggs and eyes with them. An egg picks
 * its tones by level, fills its outline with a gradient from light to shade, then lays speckles
 * and a highlight on top, so the order of the calls matters. Picture heights grow downwards.
 */
#include "content/art/paint_kit.h"

#include <cmath>

namespace art {

// `t` is not clamped: values outside 0..1 run past `a` or `b`.
Vec4 mix(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * t;
}
Vec4 lighter(Vec4 c, float t) {
    // White takes the alpha of `c`, so the blend leaves alpha unchanged.
    return mix(c, Vec4(1.f, 1.f, 1.f, c.w), t);
}
Vec4 darker(Vec4 c, float t) {
    return mix(c, Vec4(0.f, 0.f, 0.f, c.w), t);
}
Vec4 alpha(Vec4 c, float a) {
    return Vec4(c.x, c.y, c.z, a);
}

// A vertical gradient from `top` to `bottom` over the box.
Paint vgrad(Vec4 top, Vec4 bottom, float y0, float y1) {
    return Paint::linear(top, Vec2(0.f, y0), bottom, Vec2(0.f, y1));
}

std::vector<Vec2> ellipse_points(Vec2 c, Vec2 r, float angle_deg, int n) {
    std::vector<Vec2> v;
    float a = angle_deg * 3.14159265f / 180.f, ca = std::cos(a), sa = std::sin(a);
    for (int i = 0; i < n; ++i) {
        float t = 6.2831853f * float(i) / float(n);
        Vec2 p(std::cos(t) * r.x, std::sin(t) * r.y);
        // Each point is scaled by the radii first and turned afterwards, so the radii follow the
        // ellipse's own axes.
        v.push_back(c + Vec2(p.x * ca - p.y * sa, p.x * sa + p.y * ca));
    }
    return v;
}

// An egg: wider at the bottom.
std::vector<Vec2> egg_points(Vec2 c, float w, float h) {
    std::vector<Vec2> v;
    for (int i = 0; i < 48; ++i) {
        float t = 6.2831853f * float(i) / 48.f;
        float y = -std::cos(t);
        // `y` runs from -1 at the top to 1 at the bottom, so the factor widens from 0.82 to 1.18.
        float x = std::sin(t) * (1.f + 0.18f * y);
        v.push_back(c + Vec2(x * w * 0.5f, y * h * 0.5f));
    }
    return v;
}

// The fourth level turns the product itself to gold.
Tone tone(Vec4 natural, int level) {
    // Gold ignores `natural`; levels below 4 all share the same tones.
    if (level >= 4) return {rgb(255, 200, 50), rgb(214, 140, 20), rgb(255, 246, 180)};
    return {natural, darker(natural, 0.28f), lighter(natural, 0.55f)};
}

void paint_egg(Painter& p, Vec2 c, float s, int level, bool big) {
    Tone t = tone(big ? rgb(246, 236, 210) : rgb(222, 160, 104), level);
    float w = s * (big ? 0.78f : 0.62f), h = s * (big ? 0.98f : 0.82f);
    p.polygon(egg_points(c, w, h),
              Paint::linear(t.light, c + Vec2(-w * 0.3f, -h * 0.4f), t.shade, c + Vec2(w * 0.4f, h * 0.5f)));
    // The speckles come from fixed sines, so every big egg has the same pattern.
    if (big)
        for (int i = 0; i < 7; ++i)
            p.circle(c + Vec2(std::sin(float(i) * 2.1f) * w * 0.28f, std::cos(float(i) * 1.7f) * h * 0.3f),
                     s * 0.025f, Paint::solid(t.shade));
    p.ellipse(c + Vec2(-w * 0.18f, -h * 0.22f), Vec2(w * 0.1f, h * 0.14f),
              Paint::solid(alpha(Vec4(1.f), 0.6f)));
}

void FacePen::eyes(float dx, float y, float r) const {
    p.circle(at(-dx, y), s * r, Paint::solid(kFaceInk));
    p.circle(at(dx, y), s * r, Paint::solid(kFaceInk));
    p.circle(at(-dx + r * 0.4f, y - r * 0.4f), s * r * 0.35f, Paint::solid(Vec4(1.f)));
    p.circle(at(dx + r * 0.4f, y - r * 0.4f), s * r * 0.35f, Paint::solid(Vec4(1.f)));
}

}  // namespace art
