// Small helpers for authoring screens: panels, texts and buttons below a canvas, in the canvas's
// reference units. They only build objects; what a screen means is wired by the scene builder.
//
// The look is flat and bright, the way a phone game for children reads at arm's length: cream
// panels with a wooden rim, fat rounded buttons with a darker lip, white labels with a soft
// outline. Panels and buttons in the palette's colours are drawn with the painted pieces of the
// sprite sheet; any other colour gets a plain rounded shape of that colour.
#pragma once

#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/ui.h"

namespace content {

using engine::Vec2;
using engine::Vec4;

/// Colours of the game's flat look.
namespace palette {
inline const Vec4 kPanel{1.f, 0.957f, 0.871f, 1.f};       ///< cream panel with a wooden rim
inline const Vec4 kPanelDark{0.16f, 0.2f, 0.26f, 0.72f};  ///< smoked glass over the field (counters)
inline const Vec4 kButton{0.43f, 0.77f, 0.27f, 1.f};      ///< green: go on, buy, start
inline const Vec4 kButtonAlt{0.98f, 0.63f, 0.2f, 1.f};    ///< orange: shop, merge, arrows
inline const Vec4 kButtonBlue{0.27f, 0.63f, 0.9f, 1.f};   ///< blue: boosters
inline const Vec4 kButtonClose{0.9f, 0.31f, 0.27f, 1.f};  ///< red: close
inline const Vec4 kText{0.35f, 0.22f, 0.13f, 1.f};        ///< brown text on cream
inline const Vec4 kTextSoft{0.55f, 0.36f, 0.2f, 1.f};     ///< lighter brown for secondary lines
inline const Vec4 kTextLight{1.f, 1.f, 1.f, 1.f};
inline const Vec4 kGold{1.f, 0.83f, 0.25f, 1.f};  ///< gold figures over dark glass
inline const Vec4 kShade{0.f, 0.f, 0.f, 0.45f};
inline const Vec4 kAlert{0.92f, 0.22f, 0.2f, 1.f};  ///< badges that want attention
}  // namespace palette

/// The least font size, canvas units, of any text on the interface: on the smallest screens the
/// canvas is drawn at about a third of a pixel per unit, and this keeps capitals 10 pixels high on
/// a phone held upright (390 pixels across) and 8 on a 360 by 360 window. A text on a panel that a
/// small screen draws smaller is given more.
inline constexpr float kLeastFont = 42.f;

// --- widgets described as data -----------------------------------------------------------------
//
// Each description names the widget and places it in its parent's rectangle: at `anchor` (0 to 1
// across the parent), moved by `at`, `size` big (canvas units). The rest says how it looks, with
// the kit's usual look as the default.

/// A plain object with a rectangle; `stretch` makes it cover its parent.
struct NodeSpec {
    std::string name;
    Vec2 anchor{0.5f};
    Vec2 at{0.f};
    Vec2 size{0.f};
    bool stretch = false;
};

/// A panel: the palette's panel for its colour, or `sprite` (with `corner` 0: a picture drawn
/// whole). `clicks` false lets taps pass through it.
struct PanelSpec {
    std::string name;
    Vec2 anchor{0.5f};
    Vec2 at{0.f};
    Vec2 size{0.f};
    Vec4 color = palette::kPanel;
    std::string sprite;
    float corner = 24.f;
    bool clicks = true;
};

/// A picture that takes no clicks.
struct IconSpec {
    std::string name;
    Vec2 anchor{0.5f};
    Vec2 at{0.f};
    Vec2 size{0.f};
    std::string sprite;
    Vec4 color{1.f};
};

/// A text; `outline` with alpha 0 keeps the kit's outline for the colour.
struct TextSpec {
    std::string name;
    Vec2 anchor{0.5f};
    Vec2 at{0.f};
    Vec2 size{0.f};
    std::string text;
    float font_size = 48.f;
    Vec4 color = palette::kText;
    bool bold = true;
    engine::ui::TextAlign align = engine::ui::TextAlign::Center;
    Vec4 outline{0.f};
};

/// A button with a label and an optional icon (see `ui_button`).
struct ButtonSpec {
    std::string name;
    Vec2 anchor{0.5f};
    Vec2 at{0.f};
    Vec2 size{0.f};
    std::string label;
    std::function<void()> action;
    Vec4 color = palette::kButton;
    std::string icon;
};

engine::SceneObject& ui_node(engine::Scene& s, engine::Transform& parent, const NodeSpec& node);
engine::ui::Image& ui_panel(engine::Scene& s, engine::Transform& parent, const PanelSpec& panel);
engine::ui::Image& ui_icon(engine::Scene& s, engine::Transform& parent, const IconSpec& icon);
engine::ui::Text& ui_text(engine::Scene& s, engine::Transform& parent, const TextSpec& text);
engine::ui::Button& ui_button(engine::Scene& s, engine::Transform& parent, const ButtonSpec& button);

// --- the same by position ----------------------------------------------------------------------

/// A plain object with a rectangle.
engine::SceneObject& ui_node(engine::Scene& s, engine::Transform& parent, const std::string& name,
                             Vec2 anchor, Vec2 position, Vec2 size);

/// A panel (an image). `sprite` empty draws the palette's panel for its colour (or a rounded
/// shape of that colour); a sprite with `corner` 0 is a picture drawn whole (icons).
engine::ui::Image& ui_panel(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                            Vec2 position, Vec2 size, Vec4 color, const std::string& sprite = "",
                            float corner = 24.f);

/// A text.
engine::ui::Text& ui_text(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                          Vec2 position, Vec2 size, const std::string& text, float font_size,
                          Vec4 color = palette::kText, bool bold = true);

/// A button with a label; `action` is bound to its click. Its face is the palette's button of
/// `color`; `icon` (a sprite) sits left of a wide button's label, above a square one's, or alone
/// in the middle of a button without a label (child "<name>Icon"; the label is "<name>Label").
engine::ui::Button& ui_button(engine::Scene& s, engine::Transform& parent, const std::string& name,
                              Vec2 anchor, Vec2 position, Vec2 size, const std::string& label,
                              std::function<void()> action, Vec4 color = palette::kButton,
                              const std::string& icon = "");

/// A picture that takes no clicks (decoration, icons beside figures).
engine::ui::Image& ui_icon(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                           Vec2 position, Vec2 size, const std::string& sprite, Vec4 color = Vec4(1.f));

/// A full-screen canvas at the given sort order.
engine::ui::Canvas& ui_canvas(engine::Scene& s, const std::string& name, int sort_order = 0);

/// Draws a slider as a track with a fill that follows the slider's value: "<name>Track" and
/// "<name>Fill" under the slider's object, behind anything already there.
void ui_slider_look(engine::Scene& s, engine::ui::Slider& slider);

/// An interface particle effect of `sprite`s over the whole of `parent` (bursts, glows); its
/// motion is set on the returned effect.
engine::ui::ParticleEffect& ui_particles(engine::Scene& s, engine::Transform& parent, const std::string& name,
                                         const std::string& sprite);

}  // namespace content
