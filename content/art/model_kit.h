// What the animals' models are made with: a builder that adds rigid parts around their pivots,
// and the eyes and legs many animals share. The mesh tools and the palette's black come along,
// so an animal's file reads as a list of shapes. Used by the model builders of content/art/ only.
#pragma once

#include <functional>
#include <string>

#include "content/art/farm_art.h"
#include "content/art/palette.h"
#include "platform/render/mesh.h"

namespace art {

using engine::add_bevel_box;
using engine::add_box;
using engine::add_cylinder;
using engine::add_ellipsoid;
using engine::Mat4;
using engine::place;
using engine::rgb;
using palette::kBlack;

/// Builds parts in the animal's own frame; each shape is moved so the part's mesh sits around its
/// pivot. The model it fills is returned by value once every part is in.
struct Builder {
    AnimalModel model;
    /// Adds a part with an empty mesh; the reference holds until the next part is added.
    AnimalPart& part(const std::string& name, Vec3 pivot) {
        model.parts.push_back({name, {}, pivot});
        return model.parts.back();
    }
    /// Where a shape at `pos` (in the animal's frame, turned by `euler` degrees) sits in the part.
    static Mat4 at(const AnimalPart& p, Vec3 pos, Vec3 euler = Vec3(0.f)) {
        return place(pos - p.pivot, euler);
    }
};

/// Recolours whole faces of a faceted mesh by a function of the face's centre; `fn` returns
/// whether it set a colour.
void paint_faces(MeshData& m, const std::function<bool(Vec3, Vec4&)>& fn);

/// Two black eyes with a white glint, `spread` either side of `centre`, of radius `r`.
void eyes(MeshData& m, const AnimalPart& p, Vec3 centre, float spread, float r);

/// Four legs ("leg_fl", "leg_fr", "leg_bl", "leg_br") hinged at `hip` height, `x` either side and
/// at `zf` (front) and `zb` (back), each with a hoof; `round` legs are cylinders, else boxes.
void quad_legs(Builder& b, float hip, float x, float zf, float zb, float thick, Vec4 colour, Vec4 hoof,
               bool round);

/// A bird's two legs ("leg_l", "leg_r") hinged at `hip` height, each on a flat foot.
void bird_legs(Builder& b, float hip, float x, float z, float thick, Vec4 colour, float foot_len);

}  // namespace art
