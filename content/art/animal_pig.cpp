// The pig's art: its model, its face on the shop sign and the picture of its product.
#include "content/art/animal_builders.h"
#include "content/art/model_kit.h"
#include "content/art/paint_kit.h"

#include <cmath>

namespace art::pig {

AnimalModel model() {
    Builder b;
    const Vec4 pink = rgb(246, 172, 178), dark = rgb(226, 128, 142);
    AnimalPart& body = b.part("body", Vec3(0.f, 0.5f, 0.f));
    add_ellipsoid(body.mesh, Builder::at(body, Vec3(0.f, 0.52f, 0.f)), Vec3(0.4f, 0.36f, 0.58f), 2, pink);
    AnimalPart& head = b.part("head", Vec3(0.f, 0.56f, 0.42f));
    add_ellipsoid(head.mesh, Builder::at(head, Vec3(0.f, 0.6f, 0.64f)), Vec3(0.28f, 0.26f, 0.25f), 1, pink);
    // A pitch of 90 degrees lays the cylinder along +z, so the snout runs from z 0.82 to 0.94.
    add_cylinder(head.mesh, Builder::at(head, Vec3(0.f, 0.54f, 0.82f), Vec3(90.f, 0.f, 0.f)), 0.13f, 0.12f,
                 0.12f, 8, dark);
    for (float s : {-1.f, 1.f}) {
        // The nostrils are 0.01 deep and centred at z 0.945, so they start at the snout's front
        // face and stand just proud of it. Moving the snout means moving them too.
        add_box(head.mesh, Builder::at(head, Vec3(s * 0.045f, 0.54f, 0.945f)), Vec3(0.03f, 0.06f, 0.01f),
                rgb(140, 60, 70));
        // A three-sided cylinder with no top radius makes a pointed ear; the roll is multiplied by
        // s so that the two ears mirror each other.
        add_cylinder(head.mesh, Builder::at(head, Vec3(s * 0.16f, 0.8f, 0.6f), Vec3(-20.f, 0.f, s * 30.f)),
                     0.09f, 0.f, 0.18f, 3, dark);
    }
    eyes(head.mesh, head, Vec3(0.f, 0.68f, 0.84f), 0.12f, 0.035f);
    quad_legs(b, 0.36f, 0.2f, 0.32f, -0.32f, 0.15f, pink, rgb(150, 90, 90), true);
    AnimalPart& tail = b.part("tail", Vec3(0.f, 0.62f, -0.56f));
    // Six balls climb round a circle of radius 0.05 in steps of 1.1 radians, ending at 5.5, just
    // short of a full turn. Each also sits 0.015 further back, which makes a corkscrew. Neighbours
    // are about 0.054 apart and 0.035 in radius, so they overlap into one tail.
    for (int k = 0; k < 6; ++k) {
        float a = float(k) * 1.1f;
        add_ellipsoid(tail.mesh,
                      Builder::at(tail, Vec3(std::sin(a) * 0.05f, 0.66f + std::cos(a) * 0.05f,
                                             -0.6f - 0.015f * float(k))),
                      Vec3(0.035f), 0, dark);
    }
    // pose_animal lifts the body by up to 4 percent of this height at each step, here about 0.034,
    // and slows the steps by the length below.
    b.model.height = 0.86f;
    b.model.length = 1.2f;
    return b.model;
}

// A round pink face, a big snout.
void face(Painter& p, Vec2 c, float s) {
    const FacePen f{p, c, s};
    const Vec4 pink = rgb(246, 160, 170), deep = rgb(220, 110, 130);
    // The ears go down before the head, whose circle then covers their inner corners and leaves
    // only the tips showing.
    p.polygon({f.at(-0.36f, -0.36f), f.at(-0.12f, -0.26f), f.at(-0.34f, -0.08f)}, Paint::solid(deep));
    p.polygon({f.at(0.36f, -0.36f), f.at(0.12f, -0.26f), f.at(0.34f, -0.08f)}, Paint::solid(deep));
    p.circle(f.at(0.f, 0.02f), s * 0.34f, Paint::solid(pink));
    p.ellipse(f.at(0.f, 0.12f), Vec2(s * 0.16f, s * 0.11f), Paint::solid(deep));
    p.ellipse(f.at(-0.06f, 0.12f), Vec2(s * 0.035f, s * 0.05f), Paint::solid(rgb(120, 50, 70)));
    p.ellipse(f.at(0.06f, 0.12f), Vec2(s * 0.035f, s * 0.05f), Paint::solid(rgb(120, 50, 70)));
    f.eyes(0.13f, -0.1f, 0.035f);
}

// A ham with its bone; `s` is its size in pixels (about its height).
void product(Painter& p, Vec2 c, float s, int level) {
    Tone t = tone(rgb(230, 120, 110), level);
    // Up to level 3 the bone keeps its own ivory; from level 4 it takes a paler form of the
    // level's light tone.
    Vec4 bone = level >= 4 ? lighter(t.light, 0.3f) : rgb(250, 244, 232);
    // The bone is painted first because the ham must cover its lower end; the two knobs sit on
    // either side of the upper end.
    p.line(c + Vec2(s * 0.1f, -s * 0.1f), c + Vec2(s * 0.42f, -s * 0.42f), s * 0.1f, Paint::solid(bone));
    p.circle(c + Vec2(s * 0.42f, -s * 0.48f), s * 0.08f, Paint::solid(bone));
    p.circle(c + Vec2(s * 0.48f, -s * 0.4f), s * 0.08f, Paint::solid(bone));
    auto ham = ellipse_points(c + Vec2(-s * 0.08f, s * 0.08f), Vec2(s * 0.36f, s * 0.28f), 40.f);
    p.polygon(ham, Paint::linear(t.light, c - Vec2(s * 0.3f), t.shade, c + Vec2(s * 0.3f)));
    auto cut = ellipse_points(c + Vec2(s * 0.12f, -s * 0.06f), Vec2(s * 0.12f, s * 0.16f), 40.f);
    p.polygon(cut, Paint::solid(lighter(t.main, 0.35f)));
}

}  // namespace art::pig
