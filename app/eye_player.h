// A player that sees only the picture on the screen: it finds a kind's marks among the pixels,
// tells the mark over an animal that is out from the same mark at home (on the paddock's counter,
// set on a white disc), and works out where a thumb would tap to send each animal home.
//
// What it holds: nothing; these are plain functions over one picture.
// Who uses it: the scenario command `herd-by-eye` (app/scenario.cpp), which takes the picture
// through the runner's `look` and taps through the real input path.
// How to use it: `find_marks(picture, colour)` lists the blobs of exactly the mark's colour,
// each with its place and whether a white ring sets it at home; `tap_behind(animal, home)` is the
// screen point just behind the animal on the side away from home. Nothing here reads the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace engine {
struct Bitmap;
}

namespace app {

/// The colour a mark is painted in (sRGB, 0..255).
struct MarkColour {
    std::uint8_t r, g, b;
};

/// One patch of a mark's colour in the picture.
struct MarkBlob {
    engine::Vec2 centre{0.f};  ///< the middle of its bounding box, pixels
    engine::Vec2 size{0.f};    ///< its bounding box's width and height, pixels
    int pixels = 0;            ///< how many pixels of the colour it holds
    bool home = false;         ///< set on white all round: the paddock's own mark, not an animal's
};

/// Every patch of `colour` in `picture` big enough to be a mark (at least `least_pixels` of it),
/// the home marks among them flagged.
std::vector<MarkBlob> find_marks(const engine::Bitmap& picture, MarkColour colour, int least_pixels = 40);

/// Where to tap to send the animal whose mark is `animal` home to the paddock under the counter
/// that shows `home` (null when the picture does not show it): on the ground under the mark,
/// just behind the animal on the side away from home. Without a home in sight the tap goes below
/// the mark, on the viewer's side.
engine::Vec2 tap_behind(const MarkBlob& animal, const MarkBlob* home);

}  // namespace app
