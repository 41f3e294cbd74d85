// A player that sees only the picture on the screen: it finds a kind's marks among the pixels,
// tells the mark over an animal that is out from the same mark at home (on the paddock's counter,
// set on a white disc), finds that paddock's gate by its pale planks and red-tipped leaves, and
// works out where a thumb would tap to send each animal home.
//
// What it holds: `find_marks`, `find_gates`, `gate_of` and `tap_behind` are plain functions over
// one picture. `EyeHerder` herds one kind by them, look after look. The camera moves between
// looks, so nothing seen in one picture is trusted in the next: every look finds home afresh.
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

/// Every patch of a gate's pale planks in `picture` (at least `least_pixels` of it) with the
/// red end of a leaf beside it.
std::vector<MarkBlob> find_gates(const engine::Bitmap& picture, int least_pixels = 12);
/// The way into the paddock under the counter that shows `home`: of the gates seen below and to
/// the right of the counter, the one whose bearing from it is nearest the bearing at which a
/// paddock's gate is seen across the paddock from its counter. Null when none is seen.
std::optional<engine::Vec2> gate_of(const engine::Bitmap& picture, const MarkBlob& home);

/// Where to tap to send the animal whose mark is `animal` home to the paddock under the counter
/// that shows `home` (null when the picture does not show it): on the ground under the mark,
/// behind the animal on the side away from home, far enough that a guess of its feet a little off
/// still leaves the tap behind it. Without a home in sight the tap goes below
/// the mark, on the viewer's side.
engine::Vec2 tap_behind(const MarkBlob& animal, const MarkBlob* home);
/// The same, away from a point of the ground seen in the picture (the paddock's way in).
engine::Vec2 tap_behind(const MarkBlob& animal, engine::Vec2 home);
/// The ground under a mark: the animal's feet stand a little below it.
engine::Vec2 feet_of(const MarkBlob& mark);

/// Herds one kind by looking: in each picture it finds the kind's counter and the gate across its
/// paddock, and taps behind each animal out so that it runs a little past that gate. Without a
/// gate in sight it drives them towards the paddock's middle as guessed from the counter.
class EyeHerder {
  public:
    explicit EyeHerder(MarkColour colour) : colour_(colour) {}
    /// Where to tap on this picture, one point behind each animal seen out; empty when none is.
    std::vector<engine::Vec2> look(const engine::Bitmap& picture);
    /// The paddock's gate as the last picture with an animal out showed it, if it did.
    const std::optional<engine::Vec2>& way_in() const { return way_in_; }

  private:
    MarkColour colour_;
    std::optional<engine::Vec2> way_in_;
};

}  // namespace app
