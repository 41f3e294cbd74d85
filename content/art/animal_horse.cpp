// The horse's art: its model, its face on the shop sign and the picture of its product.
#include "content/art/animal_builders.h"
#include "content/art/model_kit.h"
#include "content/art/paint_kit.h"

#include <algorithm>
#include <cmath>

namespace art::horse {

AnimalModel model() {
    Builder b;
    const Vec4 coat = rgb(168, 98, 52), mane = rgb(62, 40, 30), sock = rgb(240, 232, 220);
    AnimalPart& body = b.part("body", Vec3(0.f, 1.25f, 0.f));
    add_bevel_box(body.mesh, Builder::at(body, Vec3(0.f, 1.3f, 0.f)), Vec3(0.62f, 0.7f, 1.55f), 0.2f, coat);
    AnimalPart& head = b.part("head", Vec3(0.f, 1.5f, 0.62f));
    // The pitch of -50 makes the neck climb forward from the trunk. The mane below uses the same
    // pitch, so it lies along the neck; turn both together.
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 1.8f, 0.85f), Vec3(-50.f, 0.f, 0.f)),
                  Vec3(0.32f, 0.42f, 0.85f), 0.1f, coat);
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 1.92f, 0.78f), Vec3(-50.f, 0.f, 0.f)),
                  Vec3(0.1f, 0.12f, 0.85f), 0.03f, mane);
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 2.02f, 1.28f), Vec3(20.f, 0.f, 0.f)),
                  Vec3(0.3f, 0.3f, 0.72f), 0.08f, coat);
    // The blaze shares the skull's 20 degree pitch and is 0.31 wide against its 0.3, so it wraps
    // the brow instead of sinking into it.
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 2.08f, 1.3f), Vec3(20.f, 0.f, 0.f)),
                  Vec3(0.31f, 0.12f, 0.3f), 0.03f, rgb(250, 246, 236));
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 1.9f, 1.6f), Vec3(20.f, 0.f, 0.f)),
                  Vec3(0.28f, 0.22f, 0.12f), 0.05f, rgb(90, 60, 48));
    for (float s : {-1.f, 1.f})
        add_cylinder(head.mesh, Builder::at(head, Vec3(s * 0.1f, 2.28f, 1.06f), Vec3(-10.f, 0.f, s * 10.f)),
                     0.06f, 0.f, 0.2f, 4, coat);
    // At 0.155 from the middle, the eyes sit on the sides of the skull, whose half width is 0.15.
    eyes(head.mesh, head, Vec3(0.f, 2.16f, 1.2f), 0.155f, 0.04f);
    quad_legs(b, 1.0f, 0.2f, 0.58f, -0.6f, 0.15f, coat, rgb(50, 40, 36), false);
    // Two legs get a pale sock. This has to follow quad_legs, which makes the legs, and the names
    // must match its own, since the index found is used unchecked.
    for (const char* n : {"leg_fl", "leg_br"}) {
        AnimalPart& l = b.model.parts[std::size_t(b.model.part(n))];
        // Here the position is relative to the leg's pivot: -1.0 goes down from the hip height
        // passed to quad_legs to the ground, and 0.25 comes back up. The sock is 0.165 wide to
        // enclose the 0.15 leg.
        add_bevel_box(l.mesh, place(Vec3(0.f, -1.0f + 0.25f, 0.f)), Vec3(0.165f, 0.22f, 0.165f), 0.03f, sock);
    }
    AnimalPart& tail = b.part("tail", Vec3(0.f, 1.52f, -0.78f));
    add_bevel_box(tail.mesh, Builder::at(tail, Vec3(0.f, 1.12f, -0.92f), Vec3(-15.f, 0.f, 0.f)),
                  Vec3(0.16f, 0.85f, 0.14f), 0.05f, mane);
    b.model.height = 2.3f;
    b.model.length = 2.2f;
    b.model.graze_pitch = 62.f;  // a long neck bends further to reach the grass
    return b.model;
}

// A long brown face with a dark mane and a white blaze.
void face(Painter& p, Vec2 c, float s) {
    const FacePen f{p, c, s};
    const Vec4 coat = rgb(150, 90, 50);
    // The ears come before the head, which starts at -0.3 and so covers the inner corners of their
    // bases at -0.2.
    p.polygon({f.at(-0.2f, -0.42f), f.at(-0.1f, -0.2f), f.at(-0.26f, -0.2f)}, Paint::solid(coat));
    p.polygon({f.at(0.2f, -0.42f), f.at(0.1f, -0.2f), f.at(0.26f, -0.2f)}, Paint::solid(coat));
    p.rounded_rect(f.at(-0.17f, -0.3f), f.at(0.17f, 0.36f), s * 0.15f, Paint::solid(coat));
    p.ellipse(f.at(0.f, -0.32f), Vec2(s * 0.12f, s * 0.07f), Paint::solid(rgb(50, 30, 20)));
    p.polygon({f.at(-0.04f, -0.2f), f.at(0.04f, -0.2f), f.at(0.02f, 0.14f), f.at(-0.02f, 0.14f)},
              Paint::solid(rgb(250, 246, 236)));
    // The muzzle reaches 0.28 + 0.1 = 0.38, a little below the head's 0.36, and gives the face its
    // chin.
    p.ellipse(f.at(0.f, 0.28f), Vec2(s * 0.15f, s * 0.1f), Paint::solid(rgb(110, 66, 40)));
    p.circle(f.at(-0.07f, 0.28f), s * 0.025f, Paint::solid(kFaceInk));
    p.circle(f.at(0.07f, 0.28f), s * 0.025f, Paint::solid(kFaceInk));
    f.eyes(0.11f, -0.1f, 0.033f);
}

// A horseshoe; `s` is its size in pixels (about its height).
void product(Painter& p, Vec2 c, float s, int level) {
    Tone t = tone(rgb(170, 176, 186), level);
    Vec2 hc = c + Vec2(0.f, -s * 0.05f);
    float r = s * 0.36f, wdt = s * 0.16f;
    // Works as a signed distance, negative inside the shoe: std::max keeps what two shapes share
    // and std::min joins them. At `hc` itself the ring gives 0.36 - 0.08 = 0.28 (times `s`), so
    // the middle stays empty.
    auto shoe = [=](Vec2 q) {
        // The band is `wdt` thick about radius `r`, so it runs from 0.28 to 0.44 of `s`.
        float ring = std::abs(glm::length(q - hc) - r) - wdt * 0.5f;
        float open = (hc.y + s * 0.18f) - q.y;  // cut away the bottom
        // A box for the shoe's two ends, from 0.17 to 0.43 below `hc`. It begins 0.01 above the
        // cut at 0.18, so the ends meet the arch without a seam.
        float arms =
            std::max(std::abs(q.x - hc.x) - (r + wdt * 0.5f), std::abs(q.y - (hc.y + s * 0.3f)) - s * 0.13f);
        // Keeps the parts of the ring more than 0.28 to either side of the middle, which leaves
        // the gap at the bottom. Straight below `hc` at 0.36 the ring alone gives -0.08, but this
        // term gives 0.28, so nothing is filled.
        float arm_ring = std::max(ring, -std::abs(q.x - hc.x) + r - wdt * 0.5f);
        return std::min(std::max(ring, -open), std::max(arm_ring, arms));
    };
    // The bounds must hold the whole shoe: its top is 0.05 + 0.44 = 0.49 above `c` and its sides
    // reach 0.44, so 0.6 leaves a margin all round.
    p.fill(shoe, c - Vec2(s * 0.6f), c + Vec2(s * 0.6f),
           Paint::linear(t.light, c - Vec2(s * 0.4f), t.shade, c + Vec2(s * 0.4f)));
    for (int i = 0; i < 6; ++i) {
        float a = -2.4f + float(i) * 0.96f;
        p.circle(hc + Vec2(std::cos(a), std::sin(a)) * r, s * 0.025f, Paint::solid(darker(t.shade, 0.3f)));
    }
}

}  // namespace art::horse
