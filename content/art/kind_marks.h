// Each kind's mark: a colour and a shape that tell one kind from another at a glance, on the
// animal that is out, on its paddock's counter and on its shop sign alike, so that a counter
// and its animals pair up without reading a word.
//
// The colours are saturated and kept away from the farm's own greens, browns and sky, so a mark
// stands out on the grass and the dirt by day and by night. A mark is drawn unlit and unfogged,
// in exactly its colour at its core.
#pragma once

#include <array>
#include <cstdint>

#include "core/kinds.h"

namespace art {

enum class MarkShape { Circle, Square, Triangle, Diamond, Star, Hexagon, Heart, Drop };

struct KindMark {
    std::uint8_t r, g, b;  ///< the mark's colour (sRGB)
    MarkShape shape;
};

/// Indexed by `kind_index`: Goose, Goat, Ostrich, Pig, Cow, Horse, Sheep, Chicken.
inline constexpr std::array<KindMark, farm::kKindCount> kKindMarks{{
    {0, 190, 255, MarkShape::Drop},        // goose: cyan
    {150, 70, 235, MarkShape::Diamond},    // goat: violet
    {255, 60, 170, MarkShape::Triangle},   // ostrich: magenta
    {255, 150, 0, MarkShape::Heart},       // pig: orange
    {20, 60, 200, MarkShape::Square},      // cow: deep blue
    {120, 30, 50, MarkShape::Hexagon},     // horse: maroon
    {250, 225, 0, MarkShape::Star},        // sheep: yellow
    {235, 30, 30, MarkShape::Circle},      // chicken: red
}};

inline constexpr const KindMark& kind_mark(farm::AnimalKind k) { return kKindMarks[farm::kind_index(k)]; }

}  // namespace art
