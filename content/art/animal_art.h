// The animals' art by kind: one row a kind with its model, its face on the shop sign, its
// product's picture, the floor of its paddock and how large it is drawn. A new kind is a file
// of its own (animal_<kind>.cpp) and a row in the table; the table does not build with a kind
// missing or twice. The rows are constant and live for the whole program.
#pragma once

#include <cstdint>

#include "content/art/farm_art.h"
#include "core/kinds.h"
#include "platform/render/image.h"

namespace art {

/// A colour from 0-255 components that a constant table can hold.
struct Rgb8 {
    std::uint8_t r, g, b;
};

struct AnimalArt {
    AnimalKind kind;
    /// Its rigid parts around their pivots, without its name.
    AnimalModel (*model)();
    /// Its face filling a box of side `s` centred on `c`.
    void (*face)(engine::Painter& p, Vec2 c, float s);
    /// One item of its product at `level` 1..4, `s` pixels high about `c`.
    void (*product_item)(engine::Painter& p, Vec2 c, float s, int level);
    /// The tint of its paddock's floor, so the pens tell apart at a glance.
    Rgb8 pen_floor;
    /// Times life size it is drawn.
    float drawn_scale;
};

/// The art of a kind.
const AnimalArt& animal_art(AnimalKind kind);

}  // namespace art
