// A tap target as the player sees it: the box on the screen that holds a piece of the world (a
// sign's board, in its own frame) and the texts and pictures drawn on it, grown to at least a
// thumb's size.
// A thin or tilted object seen from far still takes a press anywhere over what it shows.
//
// Who owns it: the scene's author puts one on each tappable object (next to what the tap hands
// on to, a sign's purchase) and fills in `corners`, `texts` and `pictures`. The field input asks
// `pick_screen_target` which target a manager-mode press lands on; a hidden target (its object
// or a parent inactive) offers nothing.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui/ui.h"

namespace farm {

/// A box on the screen, pixels with the origin at the bottom-left.
struct ScreenBox {
    engine::Vec2 lo{0.f}, hi{0.f};
    bool holds(engine::Vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
    engine::Vec2 size() const { return hi - lo; }
    bool overlaps(const ScreenBox& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
};

/// The least side of a press box on a `width` x `height` screen: 44 px, the usual least finger
/// target on a phone 390 points wide, growing with larger screens (never below 44).
float least_press_side(int width, int height);

/// `box` grown about its middle until each side is at least `side`.
ScreenBox grown_to(ScreenBox box, float side);

class ScreenTapTarget : public engine::Component {
  public:
    /// Points the target covers, in its object's own frame (a board's corners).
    std::vector<engine::Vec3> corners;
    /// Texts drawn as part of the target; each one's box on the screen counts in while it shows.
    std::vector<engine::Ref<engine::ui::WorldText>> texts;
    /// Pictures that face the camera as part of the target (a sign's kind picture beside its
    /// texts); each one's box counts in while it shows.
    std::vector<engine::Ref<engine::SpriteRenderer>> pictures;
    /// Width of a line of text in font sizes (ems); left empty, each glyph counts 0.75 em, a
    /// little more than a bold digit takes.
    std::function<float(std::string_view)> text_width;

    /// What the player sees of the target on the screen through `camera`: the box round its
    /// corners and its shown texts; none when all of it is behind the camera. (Its pictures
    /// take a press where they are drawn, but grow no box.)
    std::optional<ScreenBox> drawn_box(const engine::Camera& camera) const;
    /// The box a press is taken in: the drawn box grown to the least press side of the screen.
    std::optional<ScreenBox> press_box(const engine::Camera& camera) const;
    /// How far the target stands from `camera`, metres: the nearer of two takes a shared press.
    float distance_from(const engine::Camera& camera) const;
    /// Whether `p` lies on the target as drawn: inside the outline of its four `corners` (a
    /// board's, listed row by row) or in the box of one of its shown texts or pictures.
    bool shows_at(const engine::Camera& camera, engine::Vec2 p) const;
    /// The box of each of its texts that shows, on the screen through `camera`.
    std::vector<ScreenBox> text_boxes(const engine::Camera& camera) const;
    /// The box of each of its pictures that shows, on the screen through `camera`.
    std::vector<ScreenBox> picture_boxes(const engine::Camera& camera) const;
    /// The texts' and the pictures' boxes together: everything drawn on the target but its board.
    std::vector<ScreenBox> drawn_part_boxes(const engine::Camera& camera) const;

  private:
    std::optional<ScreenBox> text_box(const engine::ui::WorldText& t, const engine::Camera& camera) const;
};

/// The target a press at `p` lands on: among the shown targets whose press box holds it or that
/// it lands on as drawn (its board, a text or a picture), one it lands on as drawn comes first,
/// so the margin that grows a small target never takes a press off a sign the player can see;
/// then the nearer to the camera, which is drawn over the other. Null when none is met.
ScreenTapTarget* pick_screen_target(const engine::Scene& scene, const engine::Camera& camera, engine::Vec2 p);

}  // namespace farm
