/*
 * Adds shapes to the parts of animal models and recolours faces already built. The leg helpers
 * open one part per leg, pivoted at the hip, and `Builder::at` shifts each shape from the animal's
 * frame to that pivot. Eyes go into the mesh the caller passes.
 */
#include "content/art/model_kit.h"

#include <algorithm>
#include <utility>

namespace art {

// The colour goes to the face's three vertices, so a vertex shared by several faces keeps the
// colour of the last one painted.
void paint_faces(MeshData& m, const std::function<bool(Vec3, Vec4&)>& fn) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 c = (m.vertices[m.indices[i]].position + m.vertices[m.indices[i + 1]].position +
                  m.vertices[m.indices[i + 2]].position) /
                 3.f;
        Vec4 col;
        if (fn(c, col))
            for (int k = 0; k < 3; ++k) m.vertices[m.indices[i + std::size_t(k)]].colour = col;
    }
}

void eyes(MeshData& m, const AnimalPart& p, Vec3 centre, float spread, float r) {
    for (float s : {-1.f, 1.f}) {
        add_ellipsoid(m, Builder::at(p, centre + Vec3(s * spread, 0.f, 0.f)), Vec3(r), 0, kBlack);
        // The glint's centre sits about 0.71 r from the eye's, so with its 0.35 r radius it pokes
        // out of the black.
        add_ellipsoid(m, Builder::at(p, centre + Vec3(s * spread * 1.02f, r * 0.45f, r * 0.55f)),
                      Vec3(r * 0.35f), 0, rgb(255, 255, 255));
    }
}

void quad_legs(Builder& b, float hip, float x, float zf, float zb, float thick, Vec4 colour, Vec4 hoof,
               bool round) {
    struct L {
        const char* n;
        float x, z;
    } legs[] = {{"leg_fl", -x, zf}, {"leg_fr", x, zf}, {"leg_bl", -x, zb}, {"leg_br", x, zb}};
    for (const L& l : legs) {
        AnimalPart& p = b.part(l.n, Vec3(l.x, hip, l.z));
        Vec3 foot(l.x, 0.f, l.z);
        // The hoof's height: a hip at 0.5 gives 0.1, and from 0.6 up it stays 0.12.
        float hh = std::min(0.12f, hip * 0.2f);
        if (round)
            add_cylinder(p.mesh, Builder::at(p, foot + Vec3(0.f, hh, 0.f)), thick * 0.45f, thick * 0.55f,
                         hip - hh + 0.05f, 6, colour);
        else
            add_bevel_box(p.mesh, Builder::at(p, foot + Vec3(0.f, hh + (hip - hh) * 0.5f, 0.f)),
                          Vec3(thick, hip - hh + 0.05f, thick), thick * 0.15f, colour);
        add_bevel_box(p.mesh, Builder::at(p, foot + Vec3(0.f, hh * 0.5f, 0.02f)),
                      Vec3(thick * 1.08f, hh, thick * 1.15f), hh * 0.2f, hoof);
    }
}

void bird_legs(Builder& b, float hip, float x, float z, float thick, Vec4 colour, float foot_len) {
    for (auto [n, s] : {std::pair{"leg_l", -1.f}, std::pair{"leg_r", 1.f}}) {
        AnimalPart& p = b.part(n, Vec3(s * x, hip, z));
        add_cylinder(p.mesh, Builder::at(p, Vec3(s * x, 0.02f, z)), thick * 0.5f, thick * 0.5f, hip, 5,
                     colour);
        // The foot reaches 0.2 of its length behind the leg and 0.8 in front.
        add_bevel_box(p.mesh, Builder::at(p, Vec3(s * x, 0.02f, z + foot_len * 0.3f)),
                      Vec3(foot_len * 0.7f, 0.04f, foot_len), 0.01f, colour);
    }
}

}  // namespace art
