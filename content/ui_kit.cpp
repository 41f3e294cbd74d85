/*
 * Builds the pieces of the game's screens as scene objects: each helper creates an object with a
 * UiRect, adds the component it is for and returns a reference that the caller may adjust further.
 * The larger pieces rest on the smaller ones, so a button is a panel with an optional icon and
 * label inside it. The overloads that take a spec unpack it into the positional ones and then
 * apply what those have no parameter for. Palette colours also select painted art, and text is
 * fitted to its box at the moment it is built, using the text scale of that moment.
 */
#include "content/ui_kit.h"

#include <algorithm>

#include "content/text_fit.h"
#include "content/texts.h"

#include "platform/ui/slider_fill.h"

namespace content {

namespace {

struct ButtonFace {
    const char* sprite;
    Vec4 outline;  ///< the label's outline: a darker shade of the face
};

// The painted face of a palette colour; null for colours the sheet has no face for.
const ButtonFace* button_face(Vec4 color) {
    // Colours are matched exactly, so a palette colour altered even slightly finds no face and the
    // button falls back to a plain panel. The faces are static because callers receive pointers to
    // them.
    static const ButtonFace green{"ui/button_green", {0.2f, 0.45f, 0.12f, 0.9f}};
    static const ButtonFace orange{"ui/button_orange", {0.62f, 0.33f, 0.05f, 0.9f}};
    static const ButtonFace blue{"ui/button_blue", {0.1f, 0.3f, 0.55f, 0.9f}};
    static const ButtonFace red{"ui/button_red", {0.55f, 0.12f, 0.1f, 0.9f}};
    if (color == palette::kButton) return &green;
    if (color == palette::kButtonAlt) return &orange;
    if (color == palette::kButtonBlue) return &blue;
    if (color == palette::kButtonClose) return &red;
    return nullptr;
}

// Null means no painted art, and ui_panel then keeps the flat colour it was given.
const char* panel_sprite(Vec4 color) {
    if (color == palette::kPanel) return "ui/panel";
    if (color == palette::kPanelDark) return "ui/panel_dark";
    return nullptr;
}

}  // namespace

engine::SceneObject& ui_node(engine::Scene& s, engine::Transform& parent, const std::string& name,
                             Vec2 anchor, Vec2 position, Vec2 size) {
    engine::SceneObject& o = s.create(name, &parent);
    o.add<engine::ui::UiRect>().place(anchor, position, size);
    return o;
}

// An explicit sprite is used as given, with the colour as its tint. Painted art steps in only when
// the sprite is empty and the corner is above zero, so a square shade in a panel colour stays
// flat.
engine::ui::Image& ui_panel(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                            Vec2 position, Vec2 size, Vec4 color, const std::string& sprite, float corner) {
    engine::SceneObject& o = ui_node(s, parent, name, anchor, position, size);
    auto& img = o.add<engine::ui::Image>();
    img.color = color;
    img.sprite = sprite;
    img.corner_radius = corner;
    img.type = corner > 0.f ? engine::ui::ImageType::Sliced : engine::ui::ImageType::Simple;
    if (sprite.empty() && corner > 0.f)
        if (const char* painted = panel_sprite(color)) {
            // The painted panel carries its own colours; its rim scales with the corner.
            img.sprite = painted;
            img.color = Vec4(1.f);
            // A corner of 10 is raised to 28, one of 40 stays 40.
            img.corner_radius = std::max(corner, 28.f);
        }
    return img;
}

engine::ui::Text& ui_text(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                          Vec2 position, Vec2 size, const std::string& text, float font_size, Vec4 color,
                          bool bold) {
    // Every language's words fit the box the layout gives them (see content/text_fit.h).
    const TextFit fit = fit_text(text, font_size * text_scale(), size, bold, kLeastFont);
    // The object takes the box that fit_text chose, which need not equal the size asked for.
    engine::SceneObject& o = ui_node(s, parent, name, anchor, position, fit.box);
    auto& t = o.add<engine::ui::Text>();
    t.text = text;
    t.font_size = fit.font_size;
    t.color = color;
    t.bold = bold;
    // Light text floats over the field: a soft dark edge keeps it readable on grass and sky.
    if (color == palette::kTextLight || color == palette::kGold) t.outline = Vec4(0.12f, 0.08f, 0.05f, 0.55f);
    return t;
}

engine::ui::Image& ui_icon(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                           Vec2 position, Vec2 size, const std::string& sprite, Vec4 color) {
    auto& img = ui_panel(s, parent, name, anchor, position, size, color, sprite, 0.f);
    // The icon lies over its button, so it must not catch the press meant for the button.
    img.raycast_target = false;
    return img;
}

engine::ui::Button& ui_button(engine::Scene& s, engine::Transform& parent, const std::string& name,
                              Vec2 anchor, Vec2 position, Vec2 size, const std::string& label,
                              std::function<void()> action, Vec4 color, const std::string& icon) {
    const ButtonFace* look = button_face(color);
    // The shorter side sets the corner: a 340 by 115 button gets 34.5.
    float corner = std::min(size.x, size.y) * 0.3f;
    auto& img = look ? ui_panel(s, parent, name, anchor, position, size, Vec4(1.f), look->sprite, corner)
                     : ui_panel(s, parent, name, anchor, position, size, color, "", corner);
    auto& b = img.object().add<engine::ui::Button>();
    // An empty action is not stored. Such a button can still be given one later through on_click.
    if (action) b.on_click.push_back(std::move(action));
    // The face's lip takes the bottom eighth: labels sit a little above the middle.
    const float lift = size.y * 0.05f;
    // At 340 by 115 the limit is 184, so the icon goes beside the label. At 100 by 110 it is 176,
    // so the icon goes above it.
    const bool wide = size.x >= size.y * 1.6f;
    Vec2 label_at(0.f, lift), label_size = size;
    float font = size.y * 0.42f;
    if (!icon.empty()) {
        if (label.empty()) {
            float side = std::min(size.x, size.y) * 0.66f;
            ui_icon(s, img.transform(), name + "Icon", Vec2(0.5f), Vec2(0.f, lift), Vec2(side), icon);
        } else if (wide) {
            // For 300 by 100 the icon is 70 across, and the label's box shrinks to 230 and moves
            // 31.5 to the right.
            float side = size.y * 0.7f;
            ui_icon(s, img.transform(), name + "Icon", {0.f, 0.5f}, {size.y * 0.55f, lift}, Vec2(side), icon);
            label_at.x = side * 0.45f;
            label_size.x = size.x - side;
        } else {
            float side = size.y * 0.55f;
            ui_icon(s, img.transform(), name + "Icon", {0.5f, 1.f}, {0.f, -size.y * 0.36f}, Vec2(side), icon);
            label_at.y = -size.y * 0.24f;
            // kLeastFont may lift the font above its share of the height, so the label's box grows
            // with it to 1.1 times the font.
            font = std::max(size.y * 0.27f, kLeastFont);
            label_size.y = std::max(size.y * 0.4f, font * 1.1f);
        }
    }
    font = std::max(font, kLeastFont);
    // A label of one mark ("X", "<") has the room to be drawn larger, and is read from further.
    if (label.size() == 1) font = std::max(font, size.y * 0.52f);
    if (!label.empty()) {
        auto& t = ui_text(s, img.transform(), name + "Label", Vec2(0.5f), label_at, label_size, label, font,
                          palette::kTextLight);
        // Replaces the soft edge that ui_text gives to light text.
        t.outline = look ? look->outline : Vec4(0.f, 0.f, 0.f, 0.5f);
    }
    return b;
}

engine::ui::Canvas& ui_canvas(engine::Scene& s, const std::string& name, int sort_order) {
    engine::SceneObject& o = s.create(name);
    auto& c = o.add<engine::ui::Canvas>();
    c.sort_order = sort_order;
    c.reference_resolution = {1920.f, 1080.f};
    // Laid out for a landscape screen 1080 units high; a portrait one keeps 1000 units across.
    c.keep_in_view = {1000.f, 1080.f};
    o.add<engine::ui::UiRect>().stretch();
    return c;
}

engine::SceneObject& ui_node(engine::Scene& s, engine::Transform& parent, const NodeSpec& n) {
    engine::SceneObject& o = ui_node(s, parent, n.name, n.anchor, n.at, n.size);
    // Stretching comes last and overrides the anchor, position and size just placed.
    if (n.stretch) o.get<engine::ui::UiRect>()->stretch();
    return o;
}

engine::ui::Image& ui_panel(engine::Scene& s, engine::Transform& parent, const PanelSpec& p) {
    auto& img = ui_panel(s, parent, p.name, p.anchor, p.at, p.size, p.color, p.sprite, p.corner);
    if (!p.clicks) img.raycast_target = false;
    return img;
}

engine::ui::Image& ui_icon(engine::Scene& s, engine::Transform& parent, const IconSpec& i) {
    return ui_icon(s, parent, i.name, i.anchor, i.at, i.size, i.sprite, i.color);
}

engine::ui::Text& ui_text(engine::Scene& s, engine::Transform& parent, const TextSpec& t) {
    auto& text = ui_text(s, parent, t.name, t.anchor, t.at, t.size, t.text, t.font_size, t.color, t.bold);
    text.align = t.align;
    // An outline with zero alpha counts as not given and leaves the one ui_text chose by colour.
    if (t.outline.w > 0.f) text.outline = t.outline;
    return text;
}

// The spec is only read and its action copied, so a caller can change a few members and build a
// second button from it, as the tutorial's arrows do.
engine::ui::Button& ui_button(engine::Scene& s, engine::Transform& parent, const ButtonSpec& b) {
    return ui_button(s, parent, b.name, b.anchor, b.at, b.size, b.label, b.action, b.color, b.icon);
}

// Call it once per slider, after its rectangle has its size, because each call adds another track
// and fill.
void ui_slider_look(engine::Scene& s, engine::ui::Slider& slider) {
    engine::SceneObject& o = slider.object();
    auto* rect = o.get<engine::ui::UiRect>();
    Vec2 size = rect ? rect->size_delta : Vec2(300.f, 30.f);
    float corner = size.y * 0.5f;
    auto& track = ui_panel(s, o.transform(), o.name + "Track", Vec2(0.5f), Vec2(0.f), size, Vec4(1.f),
                           "ui/slider_track", corner);
    auto& fill = ui_panel(s, o.transform(), o.name + "Fill", {0.f, 0.5f}, Vec2(0.f), size, Vec4(1.f),
                          "ui/slider_fill", corner);
    // With the pivot on the left edge, a change of width moves only the right end.
    fill.object().get<engine::ui::UiRect>()->pivot = {0.f, 0.5f};
    track.raycast_target = false;
    fill.raycast_target = false;
    // Fill goes to the front of the list first, then track before it. The order becomes track,
    // fill, then the children the slider already had.
    fill.transform().set_sibling_index(0);
    track.transform().set_sibling_index(0);
    auto& follow = o.add<engine::ui::SliderFill>();
    follow.slider = &slider;
    follow.fill = &fill;
    follow.full_width = size.x;
}

engine::ui::ParticleEffect& ui_particles(engine::Scene& s, engine::Transform& parent, const std::string& name,
                                         const std::string& sprite) {
    engine::SceneObject& o = s.create(name, &parent);
    o.add<engine::ui::UiRect>().stretch();
    auto& fx = o.add<engine::ui::ParticleEffect>();
    fx.sprite = sprite;
    return fx;
}

}  // namespace content
