#include "content/ui_kit.h"

namespace content {

engine::SceneObject& ui_node(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                             Vec2 position, Vec2 size) {
    engine::SceneObject& o = s.create(name, &parent);
    o.add<engine::ui::UiRect>().place(anchor, position, size);
    return o;
}

engine::ui::Image& ui_panel(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                            Vec2 position, Vec2 size, Vec4 color, const std::string& sprite, float corner) {
    engine::SceneObject& o = ui_node(s, parent, name, anchor, position, size);
    auto& img = o.add<engine::ui::Image>();
    img.color = color;
    img.sprite = sprite;
    img.corner_radius = corner;
    img.type = corner > 0.f ? engine::ui::ImageType::Sliced : engine::ui::ImageType::Simple;
    return img;
}

engine::ui::Text& ui_text(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                          Vec2 position, Vec2 size, const std::string& text, float font_size, Vec4 color,
                          bool bold) {
    engine::SceneObject& o = ui_node(s, parent, name, anchor, position, size);
    auto& t = o.add<engine::ui::Text>();
    t.text = text;
    t.font_size = font_size;
    t.color = color;
    t.bold = bold;
    return t;
}

engine::ui::Button& ui_button(engine::Scene& s, engine::Transform& parent, const std::string& name, Vec2 anchor,
                              Vec2 position, Vec2 size, const std::string& label, std::function<void()> action,
                              Vec4 color, const std::string& icon) {
    auto& img = ui_panel(s, parent, name, anchor, position, size, color, icon, size.y * 0.3f);
    auto& b = img.object().add<engine::ui::Button>();
    if (action) b.on_click.push_back(std::move(action));
    if (!label.empty())
        ui_text(s, img.transform(), name + "Label", Vec2(0.5f), Vec2(0.f), size, label, size.y * 0.42f,
                palette::kTextLight);
    return b;
}

engine::ui::Canvas& ui_canvas(engine::Scene& s, const std::string& name, int sort_order) {
    engine::SceneObject& o = s.create(name);
    auto& c = o.add<engine::ui::Canvas>();
    c.sort_order = sort_order;
    c.reference_resolution = {1920.f, 1080.f};
    o.add<engine::ui::UiRect>().stretch();
    return c;
}

}  // namespace content
