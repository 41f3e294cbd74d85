// A player that sees only the picture on the screen: it finds a kind's marks among the pixels,
// tells the mark over an animal that is out from the same mark at home (on the paddock's counter,
// set on a white disc), and works out where a thumb would tap to send each animal home.
//
// What it holds: `find_marks` and `tap_behind` are plain functions over one picture. `EyeHerder`
// keeps what a player remembers between looks: the marks seen last time and the place where one
// was last seen going in (the paddock's way in).
// Who uses it: the scenario command `herd-by-eye` (app/scenario.cpp), which takes the picture
// through the runner's `look` and taps through the real input path.
// How to use it: make an `EyeHerder` for the kind's colour and hand it each new picture; it
// answers the points to tap (picture pixels, rows from the top), none once no animal is seen.
// Nothing here reads the scene.
#pragma once

#include <cstdint>
#include <optional>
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
/// The same, away from a point of the ground seen in the picture (the paddock's way in).
engine::Vec2 tap_behind(const MarkBlob& animal, engine::Vec2 home);
/// The ground under a mark: the animal's feet stand a little below it.
engine::Vec2 feet_of(const MarkBlob& mark);

/// Herds one kind by looking: between looks it remembers where an animal's mark was last seen
/// before it went out of sight near where it stood (the animal went in there), and from then on
/// drives the others away from that point rather than from the counter.
class EyeHerder {
  public:
    explicit EyeHerder(MarkColour colour) : colour_(colour) {}
    /// Where to tap on this picture, one point behind each animal seen out; empty when none is.
    std::vector<engine::Vec2> look(const engine::Bitmap& picture);
    /// The paddock's way in, once an animal has been seen going in.
    const std::optional<engine::Vec2>& way_in() const { return way_in_; }

  private:
    MarkColour colour_;
    std::vector<MarkBlob> last_;
    std::optional<engine::Vec2> way_in_;
};

}  // namespace app
