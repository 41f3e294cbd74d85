// The chicken's art: its model, its face on the shop sign and the picture of its product.
#include "content/art/animal_builders.h"
#include "content/art/model_kit.h"
#include "content/art/paint_kit.h"

namespace art::chicken {

// Positions are heights above the ground with +z forward, and Builder::at ties each one to its
// part's pivot. Pieces put in the same part move together about that pivot.
AnimalModel model() {
    Builder b;
    const Vec4 feathers = rgb(196, 104, 50), light = rgb(232, 160, 90), red = rgb(226, 40, 40),
               yellow = rgb(248, 196, 50);
    AnimalPart& body = b.part("body", Vec3(0.f, 0.26f, 0.f));
    add_ellipsoid(body.mesh, Builder::at(body, Vec3(0.f, 0.28f, 0.f)), Vec3(0.15f, 0.15f, 0.19f), 1,
                  feathers);
    add_ellipsoid(body.mesh, Builder::at(body, Vec3(0.f, 0.26f, 0.1f)), Vec3(0.11f, 0.11f, 0.1f), 1, light);
    // Three tail feathers fanned by pitch: k = 0, 1, 2 gives -30, -5 and 20 degrees at heights
    // 0.42, 0.40 and 0.38.
    for (int k = 0; k < 3; ++k)
        add_bevel_box(body.mesh,
                      Builder::at(body, Vec3(0.f, 0.42f - 0.02f * float(k), -0.18f),
                                  Vec3(-30.f + 25.f * float(k), 0.f, 0.f)),
                      Vec3(0.04f, 0.22f, 0.07f), 0.015f, k == 1 ? rgb(40, 70, 60) : rgb(60, 40, 36));
    AnimalPart& head = b.part("head", Vec3(0.f, 0.36f, 0.12f));
    add_ellipsoid(head.mesh, Builder::at(head, Vec3(0.f, 0.46f, 0.17f)), Vec3(0.085f, 0.09f, 0.085f), 1,
                  feathers);
    // The comb's tops, at 0.56 + 0.04 = 0.60, are the model height set below, so change the two
    // together.
    for (int k = 0; k < 3; ++k)
        add_ellipsoid(head.mesh, Builder::at(head, Vec3(0.f, 0.56f, 0.12f + 0.04f * float(k))),
                      Vec3(0.02f, 0.04f, 0.025f), 0, red);
    add_ellipsoid(head.mesh, Builder::at(head, Vec3(0.f, 0.39f, 0.24f)), Vec3(0.02f, 0.035f, 0.02f), 0, red);
    // The 90 degree pitch lays the upright cone forward, from z 0.24 to 0.31; the end radius of 0
    // makes the point.
    add_cylinder(head.mesh, Builder::at(head, Vec3(0.f, 0.45f, 0.24f), Vec3(90.f, 0.f, 0.f)), 0.03f, 0.f,
                 0.07f, 4, yellow);
    eyes(head.mesh, head, Vec3(0.f, 0.48f, 0.22f), 0.06f, 0.015f);
    // The legs start at 0.15, just inside the body, whose underside is at 0.28 - 0.15 = 0.13, so
    // no gap shows.
    bird_legs(b, 0.15f, 0.05f, 0.f, 0.03f, yellow, 0.09f);
    b.model.height = 0.6f;
    b.model.length = 0.45f;
    b.model.graze_pitch = 65.f;  // a long neck bends further to reach the grass
    return b.model;
}

// A plump brown hen, a red comb and wattle, a yellow beak.
void face(Painter& p, Vec2 c, float s) {
    // Face positions are fractions of `s` from `c`, with y growing downwards.
    const FacePen f{p, c, s};
    const Vec4 feather = rgb(200, 120, 60);
    p.circle(f.at(-0.06f, -0.36f), s * 0.07f, Paint::solid(rgb(230, 40, 40)));
    p.circle(f.at(0.04f, -0.38f), s * 0.08f, Paint::solid(rgb(230, 40, 40)));
    p.circle(f.at(0.13f, -0.34f), s * 0.065f, Paint::solid(rgb(230, 40, 40)));
    p.ellipse(f.at(0.f, 0.06f), Vec2(s * 0.3f, s * 0.36f), Paint::solid(feather));
    p.ellipse(f.at(0.f, 0.24f), Vec2(s * 0.2f, s * 0.14f), Paint::solid(rgb(226, 150, 80)));
    p.polygon({f.at(-0.08f, -0.08f), f.at(0.08f, -0.08f), f.at(0.f, 0.06f)}, Paint::solid(rgb(255, 200, 30)));
    // The wattle goes on after the beak and covers its tip: it starts at 0.1 - 0.06 = 0.04, while
    // the beak ends at 0.06.
    p.ellipse(f.at(0.f, 0.1f), Vec2(s * 0.04f, s * 0.06f), Paint::solid(rgb(230, 40, 40)));
    f.eyes(0.1f, -0.14f, 0.035f);
}

// A brown egg; `s` is its size in pixels (about its height).
void product(Painter& p, Vec2 c, float s, int level) {
    paint_egg(p, c, s, level, false);
}

}  // namespace art::chicken
