// The goat's art: its model, its face on the shop sign and the picture of its product.
#include "content/art/animal_builders.h"
#include "content/art/model_kit.h"
#include "content/art/paint_kit.h"

#include <vector>

namespace art::goat {

// The neck, skull, beard, horns and ears all go into the head part, so they swing as one about the
// pivot at the neck's base.
AnimalModel model() {
    Builder b;
    const Vec4 coat = rgb(196, 170, 136), light = rgb(236, 224, 204), horn = rgb(110, 100, 92);
    AnimalPart& body = b.part("body", Vec3(0.f, 0.78f, 0.f));
    add_bevel_box(body.mesh, Builder::at(body, Vec3(0.f, 0.8f, 0.f)), Vec3(0.42f, 0.46f, 0.95f), 0.14f, coat);
    // The dark stripe is centred at 1.04 and 0.04 thick, so it shows 0.03 above the trunk's top at
    // 0.8 + 0.23 = 1.03.
    add_bevel_box(body.mesh, Builder::at(body, Vec3(0.f, 1.04f, 0.f)), Vec3(0.1f, 0.04f, 0.9f), 0.01f,
                  rgb(110, 84, 62));
    AnimalPart& head = b.part("head", Vec3(0.f, 0.92f, 0.4f));
    // A negative pitch lifts the front end of a box, so the neck climbs forward; the skull's +25
    // below tips the nose down.
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 1.08f, 0.5f), Vec3(-40.f, 0.f, 0.f)),
                  Vec3(0.2f, 0.22f, 0.42f), 0.06f, coat);
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 1.28f, 0.72f), Vec3(25.f, 0.f, 0.f)),
                  Vec3(0.22f, 0.24f, 0.36f), 0.06f, light);
    // The 180 degree pitch turns the cone upside down: the beard hangs from 1.14 to a point at
    // 0.94.
    add_cylinder(head.mesh, Builder::at(head, Vec3(0.f, 1.14f, 0.86f), Vec3(180.f, 0.f, 0.f)), 0.05f, 0.f,
                 0.2f, 4, rgb(150, 128, 106));
    for (float s : {-1.f, 1.f}) {
        // The pitch of -50 sweeps the horns back, and the roll of `s` * 12 leans their tips
        // towards each other. The tips come close to the middle, so a larger roll or length would
        // make them cross.
        add_cylinder(head.mesh, Builder::at(head, Vec3(s * 0.07f, 1.38f, 0.68f), Vec3(-50.f, 0.f, s * 12.f)),
                     0.045f, 0.f, 0.32f, 5, horn);
        add_bevel_box(head.mesh, Builder::at(head, Vec3(s * 0.17f, 1.3f, 0.66f), Vec3(0.f, 0.f, s * 20.f)),
                      Vec3(0.16f, 0.05f, 0.08f), 0.02f, coat);
    }
    eyes(head.mesh, head, Vec3(0.f, 1.33f, 0.8f), 0.1f, 0.032f);
    quad_legs(b, 0.58f, 0.14f, 0.34f, -0.34f, 0.09f, coat, rgb(70, 60, 54), false);
    AnimalPart& tail = b.part("tail", Vec3(0.f, 0.98f, -0.48f));
    // The tail's root is exactly its pivot, so it turns about the point where it meets the rump.
    // Move both together.
    add_cylinder(tail.mesh, Builder::at(tail, Vec3(0.f, 0.98f, -0.48f), Vec3(-30.f, 0.f, 0.f)), 0.04f, 0.f,
                 0.18f, 4, light);
    b.model.height = 1.45f;
    b.model.length = 1.2f;
    return b.model;
}

// Pale face, curved horns, a beard.
void face(Painter& p, Vec2 c, float s) {
    const FacePen f{p, c, s};
    const Vec4 face = rgb(226, 214, 196);
    // The horn tips at -0.46 and the beard's tip at 0.48 nearly fill the box, whose edges are at
    // -0.5 and 0.5; there is little room to lengthen either.
    p.line(f.at(-0.1f, -0.3f), f.at(-0.3f, -0.46f), s * 0.07f, Paint::solid(rgb(120, 100, 80)));
    p.line(f.at(0.1f, -0.3f), f.at(0.3f, -0.46f), s * 0.07f, Paint::solid(rgb(120, 100, 80)));
    p.ellipse(f.at(-0.3f, -0.14f), Vec2(s * 0.14f, s * 0.06f), Paint::solid(face));
    p.ellipse(f.at(0.3f, -0.14f), Vec2(s * 0.14f, s * 0.06f), Paint::solid(face));
    p.ellipse(f.at(0.f, -0.02f), Vec2(s * 0.2f, s * 0.3f), Paint::solid(face));
    p.polygon({f.at(-0.08f, 0.24f), f.at(0.08f, 0.24f), f.at(0.f, 0.48f)}, Paint::solid(rgb(200, 190, 170)));
    p.ellipse(f.at(0.f, 0.18f), Vec2(s * 0.11f, s * 0.08f), Paint::solid(rgb(200, 170, 160)));
    f.eyes(0.1f, -0.08f, 0.035f);
}

// A wedge of cheese; `s` is its size in pixels (about its height).
void product(Painter& p, Vec2 c, float s, int level) {
    Tone t = tone(rgb(250, 214, 90), level);
    std::vector<Vec2> top = {c + Vec2(-s * 0.5f, -s * 0.05f), c + Vec2(s * 0.3f, -s * 0.38f),
                             c + Vec2(s * 0.5f, -s * 0.05f)};
    // The side shares its two upper corners with the top, along the line at -0.05, so a change to
    // one outline must be made in the other.
    std::vector<Vec2> side = {c + Vec2(-s * 0.5f, -s * 0.05f), c + Vec2(s * 0.5f, -s * 0.05f),
                              c + Vec2(s * 0.5f, s * 0.32f), c + Vec2(-s * 0.5f, s * 0.32f)};
    p.polygon(side, vgrad(t.main, t.shade, c.y, c.y + s * 0.32f));
    p.polygon(top, Paint::solid(t.light));
    // The holes belong on the side face alone. The highest, centred at 0.02 with radius 0.06,
    // reaches up to -0.04 and just misses the edge at -0.05.
    for (auto h : {Vec2(-0.25f, 0.12f), Vec2(0.1f, 0.2f), Vec2(0.32f, 0.06f), Vec2(-0.05f, 0.02f)})
        p.circle(c + h * s, s * 0.06f, Paint::solid(t.shade));
}

}  // namespace art::goat
