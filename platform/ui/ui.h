// The user-interface data model: a canvas of rectangles with images, texts, buttons and
// sliders, laid out from a reference resolution onto the screen (portrait or landscape), and a
// hit test of the elements under a screen point in draw order.
//
// Elements are ordinary scene objects below a `Canvas` object; each carries a `UiRect` that
// places it inside its parent's rectangle by anchors, a pivot, an offset and a size. Screens,
// panels and hints are shown and hidden by activating their objects; a control is disabled by
// clearing `Button::interactable` or by disabling the component.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace engine {
class Camera;
}

namespace engine::ui {

/// An axis-aligned rectangle in screen pixels (origin bottom-left).
struct Rect {
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

/// Root of a user interface. Lays its elements out on the whole screen.
class Canvas : public Component {
public:
    /// The resolution the layout was authored for; the canvas scales it to the screen.
    Vec2 reference_resolution{1080.f, 1920.f};
    /// 0 matches the screen's width, 1 its height; values between blend the two.
    float match_width_or_height = 0.5f;
    /// When both are above 0, the canvas ignores the two fields above and is scaled as large as
    /// keeps a box of this many reference units on the screen: a layout that fits in the box fits
    /// on every screen, upright or on its side, and is drawn as large as the screen allows.
    Vec2 keep_in_view{0.f};
    /// Canvases with a higher order are drawn later, on top, and are hit first.
    int sort_order = 0;

    /// Screen pixels per reference unit for the current screen size.
    float scale_factor() const;
    /// The canvas rectangle in reference units (the screen divided by the scale factor).
    Vec2 size_in_units() const;
};

/// Places an element inside its parent's rectangle.
class UiRect : public Component {
public:
    Vec2 anchor_min{0.5f};  ///< parent-relative corner the element's lower-left is anchored to
    Vec2 anchor_max{0.5f};  ///< parent-relative corner the element's upper-right is anchored to
    Vec2 pivot{0.5f};       ///< element-relative point that `anchored_position` places
    Vec2 anchored_position{0.f};  ///< offset of the pivot from the anchors, in canvas units
    Vec2 size_delta{100.f};       ///< size beyond the anchors' span, in canvas units
    /// Scales the element and everything below it about its pivot (fonts and corners too).
    float scale = 1.f;
    /// A passing effect's shift (a shake), canvas units, on top of wherever the element is placed.
    Vec2 nudge{0.f};
    /// At or above 0: the element shrinks (never grows) so that it keeps this margin, in canvas
    /// units, inside the canvas: panels authored for a wide screen fit a narrow one.
    float fit_margin = -1.f;
    /// With a `fit_margin`: the element also moves inside that margin where its place would put it
    /// partly off screen (not for elements that slide in from off screen).
    bool keep_inside = false;

    /// The element's rectangle in screen pixels.
    Rect screen_rect() const;
    /// The element's rectangle in canvas units relative to the canvas's lower-left corner.
    Rect canvas_rect() const;
    /// How much the element is drawn smaller or larger than authored: its own scale, its
    /// ancestors' and a fit's shrink together (not the canvas's scale factor).
    float layout_scale() const;
    /// The canvas this element belongs to (null when it is not under one).
    Canvas* canvas() const;

    /// The element's position in canvas space: where its pivot stands, in canvas units from the
    /// canvas's lower-left corner. This is what "the world position" of an element means.
    Vec2 position() const;
    /// Moves the element so that its pivot stands at `canvas_point` (changes `anchored_position`).
    void set_position(Vec2 canvas_point);
    /// Moves the element under another parent (null: the scene root). `keep_position` keeps its
    /// place on the canvas; otherwise its anchoring is kept and it moves with the new parent.
    void set_parent(Transform* parent, bool keep_position = true);

    /// Convenience: anchor to a single parent point with a fixed size.
    UiRect& place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot_point = Vec2(0.5f));
    /// Convenience: stretch over the parent with insets (left, bottom, right, top).
    UiRect& stretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f);
};

/// Where an element stands: its rectangle in canvas units and what its own offsets and sizes are
/// multiplied by (its `layout_scale`).
struct Placement {
    Rect rect;
    float scale = 1.f;
};
/// One step of the layout: where `r` stands inside its parent's placement on a canvas of
/// `canvas_size` units. An element below no other rectangle is placed inside
/// `{{0, 0, canvas_size}, 1}`, and a canvas's own rectangle is exactly that; `canvas_rect` and
/// `layout_scale` are this step applied from the canvas down, so a walk over many elements can
/// place each ancestor once and get the same numbers.
Placement place_in(const UiRect& r, const Placement& parent, Vec2 canvas_size);

/// Something drawn: an image or a text.
class Graphic : public Component {
public:
    Vec4 color{1.f};
    /// Whether the hit test sees this element.
    bool raycast_target = true;
    /// Drawn, with everything below it, in the look of a control that cannot act (greyed and
    /// faded), as a button that cannot be used is.
    bool greyed = false;
};

enum class ImageType { Simple, Sliced, Filled };

/// Stencil comparisons an image's material can use, numbered as comparison functions usually are.
inline constexpr int kStencilInsideMask = 3;  ///< equal: only inside the innermost mask around it
inline constexpr int kStencilNotEqual = 6;    ///< not equal: only outside that mask's shape
inline constexpr int kStencilAlways = 8;

class Image : public Graphic {
public:
    /// Name of the sprite to draw; empty draws a plain coloured rectangle.
    std::string sprite;
    ImageType type = ImageType::Simple;
    /// Corner radius of a sliced panel, in canvas units.
    float corner_radius = 0.f;
    /// Fill amount 0..1 for filled images (bars).
    float fill_amount = 1.f;
    /// Stencil comparison of the image's material (mask tests): `kStencilAlways`,
    /// `kStencilInsideMask` (only inside the mask around it) or `kStencilNotEqual` (only outside it).
    int stencil_comp = kStencilAlways;
    /// This image masks its children (they are drawn only inside it).
    bool mask = false;
    /// Turns the picture about its middle, degrees counter-clockwise (the hit test ignores it).
    float rotation = 0.f;

    /// Sizes the element to the sprite's own size (one canvas unit per pixel of artwork), as the
    /// engine's table of sprite sizes gives it. False, and nothing changes, for a sprite it does not
    /// know or an element without a rectangle.
    bool set_native_size();
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    Text() { raycast_target = false; }
    std::string text;
    float font_size = 48.f;  ///< in canvas units
    bool bold = false;
    TextAlign align = TextAlign::Center;
    Vec4 outline{0.f, 0.f, 0.f, 0.f};  ///< outline colour; alpha 0 draws none
};

/// A control that calls its bound operations when it is clicked.
class Button : public Component {
public:
    bool interactable = true;
    /// Operations bound in the scene, called in order on a click.
    std::vector<std::function<void()>> on_click;

    /// Whether a click would reach the bound operations now.
    bool usable() const { return interactable && is_active_and_enabled(); }
    /// Performs a click (the event system calls this).
    void click();
    /// True for a few frames after a press, for the pressed look.
    float pressed_glow = 0.f;
};

class Slider : public Component {
public:
    float min_value = 0.f;
    float max_value = 1.f;
    float value = 0.f;
    bool interactable = true;
    std::vector<std::function<void(float)>> on_value_changed;
    void set_value(float v);
    float normalized() const;
};

/// A text label placed in the 3D scene (above a paddock, on a sign).
class WorldText : public Component {
public:
    std::string text;
    float height = 0.6f;  ///< glyph height in world units
    Vec4 color{1.f};
    Vec4 outline{0.f, 0.f, 0.f, 0.8f};
    bool bold = true;
    bool billboard = true;  ///< faces the camera; otherwise faces the object's +z
    bool on_top = false;    ///< drawn over the scene like a label: nothing in the world hides it
    TextAlign align = TextAlign::Center;  ///< which end of the line stands at the object
    /// A billboard's shift along the camera's right and up, metres at the object's scale: texts
    /// side by side on one line of the screen whichever way the object faces.
    Vec2 facing_offset{0.f};
};

/// Elements the pointer down event and drags are reported to.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void on_pointer_down(Vec2 screen) {}
    virtual void on_drag(Vec2 screen) {}
    virtual void on_pointer_up(Vec2 screen) {}
};

/// What a drag event tells its handler.
struct PointerEventData {
    Vec2 position{0.f};        ///< the pointer now, screen pixels
    Vec2 press_position{0.f};  ///< where the press began
    Vec2 delta{0.f};           ///< movement since the last event of this drag
    /// The camera of the canvas that was pressed; null for a canvas drawn over the screen, whose
    /// canvas space maps straight onto screen pixels.
    const Camera* press_camera = nullptr;
    /// The topmost element under the pointer now, if any.
    SceneObject* pointer_enter = nullptr;
};

/// Elements that follow drags: a drag begins once a press has moved `EventSystem::kDragThreshold`
/// pixels, reports every move, and ends when the pointer is let go. Only the element the press
/// began on (or its nearest ancestor with a drag handler) hears of it.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void on_begin_drag(const PointerEventData& data) {}
    virtual void on_drag(const PointerEventData& data) {}
    virtual void on_end_drag(const PointerEventData& data) {}
};

/// Projects a screen point onto the plane of `plane`'s rectangle and gives the point in canvas
/// space (the space of `UiRect::position`). `camera` is the camera of the press; a canvas drawn
/// over the screen needs none. None when the rectangle is not on a canvas.
std::optional<Vec2> screen_point_to_plane(const UiRect& plane, Vec2 screen, const Camera* camera);

/// Every graphic under `screen`, topmost first (reverse draw order); only active, enabled
/// graphics with `raycast_target` set count.
std::vector<Graphic*> hit_test(const Scene& scene, Vec2 screen);

/// Every graphic of every canvas in draw order (canvas sort order, then tree order).
std::vector<Graphic*> draw_list(const Scene& scene);

/// The button that a click at `screen` reaches: the first button on the topmost hit graphic's
/// object or its ancestors. Null when that button is not usable or nothing is hit.
Button* button_at(const Scene& scene, Vec2 screen);

/// Turns pointer presses into button clicks and slider drags. One per scene, placed first so
/// it runs before the game's own input handling each frame.
class EventSystem : public Component {
public:
    /// Pixels a press must move before it becomes a drag (a tap that wobbles is still a tap).
    static constexpr float kDragThreshold = 6.f;

    void on_update() override;
    /// The object the current press started on (for drags), if any.
    Ref<SceneObject> pressed;

private:
    void press(Vec2 p);
    void move(Vec2 p);
    void release(Vec2 p);
    PointerEventData event_data(Vec2 p) const;
    Ref<Button> pressed_button_;
    std::vector<Ref<Button>> glowing_;
    Ref<Slider> dragged_slider_;
    Component* drag_target_ = nullptr;  // the drag handler of the press, while `drag_life_` lives
    std::shared_ptr<Lifetime> drag_life_;
    bool dragging_ = false;
    Vec2 press_at_{0.f};
    Vec2 last_drag_{0.f};
    bool touch_mode_ = false;
    Vec2 last_{0.f};
};

}  // namespace engine::ui
