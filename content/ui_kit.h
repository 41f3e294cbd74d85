// Small helpers for authoring screens: panels, texts and buttons below a canvas, in the canvas's
// reference units. They only build objects; what a screen means is wired by the scene builder.
#pragma once

#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace content {

using engine::Vec2;
using engine::Vec4;

/// Colours of the game's flat look.
namespace palette {
inline const Vec4 kPanel{0.99f, 0.96f, 0.88f, 0.97f};
inline const Vec4 kPanelDark{0.24f, 0.17f, 0.12f, 0.85f};
inline const Vec4 kButton{0.36f, 0.72f, 0.28f, 1.f};
inline const Vec4 kButtonAlt{0.98f, 0.66f, 0.16f, 1.f};
inline const Vec4 kText{0.27f, 0.18f, 0.11f, 1.f};
inline const Vec4 kTextLight{1.f, 1.f, 1.f, 1.f};
inline const Vec4 kShade{0.f, 0.f, 0.f, 0.45f};
}  // namespace palette

/// A plain object with a rectangle.
engine::SceneObject& ui_node(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                             Vec2 position, Vec2 size);

/// A rounded panel (an image); `sprite` empty draws the colour alone.
engine::ui::Image& ui_panel(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                            Vec2 position, Vec2 size, Vec4 color, const std::string& sprite = "",
                            float corner = 24.f);

/// A text.
engine::ui::Text& ui_text(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                          Vec2 position, Vec2 size, const std::string& text, float font_size,
                          Vec4 color = palette::kText, bool bold = true);

/// A button with a label; `action` is bound to its click.
engine::ui::Button& ui_button(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                              Vec2 position, Vec2 size, const std::string& label, std::function<void()> action,
                              Vec4 color = palette::kButton, const std::string& icon = "");

/// A full-screen canvas at the given sort order.
engine::ui::Canvas& ui_canvas(engine::Scene& s, const std::string& name, int sort_order = 0);

}  // namespace content
