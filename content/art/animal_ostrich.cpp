// The ostrich's art: its model, its face on the shop sign and the picture of its product.
#include "content/art/animal_builders.h"
#include "content/art/model_kit.h"
#include "content/art/paint_kit.h"

#include <utility>

namespace art::ostrich {

AnimalModel model() {
    Builder b;
    const Vec4 black = rgb(48, 44, 48), plume = rgb(248, 244, 238), skin = rgb(226, 176, 160);
    // Each part is finished before the next b.part call and no earlier reference is used after it,
    // since that call may grow the list the reference points into.
    AnimalPart& body = b.part("body", Vec3(0.f, 1.25f, 0.f));
    add_ellipsoid(body.mesh, Builder::at(body, Vec3(0.f, 1.25f, 0.f), Vec3(-8.f, 0.f, 0.f)),
                  Vec3(0.42f, 0.38f, 0.58f), 1, black);
    add_ellipsoid(body.mesh, Builder::at(body, Vec3(0.f, 1.36f, -0.55f), Vec3(35.f, 0.f, 0.f)),
                  Vec3(0.3f, 0.2f, 0.24f), 1, plume);
    for (float s : {-1.f, 1.f})
        add_ellipsoid(body.mesh, Builder::at(body, Vec3(s * 0.38f, 1.22f, -0.25f)), Vec3(0.08f, 0.16f, 0.2f),
                      0, plume);
    AnimalPart& head = b.part("head", Vec3(0.f, 1.4f, 0.38f));
    // The neck leans 8 degrees forward: 0.95 long from y 1.35 and z 0.4, it ends near y 2.29 and z
    // 0.53, inside the head added next.
    add_cylinder(head.mesh, Builder::at(head, Vec3(0.f, 1.35f, 0.4f), Vec3(8.f, 0.f, 0.f)), 0.07f, 0.05f,
                 0.95f, 6, skin, true);
    add_ellipsoid(head.mesh, Builder::at(head, Vec3(0.f, 2.34f, 0.5f)), Vec3(0.1f, 0.1f, 0.14f), 1, skin);
    add_bevel_box(head.mesh, Builder::at(head, Vec3(0.f, 2.31f, 0.66f)), Vec3(0.09f, 0.05f, 0.14f), 0.02f,
                  rgb(236, 160, 110));
    eyes(head.mesh, head, Vec3(0.f, 2.37f, 0.54f), 0.08f, 0.03f);
    // pose_animal picks the gait by these names: leg_l and leg_r swing half a cycle apart, while
    // other names starting with leg get the four-legged pattern.
    for (auto [n, s] : {std::pair{"leg_l", -1.f}, std::pair{"leg_r", 1.f}}) {
        AnimalPart& p = b.part(n, Vec3(s * 0.16f, 1.05f, 0.05f));
        add_ellipsoid(p.mesh, Builder::at(p, Vec3(s * 0.16f, 0.92f, 0.05f)), Vec3(0.12f, 0.22f, 0.14f), 1,
                      skin);
        // The shank runs from y 0.04 up to 0.86 and so ends inside the thigh, which hides the
        // joint.
        add_cylinder(p.mesh, Builder::at(p, Vec3(s * 0.16f, 0.04f, 0.05f)), 0.045f, 0.05f, 0.82f, 5, skin);
        add_bevel_box(p.mesh, Builder::at(p, Vec3(s * 0.16f, 0.03f, 0.12f)), Vec3(0.12f, 0.06f, 0.24f), 0.02f,
                      skin);
    }
    b.model.height = 2.45f;
    b.model.length = 1.3f;
    // pose_animal rocks the head 6 degrees either way round this pitch, so the neck moves between
    // 94 and 106 degrees while the bird eats.
    b.model.graze_pitch = 100.f;  // a long neck bends further to reach the grass
    return b.model;
}

// A small head on a long bare neck, a black feathered body.
void face(Painter& p, Vec2 c, float s) {
    const FacePen f{p, c, s};
    p.ellipse(f.at(0.f, 0.34f), Vec2(s * 0.4f, s * 0.16f), Paint::solid(rgb(30, 30, 34)));
    p.ellipse(f.at(-0.26f, 0.3f), Vec2(s * 0.12f, s * 0.08f), Paint::solid(rgb(240, 240, 240)));
    p.ellipse(f.at(0.26f, 0.3f), Vec2(s * 0.12f, s * 0.08f), Paint::solid(rgb(240, 240, 240)));
    // The neck overlaps both the body and the head so that no gap shows. Y grows downwards here,
    // so the head at -0.3 is at the top.
    p.rounded_rect(f.at(-0.06f, -0.22f), f.at(0.06f, 0.28f), s * 0.05f, Paint::solid(rgb(236, 180, 170)));
    p.ellipse(f.at(0.f, -0.3f), Vec2(s * 0.15f, s * 0.13f), Paint::solid(rgb(236, 180, 170)));
    p.ellipse(f.at(0.f, -0.2f), Vec2(s * 0.12f, s * 0.05f), Paint::solid(rgb(230, 160, 80)));
    f.eyes(0.07f, -0.34f, 0.03f);
}

// A big speckled egg; `s` is its size in pixels (about its height).
void product(Painter& p, Vec2 c, float s, int level) {
    paint_egg(p, c, s, level, true);
}

}  // namespace art::ostrich
