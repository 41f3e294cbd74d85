// The sheep's art: its model, its face on the shop sign and the picture of its product.
#include "content/art/animal_builders.h"
#include "content/art/model_kit.h"
#include "content/art/paint_kit.h"

#include <algorithm>
#include <cmath>

namespace art::sheep {

AnimalModel model() {
    Builder b;
    // Inside this function the name face means the dark skin colour, not the function that paints
    // the shop sign.
    const Vec4 wool = rgb(248, 244, 234), face = rgb(48, 42, 44);
    AnimalPart& body = b.part("body", Vec3(0.f, 0.65f, 0.f));
    Vec3 puffs[] = {{0.f, 0.68f, 0.f},     {0.22f, 0.7f, 0.22f},   {-0.22f, 0.7f, 0.22f},
                    {0.22f, 0.7f, -0.22f}, {-0.22f, 0.7f, -0.22f}, {0.f, 0.86f, 0.1f},
                    {0.f, 0.84f, -0.18f},  {0.f, 0.62f, 0.36f},    {0.f, 0.62f, -0.36f},
                    {0.26f, 0.56f, 0.f},   {-0.26f, 0.56f, 0.f}};
    int k = 0;
    for (Vec3 p : puffs) {
        // Turning each puff 37 degrees more than the last keeps their coarse facets from lining
        // up. Every third one, starting with the first, is slightly greyer, so the fleece reads as
        // separate tufts.
        add_ellipsoid(body.mesh, Builder::at(body, p, Vec3(0.f, float(k) * 37.f, 0.f)), Vec3(0.27f), 1,
                      k % 3 ? wool : rgb(238, 232, 220));
        ++k;
    }
    AnimalPart& head = b.part("head", Vec3(0.f, 0.78f, 0.4f));
    add_ellipsoid(head.mesh, Builder::at(head, Vec3(0.f, 0.8f, 0.62f), Vec3(-15.f, 0.f, 0.f)),
                  Vec3(0.16f, 0.19f, 0.25f), 1, face);
    add_ellipsoid(head.mesh, Builder::at(head, Vec3(0.f, 0.98f, 0.52f)), Vec3(0.17f, 0.12f, 0.15f), 1, wool);
    for (float s : {-1.f, 1.f})
        add_bevel_box(head.mesh, Builder::at(head, Vec3(s * 0.2f, 0.88f, 0.55f), Vec3(0.f, 0.f, s * -25.f)),
                      Vec3(0.2f, 0.06f, 0.1f), 0.02f, face);
    // The eyes are built by hand here, since a black pupil alone would be lost on the dark face.
    // The pupil's front reaches z 0.778 and the white's only 0.765, so the pupil shows.
    for (float s : {-1.f, 1.f}) {
        add_ellipsoid(head.mesh, Builder::at(head, Vec3(s * 0.105f, 0.86f, 0.72f)), Vec3(0.045f), 0,
                      rgb(255, 255, 255));
        add_ellipsoid(head.mesh, Builder::at(head, Vec3(s * 0.115f, 0.86f, 0.75f)), Vec3(0.028f), 0, kBlack);
    }
    quad_legs(b, 0.42f, 0.16f, 0.24f, -0.24f, 0.09f, face, kBlack, true);
    AnimalPart& tail = b.part("tail", Vec3(0.f, 0.72f, -0.5f));
    add_ellipsoid(tail.mesh, Builder::at(tail, Vec3(0.f, 0.68f, -0.55f)), Vec3(0.1f, 0.12f, 0.08f), 1, wool);
    b.model.height = 1.05f;
    b.model.length = 1.15f;
    return b.model;
}

// A dark face in a cloud of white wool.
void face(Painter& p, Vec2 c, float s) {
    const FacePen f{p, c, s};
    const Vec4 wool = rgb(248, 246, 238);
    // Nine circles at 0.698 radians, 40 degrees, close one full ring. This grey ring is larger and
    // sits a little lower than the white one painted over it, which leaves a rim about 0.015 of s
    // at the top and 0.034 near the bottom, like shading.
    for (int i = 0; i < 9; ++i) {
        float a = float(i) * 0.698f;
        p.circle(f.at(std::sin(a) * 0.28f, -std::cos(a) * 0.26f - 0.02f), s * 0.14f,
                 Paint::solid(rgb(200, 198, 190)));
    }
    for (int i = 0; i < 9; ++i) {
        float a = float(i) * 0.698f;
        p.circle(f.at(std::sin(a) * 0.27f, -std::cos(a) * 0.25f - 0.03f), s * 0.125f, Paint::solid(wool));
    }
    // The ring of puffs leaves a hole in the middle; this circle fills it before the ears and face
    // go on top.
    p.circle(f.at(0.f, -0.02f), s * 0.26f, Paint::solid(wool));
    p.ellipse(f.at(-0.2f, 0.02f), Vec2(s * 0.09f, s * 0.045f), Paint::solid(rgb(60, 54, 50)));
    p.ellipse(f.at(0.2f, 0.02f), Vec2(s * 0.09f, s * 0.045f), Paint::solid(rgb(60, 54, 50)));
    p.ellipse(f.at(0.f, 0.06f), Vec2(s * 0.13f, s * 0.18f), Paint::solid(rgb(60, 54, 50)));
    p.circle(f.at(-0.06f, 0.f), s * 0.025f, Paint::solid(Vec4(1.f)));
    p.circle(f.at(0.06f, 0.f), s * 0.025f, Paint::solid(Vec4(1.f)));
}

// A ball of wool; `s` is its size in pixels (about its height).
void product(Painter& p, Vec2 c, float s, int level) {
    Tone t = tone(rgb(246, 240, 226), level);
    float r = s * 0.42f;
    p.circle(c, r, Paint::linear(t.light, c - Vec2(r), t.shade, c + Vec2(r)));
    for (int i = 0; i < 4; ++i) {
        Vec2 off(std::sin(float(i) * 1.6f) * r * 0.9f, std::cos(float(i) * 2.3f) * r * 0.9f);
        // A signed distance that is negative inside the shape: a ring of radius r round c + off,
        // 0.024 of s wide, cut by a disc of 0.95 r round the ball's centre. The max of the two
        // keeps the strand within the ball. With s at 100, r is 42, the strand is 2.4 pixels wide
        // and it stops 39.9 pixels from the centre.
        auto arc = [=](Vec2 q) {
            return std::max(std::abs(glm::length(q - c - off) - r * 1.0f) - s * 0.012f,
                            glm::length(q - c) - r * 0.95f);
        };
        p.fill(arc, c - Vec2(r), c + Vec2(r), Paint::solid(t.shade));
    }
    // The loose end starts inside the ball, 0.92 r from its centre, and runs out to about 1.6 r.
    p.line(c + Vec2(r * 0.6f, r * 0.7f), c + Vec2(r * 1.2f, r * 1.05f), s * 0.03f, Paint::solid(t.shade));
}

}  // namespace art::sheep
