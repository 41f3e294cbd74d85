// The cow's art: its model, its face on the shop sign and the picture of its product.
#include "content/art/animal_builders.h"
#include "content/art/model_kit.h"
#include "content/art/paint_kit.h"

namespace art::cow {

// Fills one part at a time: body, head, legs, tail. The pivot given for the head lies just inside
// the trunk's front face (0.82 against 0.875), so the joint stays covered when the head turns.
AnimalModel model() {
    Builder b;
    const Vec4 white = rgb(246, 244, 238), black = rgb(40, 36, 38), pink = rgb(240, 170, 170);
    AnimalPart& body = b.part("body", Vec3(0.f, 1.05f, 0.f));
    add_bevel_box(body.mesh, Builder::at(body, Vec3(0.f, 1.1f, 0.f)), Vec3(0.95f, 0.85f, 1.75f), 0.18f,
                  white);
    // Black patches: a few blobs that wrap over the back and down the sides.
    paint_faces(body.mesh, [&](Vec3 c, Vec4& col) {
        // Each spot is a centre in xyz, measured from the body's pivot and not from the ground,
        // with its radius in w. The third, at y 0.45, therefore lies near the top of the back,
        // which is 1.525 - 1.05 = 0.475 above the pivot.
        const Vec4 spots[] = {{0.45f, 0.15f, 0.35f, 0.38f},
                              {-0.4f, 0.05f, -0.45f, 0.42f},
                              {0.1f, 0.45f, -0.2f, 0.3f},
                              {-0.45f, -0.2f, 0.5f, 0.3f},
                              {0.45f, -0.1f, -0.7f, 0.28f}};
        // The first spot that holds the point wins. For (0, 0.475, 0) the first two are too far
        // off, and the third is about 0.23 away, inside its 0.3, so the face turns black.
        for (Vec4 sp : spots)
            if (glm::length(c - Vec3(sp)) < sp.w) {
                col = black;
                return true;
            }
        return false;
    });
    // The udder is added after the patches are painted, so it stays pink wherever a spot is moved.
    add_ellipsoid(body.mesh, Builder::at(body, Vec3(0.f, 0.62f, -0.45f)), Vec3(0.22f, 0.14f, 0.2f), 1, pink);
    AnimalPart& head = b.part("head", Vec3(0.f, 1.3f, 0.82f));
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 1.38f, 1.12f)), Vec3(0.46f, 0.5f, 0.55f), 0.08f,
                  white);
    // At 0.48 wide against the head's 0.46, the black band stands 0.01 proud on each side, so the
    // two surfaces don't coincide.
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 1.4f, 1.0f)), Vec3(0.48f, 0.3f, 0.25f), 0.06f,
                  black);
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 1.2f, 1.42f)), Vec3(0.42f, 0.26f, 0.18f), 0.06f,
                  pink);
    // `s` mirrors the pieces: it flips both the x offset and the roll, so the two sides stay
    // symmetrical.
    for (float s : {-1.f, 1.f}) {
        // A roll of -70 on the +x side leans the horn outwards, its tip about 0.24 further out and
        // 0.09 higher than its root.
        add_cylinder(head.mesh, Builder::at(head, Vec3(s * 0.22f, 1.62f, 1.05f), Vec3(0.f, 0.f, -s * 70.f)),
                     0.05f, 0.f, 0.26f, 5, rgb(236, 224, 196));
        add_bevel_box(head.mesh, Builder::at(head, Vec3(s * 0.34f, 1.5f, 1.0f), Vec3(0.f, 0.f, s * 15.f)),
                      Vec3(0.22f, 0.08f, 0.14f), 0.02f, black);
        // The muzzle's front is at 1.42 + 0.09 = 1.51; a nostril 0.01 deep centred on 1.515 sits
        // right on it.
        add_box(head.mesh, Builder::at(head, Vec3(s * 0.08f, 1.2f, 1.515f)), Vec3(0.05f, 0.07f, 0.01f),
                rgb(140, 80, 80));
    }
    eyes(head.mesh, head, Vec3(0.f, 1.46f, 1.37f), 0.2f, 0.045f);
    quad_legs(b, 0.76f, 0.3f, 0.6f, -0.62f, 0.2f, white, black, false);
    AnimalPart& tail = b.part("tail", Vec3(0.f, 1.38f, -0.86f));
    // The cylinder rises from its base: 0.75 + 0.63 = 1.38, the height of the tail's pivot, so the
    // tail hangs from where it swings.
    add_cylinder(tail.mesh, Builder::at(tail, Vec3(0.f, 0.75f, -0.92f)), 0.025f, 0.03f, 0.63f, 4, white);
    add_ellipsoid(tail.mesh, Builder::at(tail, Vec3(0.f, 0.72f, -0.92f)), Vec3(0.06f, 0.12f, 0.06f), 0,
                  black);
    b.model.height = 1.7f;
    b.model.length = 2.f;
    return b.model;
}

// A white face with black patches, a pink muzzle, short horns.
void face(Painter& p, Vec2 c, float s) {
    const FacePen f{p, c, s};
    p.line(f.at(-0.16f, -0.3f), f.at(-0.32f, -0.42f), s * 0.06f, Paint::solid(rgb(240, 230, 200)));
    p.line(f.at(0.16f, -0.3f), f.at(0.32f, -0.42f), s * 0.06f, Paint::solid(rgb(240, 230, 200)));
    p.ellipse(f.at(-0.34f, -0.14f), Vec2(s * 0.13f, s * 0.07f), Paint::solid(kFaceInk));
    p.ellipse(f.at(0.34f, -0.14f), Vec2(s * 0.13f, s * 0.07f), Paint::solid(kFaceInk));
    p.ellipse(f.at(0.f, -0.04f), Vec2(s * 0.24f, s * 0.3f), Paint::solid(rgb(250, 250, 250)));
    // The patches go over the white head but under the eyes; this one surrounds the left eye at
    // (-0.12, -0.1).
    p.ellipse(f.at(-0.12f, -0.16f), Vec2(s * 0.1f, s * 0.12f), Paint::solid(kFaceInk));
    p.ellipse(f.at(0.14f, 0.02f), Vec2(s * 0.07f, s * 0.08f), Paint::solid(kFaceInk));
    p.ellipse(f.at(0.f, 0.2f), Vec2(s * 0.2f, s * 0.12f), Paint::solid(rgb(246, 170, 180)));
    p.circle(f.at(-0.08f, 0.2f), s * 0.03f, Paint::solid(rgb(140, 70, 80)));
    p.circle(f.at(0.08f, 0.2f), s * 0.03f, Paint::solid(rgb(140, 70, 80)));
    f.eyes(0.12f, -0.1f, 0.035f);
}

// A bottle of milk; `s` is its size in pixels (about its height).
void product(Painter& p, Vec2 c, float s, int level) {
    Tone t = tone(rgb(250, 250, 252), level);
    // From level 4 up, the cap and the label band take the bottle's own shade instead of blue.
    Vec4 cap = level >= 4 ? t.shade : rgb(60, 140, 220);
    p.rounded_rect(
        c + Vec2(-s * 0.25f, -s * 0.2f), c + Vec2(s * 0.25f, s * 0.5f), s * 0.1f,
        Paint::linear(t.light, c - Vec2(s * 0.25f, 0.f), darker(t.main, 0.12f), c + Vec2(s * 0.25f, 0.f)));
    // The shoulders run down to -0.15, past the body's top at -0.2, and up to -0.36 behind the
    // cap's lower edge at -0.34, so no seam opens between the pieces.
    p.polygon({c + Vec2(-s * 0.25f, -s * 0.15f), c + Vec2(-s * 0.12f, -s * 0.36f),
               c + Vec2(s * 0.12f, -s * 0.36f), c + Vec2(s * 0.25f, -s * 0.15f)},
              Paint::solid(t.main));
    p.rounded_rect(c + Vec2(-s * 0.14f, -s * 0.5f), c + Vec2(s * 0.14f, -s * 0.34f), s * 0.04f,
                   Paint::solid(cap));
    // The corner radius here is a fixed 2 pixels and does not grow with `s`, unlike the other
    // corners of the bottle.
    p.rounded_rect(c + Vec2(-s * 0.25f, s * 0.04f), c + Vec2(s * 0.25f, s * 0.28f), 2.f, Paint::solid(cap));
    p.circle(c + Vec2(0.f, s * 0.16f), s * 0.08f, Paint::solid(Vec4(1.f)));
}

}  // namespace art::cow
