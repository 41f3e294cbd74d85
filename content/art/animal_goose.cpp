// The goose's art: its model, its face on the shop sign and the picture of its product.
#include "content/art/animal_builders.h"
#include "content/art/model_kit.h"
#include "content/art/paint_kit.h"

#include <cmath>

namespace art::goose {

AnimalModel model() {
    Builder b;
    const Vec4 white = rgb(250, 250, 246), grey = rgb(214, 216, 220), orange = rgb(246, 140, 40);
    AnimalPart& body = b.part("body", Vec3(0.f, 0.42f, 0.f));
    add_ellipsoid(body.mesh, Builder::at(body, Vec3(0.f, 0.42f, 0.f), Vec3(-10.f, 0.f, 0.f)),
                  Vec3(0.22f, 0.21f, 0.36f), 1, white);
    // The folded wings, one per side: centred at 0.18 and 0.07 thick each way, they reach 0.25,
    // just outside the body's 0.22.
    for (float s : {-1.f, 1.f})
        add_ellipsoid(body.mesh, Builder::at(body, Vec3(s * 0.18f, 0.46f, -0.05f), Vec3(-15.f, 0.f, 0.f)),
                      Vec3(0.07f, 0.13f, 0.27f), 1, grey);
    // A pitch of -120 goes past level, so the tail cone points backwards and a little down.
    add_cylinder(body.mesh, Builder::at(body, Vec3(0.f, 0.46f, -0.3f), Vec3(-120.f, 0.f, 0.f)), 0.12f, 0.f,
                 0.22f, 5, white);
    AnimalPart& head = b.part("head", Vec3(0.f, 0.5f, 0.24f));
    // The neck leans 15 degrees forward from its base, so its top comes out near height 0.87 and z
    // 0.36, inside the skull placed next. Changing the length or the lean means moving the skull,
    // beak and eyes too.
    add_cylinder(head.mesh, Builder::at(head, Vec3(0.f, 0.48f, 0.26f), Vec3(15.f, 0.f, 0.f)), 0.075f, 0.055f,
                 0.4f, 6, white, true);
    add_ellipsoid(head.mesh, Builder::at(head, Vec3(0.f, 0.9f, 0.33f)), Vec3(0.08f, 0.08f, 0.11f), 1, white);
    add_cylinder(head.mesh, Builder::at(head, Vec3(0.f, 0.88f, 0.42f), Vec3(80.f, 0.f, 0.f)), 0.045f, 0.01f,
                 0.14f, 5, orange);
    eyes(head.mesh, head, Vec3(0.f, 0.93f, 0.37f), 0.065f, 0.018f);
    bird_legs(b, 0.24f, 0.08f, 0.02f, 0.05f, orange, 0.14f);
    b.model.height = 1.0f;
    b.model.length = 0.8f;
    b.model.graze_pitch = 80.f;  // a long neck bends further to reach the grass
    return b.model;
}

// A white head on a long neck, an orange beak.
void face(Painter& p, Vec2 c, float s) {
    const FacePen f{p, c, s};
    const Vec4 white = rgb(250, 250, 246), edge = rgb(150, 150, 150);
    // Each outline is the same shape in grey, 0.02 larger, painted before the white. The neck's
    // two shapes share their top and bottom, so it is outlined on its sides alone.
    p.rounded_rect(f.at(-0.12f, -0.05f), f.at(0.12f, 0.5f), s * 0.1f, Paint::solid(edge));
    p.rounded_rect(f.at(-0.1f, -0.05f), f.at(0.1f, 0.5f), s * 0.09f, Paint::solid(white));
    p.ellipse(f.at(0.f, -0.16f), Vec2(s * 0.22f, s * 0.2f), Paint::solid(edge));
    p.ellipse(f.at(0.f, -0.16f), Vec2(s * 0.2f, s * 0.18f), Paint::solid(white));
    p.polygon({f.at(-0.14f, -0.06f), f.at(0.14f, -0.06f), f.at(0.f, 0.2f)}, Paint::solid(rgb(255, 140, 20)));
    f.eyes(0.09f, -0.2f, 0.035f);
}

// A white feather; `s` is its size in pixels (about its height).
void product(Painter& p, Vec2 c, float s, int level) {
    Tone t = tone(rgb(248, 248, 244), level);
    // The vane, the notch and the quill all use the same 30 degree tilt; change it in all three
    // places.
    auto vane = ellipse_points(c, Vec2(s * 0.2f, s * 0.48f), 30.f);
    p.polygon(vane, vgrad(t.light, t.main, c.y - s * 0.5f, c.y + s * 0.5f));
    // The notch is shade painted over the vane, not a hole. Its centre falls on the vane's right
    // edge, so it looks like a split in the feather.
    auto notch = ellipse_points(c + Vec2(s * 0.16f, s * 0.12f), Vec2(s * 0.06f, s * 0.1f), 30.f);
    p.polygon(notch, Paint::solid(t.shade));
    float a = 30.f * 3.14159f / 180.f;
    // With y growing downwards, this unit vector points up and to the right: about (0.5, -0.87).
    Vec2 d(std::sin(a), -std::cos(a));
    // The quill sticks out 0.07 below the vane (0.55 against its half length of 0.48) and stops
    // 0.03 short of the tip.
    p.line(c - d * s * 0.55f, c + d * s * 0.45f, s * 0.05f, Paint::solid(t.shade));
}

}  // namespace art::goose
