#include "platform/render/scene_render.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {

bool is_descendant(const Transform* t, const Transform* ancestor) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

/// How a control that cannot act is drawn: its colours drained and a little faded.
const Vec4 kDisabledTint{0.85f, 0.85f, 0.85f, 0.8f};

/// An id looked up by name once and kept while the name stays the same. A name the assets do not
/// know (yet: the art is made while the game loads) is looked up again next time.
struct NamedId {
    std::string name;
    std::uint32_t id = 0;

    template <class Find>
    std::uint32_t get(const std::string& wanted, Find find) {
        if (id == 0 || name != wanted) {
            name = wanted;
            id = find(wanted);
        }
        return id;
    }
};

/// One rectangle of the interface that a drawn graphic or one of its ancestors stands on. Nodes
/// come after the node of their parent, so one pass from the front places them all.
struct UiNode {
    const ui::UiRect* rect = nullptr;
    int parent = -1;         // node this one is placed inside; -1: the canvas itself
    int canvas = -1;         // index into `WalkLists::ui_canvases`; -1: on no canvas
    bool is_canvas = false;  // the rectangle of a canvas: the whole canvas
};

/// What can make a graphic look disabled: a button on it or an ancestor that cannot be used (its
/// being active and enabled is part of the structure), or a graphic there marked as greyed.
struct DisabledSource {
    const ui::Button* button = nullptr;
    bool button_active = false;
    const ui::Graphic* graphic = nullptr;
};

struct UiEntry {
    const ui::Graphic* graphic = nullptr;
    int node = -1;  // -1: no rectangle, nothing drawn (masks still end here)
    const ui::Image* image = nullptr;
    const ui::ParticleEffect* effect = nullptr;
    const ui::Text* text = nullptr;
    std::size_t disabled_begin = 0, disabled_end = 0;  // range of `WalkLists::disabled`
    NamedId sprite;
};

/// A mask open during the interface walk: the element whose subtree it covers and its shape.
struct OpenMask {
    const Transform* owner;
    UiItem shape;
};

struct SpriteEntry {
    const SpriteRenderer* renderer = nullptr;
    NamedId sprite;
};

/// What the walk draws from, collected again only when the scene's structure changes: every
/// active, enabled component of each kind in tree order, and the interface's graphics in draw
/// order with what placing and greying them needs.
struct WalkLists {
    std::uint64_t structure = 0;  // the scene's structure version these were collected at
    const RenderAssets* assets = nullptr;
    std::vector<const Camera*> cameras;
    std::vector<const MeshRenderer*> meshes;
    std::vector<const Light*> lights;
    std::vector<SpriteEntry> sprites;
    std::vector<const ui::WorldText*> texts;
    std::vector<const ParticleSystem*> particles;

    // The interface.
    bool have_interface = false;
    std::vector<std::pair<const ui::Canvas*, int>> drawn_canvases;  // with the sort order used
    std::vector<const ui::Canvas*> ui_canvases;
    std::vector<UiNode> ui_nodes;
    std::vector<UiEntry> ui;
    std::vector<DisabledSource> disabled;
    // Per frame, kept for their room.
    std::vector<ui::Placement> placements;
    std::vector<float> canvas_scale;
    std::vector<Vec2> canvas_size;
    std::vector<OpenMask> masks;

    NamedId regular_font, bold_font, rounded_sprite;
};

template <class T>
void collect_live(const Scene& scene, std::vector<const T*>& out) {
    out.clear();
    for (const T* c : scene.find_all<T>(false))
        if (c->is_active_and_enabled()) out.push_back(c);
}

void collect_interface(const Scene& scene, WalkLists& w) {
    w.drawn_canvases.clear();
    for (const ui::Canvas* c : scene.find_all<ui::Canvas>(false))
        if (c->is_active_and_enabled()) w.drawn_canvases.emplace_back(c, c->sort_order);
    w.ui_canvases.clear();
    w.ui_nodes.clear();
    w.ui.clear();
    w.disabled.clear();
    std::unordered_map<const ui::UiRect*, int> node_of;
    std::unordered_map<const ui::Canvas*, int> canvas_of;
    auto canvas_index = [&](const ui::Canvas* c) {
        if (!c) return -1;
        auto [it, fresh] = canvas_of.emplace(c, int(w.ui_canvases.size()));
        if (fresh) w.ui_canvases.push_back(c);
        return it->second;
    };
    // The same chain `UiRect::canvas_rect` follows: up through parents with a rectangle, stopping
    // at a canvas.
    auto node = [&](auto& self, const ui::UiRect& r) -> int {
        if (auto it = node_of.find(&r); it != node_of.end()) return it->second;
        UiNode n;
        n.rect = &r;
        n.canvas = canvas_index(r.canvas());
        n.is_canvas = r.object().get<ui::Canvas>() != nullptr;
        const Transform* pt = r.transform().parent();
        const ui::UiRect* pr = pt ? pt->object().get<ui::UiRect>() : nullptr;
        if (pr && !n.is_canvas) n.parent = self(self, *pr);
        int index = int(w.ui_nodes.size());
        w.ui_nodes.push_back(n);
        node_of.emplace(&r, index);
        return index;
    };
    for (ui::Graphic* g : ui::draw_list(scene)) {
        UiEntry e;
        e.graphic = g;
        if (const auto* rect = g->object().get<ui::UiRect>()) e.node = node(node, *rect);
        e.image = dynamic_cast<const ui::Image*>(g);
        e.effect = e.image ? nullptr : dynamic_cast<const ui::ParticleEffect*>(g);
        e.text = e.image || e.effect ? nullptr : dynamic_cast<const ui::Text*>(g);
        e.disabled_begin = w.disabled.size();
        for (const Transform* t = &g->transform(); t; t = t->parent()) {
            const SceneObject& o = t->object();
            if (const auto* b = o.get<ui::Button>()) w.disabled.push_back({b, b->is_active_and_enabled(), nullptr});
            for (const ui::Graphic* other : o.get_all<ui::Graphic>()) w.disabled.push_back({nullptr, false, other});
        }
        e.disabled_end = w.disabled.size();
        w.ui.push_back(std::move(e));
    }
}

void collect(const Scene& scene, const RenderAssets& assets, bool interface, WalkLists& w) {
    if (w.assets != &assets) w = WalkLists{};
    w.structure = scene.structure_version();
    w.assets = &assets;
    collect_live(scene, w.cameras);
    collect_live(scene, w.meshes);
    collect_live(scene, w.lights);
    std::vector<const SpriteRenderer*> sprites;
    collect_live(scene, sprites);
    // Sprites keep their looked-up pictures where the same renderer is still drawn.
    std::unordered_map<const SpriteRenderer*, NamedId> known;
    for (SpriteEntry& e : w.sprites) known.emplace(e.renderer, std::move(e.sprite));
    w.sprites.clear();
    for (const SpriteRenderer* s : sprites) {
        SpriteEntry e;
        e.renderer = s;
        if (auto it = known.find(s); it != known.end()) e.sprite = std::move(it->second);
        w.sprites.push_back(std::move(e));
    }
    collect_live(scene, w.texts);
    collect_live(scene, w.particles);
    w.have_interface = interface;
    if (interface)
        collect_interface(scene, w);
    else
        w.drawn_canvases.clear();
}

/// The lists to walk: those kept with `scene`, collected again when its structure (or the
/// assets, or a canvas's sort order) changed since; without `reuse`, `fresh` collected anew,
/// leaving the kept ones alone.
WalkLists& walk_lists(const Scene& scene, const RenderAssets& assets, bool interface, bool reuse,
                      WalkLists& fresh) {
    if (!reuse) {
        collect(scene, assets, interface, fresh);
        return fresh;
    }
    WalkLists& w = scene.kept_data<WalkLists>();
    bool canvases_moved = false;
    for (const auto& [c, order] : w.drawn_canvases)
        if (c->sort_order != order) canvases_moved = true;
    if (w.structure != scene.structure_version() || w.assets != &assets || canvases_moved ||
        (interface && !w.have_interface))
        collect(scene, assets, interface, w);
    return w;
}

const Camera* main_camera(const WalkLists& w) {
    for (const Camera* c : w.cameras)
        if (c->main) return c;
    return nullptr;
}

// ---- one component into the frame ----------------------------------------------------------

void emit_mesh(const MeshRenderer& r, RenderFrame& f) {
    if (!r.mesh) return;
    f.meshes.push_back(mesh_draw_of(r, f));
}

void emit_light(const Light& l, bool& have_sun, RenderFrame& f) {
    if (l.type == Light::Type::Directional) {
        // The first directional light is the sun; further ones are ignored.
        if (have_sun) return;
        have_sun = true;
        f.environment.sun_direction = l.transform().forward();
        f.environment.sun_colour = l.colour;
        f.environment.sun_intensity = l.intensity;
    } else {
        f.lights.push_back({l.transform().position(), l.colour, l.intensity, l.range});
    }
}

void emit_sprite(const SpriteRenderer& s, SpriteId sprite, Vec3 cam_right, Vec3 cam_up, RenderFrame& f) {
    SpriteDraw d;
    d.sprite = sprite;
    if (!d.sprite) return;
    Vec3 scale = s.transform().lossy_scale();
    d.position = s.transform().position() + (cam_right * s.facing_offset.x + cam_up * s.facing_offset.y) * scale.y;
    d.size = s.size * Vec2(scale.x, s.billboard ? scale.y : scale.z);
    d.pivot = Vec2(0.5f);
    d.tint = s.color;
    d.billboard = s.billboard;
    d.on_top = s.on_top;
    // Lying flat: the picture's up runs along the object's +z.
    d.rotation = s.transform().rotation() * angle_axis(90.f, kRight);
    f.sprites.push_back(d);
}

void emit_world_text(const ui::WorldText& t, FontId regular, FontId bold, Vec3 cam_right, Vec3 cam_up,
                     RenderFrame& f) {
    if (t.text.empty()) return;
    TextDraw& d = f.texts.emplace_back();
    d.text = t.text;
    d.font = t.bold ? bold : regular;
    const float scale = t.transform().lossy_scale().y;
    d.position = t.transform().position() + (cam_right * t.facing_offset.x + cam_up * t.facing_offset.y) * scale;
    d.size = t.height * scale;
    d.colour = t.color;
    d.outline_colour = t.outline;
    d.outline = t.outline.w > 0.f ? 0.1f : 0.f;
    d.billboard = t.billboard;
    d.on_top = t.on_top;
    d.align = t.align == ui::TextAlign::Left    ? HAlign::Left
              : t.align == ui::TextAlign::Right ? HAlign::Right
                                                : HAlign::Centre;
    // Readable from in front: the text faces the object's +z, so it reads along -x of a
    // rotation turned half a circle.
    d.rotation = t.transform().rotation() * yaw_rotation(180.f);
}

void append_interface_from(WalkLists& w, const RenderAssets& assets, const SceneRenderOptions& options,
                           RenderFrame& frame);

}  // namespace

MeshDraw mesh_draw_of(const MeshRenderer& r, RenderFrame& frame) {
    MeshDraw d{r.mesh, r.material, r.transform().world_matrix(), r.tint};
    if (r.parts.empty()) return d;
    d.first_part = int(frame.part_matrices.size());
    Mat4 to_model(1.f);
    bool inverted = false;
    for (const Ref<Transform>& part : r.parts) {
        const Transform* t = part.get();
        if (!t) {
            frame.part_matrices.push_back(Mat4(1.f));
        } else if (t->parent() == &r.transform()) {
            // The usual case: the parts hang right under the renderer's object.
            frame.part_matrices.push_back(t->local_matrix());
        } else {
            if (!inverted) to_model = glm::inverse(d.model);
            inverted = true;
            frame.part_matrices.push_back(to_model * t->world_matrix());
        }
    }
    return d;
}

RenderFrame build_render_frame(const Scene& scene, const RenderAssets& assets,
                               const SceneRenderOptions& options) {
    WalkLists fresh;
    WalkLists& w = walk_lists(scene, assets, options.interface, options.reuse_lists, fresh);
    RenderFrame f;
    f.environment = options.environment;
    // Billboards shift along the camera's own right and up.
    Vec3 cam_right = kRight, cam_up = kUp;
    const Camera* cam = main_camera(w);
    f.world = cam != nullptr;
    if (cam) {
        const Quat rotation = cam->transform().rotation();
        cam_right = rotation * kRight;
        cam_up = rotation * kUp;
        f.camera.position = cam->transform().position();
        f.camera.rotation = rotation;
        f.camera.fov_y = cam->field_of_view;
        f.camera.near_plane = cam->near_plane;
        f.camera.far_plane = cam->far_plane;
    }
    f.meshes.reserve(w.meshes.size());
    for (const MeshRenderer* r : w.meshes) emit_mesh(*r, f);
    bool have_sun = false;
    for (const Light* l : w.lights) emit_light(*l, have_sun, f);
    f.sprites.reserve(w.sprites.size());
    for (SpriteEntry& e : w.sprites) {
        SpriteId id = e.sprite.get(e.renderer->sprite, [&](const std::string& n) { return assets.find_sprite(n); });
        emit_sprite(*e.renderer, id, cam_right, cam_up, f);
    }
    auto font = [&](const std::string& n) { return assets.find_font(n); };
    FontId regular = w.regular_font.get(options.regular_font, font), bold = w.bold_font.get(options.bold_font, font);
    f.texts.reserve(w.texts.size());
    for (const ui::WorldText* t : w.texts) emit_world_text(*t, regular, bold, cam_right, cam_up, f);
    for (const ParticleSystem* p : w.particles) p->effects.append_to(f.particles);
    if (options.interface) append_interface_from(w, assets, options, f);
    return f;
}

void append_interface(const Scene& scene, const RenderAssets& assets, const SceneRenderOptions& options,
                      RenderFrame& frame) {
    WalkLists fresh;
    append_interface_from(walk_lists(scene, assets, true, options.reuse_lists, fresh), assets, options, frame);
}

namespace {

/// Every rectangle placed once, parents first; the numbers are those of `UiRect::screen_rect`
/// and `layout_scale`, which make the same steps from the canvas down.
void place_rectangles(WalkLists& w) {
    w.canvas_scale.resize(w.ui_canvases.size());
    w.canvas_size.resize(w.ui_canvases.size());
    for (std::size_t i = 0; i < w.ui_canvases.size(); ++i) {
        w.canvas_scale[i] = w.ui_canvases[i]->scale_factor();
        w.canvas_size[i] = w.ui_canvases[i]->size_in_units();
    }
    w.placements.resize(w.ui_nodes.size());
    for (std::size_t i = 0; i < w.ui_nodes.size(); ++i) {
        const UiNode& n = w.ui_nodes[i];
        const Vec2 canvas_size = n.canvas >= 0 ? w.canvas_size[std::size_t(n.canvas)] : Vec2(0.f);
        if (n.parent >= 0) {
            w.placements[i] = ui::place_in(*n.rect, w.placements[std::size_t(n.parent)], canvas_size);
        } else {
            ui::Placement whole;
            whole.rect = {0.f, 0.f, canvas_size.x, canvas_size.y};
            w.placements[i] = n.is_canvas ? whole : ui::place_in(*n.rect, whole, canvas_size);
        }
    }
}

/// An image's picture, nine-slice borders, fill and masking on the item made for it (the last of
/// `frame.ui`); a mask also opens with a stencil item of its own after it.
void image_item(UiEntry& e, const ui::Image& img, float scale, const RenderAssets& assets, SpriteId rounded,
                std::vector<OpenMask>& masks, RenderFrame& frame) {
    UiItem& it = frame.ui.back();
    it.rotation = img.rotation;
    if (img.stencil_comp == ui::kStencilInsideMask) it.mask_level = std::max(it.mask_level, 1);
    if (img.stencil_comp == ui::kStencilNotEqual) {
        it.mask_level = std::max(it.mask_level, 1);
        it.outside_mask = true;
    }
    if (!img.sprite.empty()) {
        it.sprite = e.sprite.get(img.sprite, [&](const std::string& n) { return assets.find_sprite(n); });
        it.nine_slice = img.type == ui::ImageType::Sliced;
        // A sliced sprite's corners scale with the canvas: `corner_radius` is the width of its
        // left border in canvas units.
        const Sprite* sp = assets.sprite(it.sprite);
        if (it.nine_slice && img.corner_radius > 0.f && sp && sp->border.x > 0.f)
            it.border_scale = img.corner_radius * scale / sp->border.x;
    } else if (img.corner_radius > 0.f && rounded) {
        it.sprite = rounded;
        it.nine_slice = true;
        const Sprite* sp = assets.sprite(rounded);
        it.border_scale = sp && sp->border.x > 0.f ? img.corner_radius * scale / sp->border.x : 1.f;
    }
    if (img.type == ui::ImageType::Filled) it.fill = img.fill_amount;
    if (img.mask) {
        UiItem m = it;
        m.kind = UiItem::Kind::MaskBegin;
        m.mask_level = int(masks.size()) + 1;
        m.fill = 1.f;
        frame.ui.push_back(m);
        masks.push_back({&img.transform(), m});
    }
}

/// A particle effect's item (the last of `frame.ui`) becomes one small picture a particle,
/// around the rectangle's middle.
void effect_items(UiEntry& e, const ui::ParticleEffect& fx, const ui::Rect& r, float scale,
                  const RenderAssets& assets, RenderFrame& frame) {
    const UiItem base = frame.ui.back();
    frame.ui.pop_back();
    SpriteId sprite = e.sprite.get(fx.sprite, [&](const std::string& n) { return assets.find_sprite(n); });
    Vec2 centre = Vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    for (const ui::ParticleEffect::Particle& p : fx.particles()) {
        UiItem& pi = frame.ui.emplace_back(base);
        float size = fx.size_of(p) * scale;
        pi.size = Vec2(size);
        pi.position = centre + p.offset * scale - pi.size * 0.5f;
        pi.rotation = p.rotation;
        pi.colour = fx.colour_of(p);
        pi.sprite = sprite;
    }
}

void text_item(const ui::Text& txt, float scale, FontId regular, FontId bold, UiItem& it) {
    it.kind = UiItem::Kind::Text;
    it.text = txt.text;
    it.font = txt.bold ? bold : regular;
    it.font_size = txt.font_size * scale;
    it.align = txt.align == ui::TextAlign::Left    ? HAlign::Left
               : txt.align == ui::TextAlign::Right ? HAlign::Right
                                                   : HAlign::Centre;
    it.valign = VAlign::Middle;
    it.wrap = true;
    it.outline_colour = txt.outline;
    it.outline = txt.outline.w > 0.f ? std::max(1.f, it.font_size * 0.08f) : 0.f;
}

/// Whether a control that cannot act covers the entry: it, its label and icon are drained to grey.
bool drawn_disabled(const WalkLists& w, const UiEntry& e) {
    for (std::size_t i = e.disabled_begin; i < e.disabled_end; ++i) {
        const DisabledSource& d = w.disabled[i];
        if (d.button ? !(d.button->interactable && d.button_active) : d.graphic->greyed) return true;
    }
    return false;
}

void append_interface_from(WalkLists& w, const RenderAssets& assets, const SceneRenderOptions& options,
                           RenderFrame& frame) {
    auto font = [&](const std::string& n) { return assets.find_font(n); };
    FontId regular = w.regular_font.get(options.regular_font, font), bold = w.bold_font.get(options.bold_font, font);
    SpriteId rounded =
        w.rounded_sprite.get(options.rounded_sprite, [&](const std::string& n) { return assets.find_sprite(n); });
    place_rectangles(w);

    std::vector<OpenMask>& masks = w.masks;
    masks.clear();
    auto close_mask = [&]() {
        UiItem end = masks.back().shape;
        end.kind = UiItem::Kind::MaskEnd;
        frame.ui.push_back(end);
        masks.pop_back();
    };
    frame.ui.reserve(frame.ui.size() + w.ui.size());
    for (UiEntry& e : w.ui) {
        const ui::Graphic* g = e.graphic;
        const Transform* t = &g->transform();
        // Masks end where their subtree ends.
        while (!masks.empty() && !is_descendant(t, masks.back().owner)) close_mask();
        if (e.node < 0) continue;
        const UiNode& node = w.ui_nodes[std::size_t(e.node)];
        const ui::Placement& placed = w.placements[std::size_t(e.node)];
        const float canvas_scale = node.canvas >= 0 ? w.canvas_scale[std::size_t(node.canvas)] : 1.f;
        const ui::Rect r{placed.rect.x * canvas_scale, placed.rect.y * canvas_scale, placed.rect.w * canvas_scale,
                         placed.rect.h * canvas_scale};
        // Pixels per authored unit: the canvas's scale and the element's own (a panel fitted
        // into a narrow screen draws its corners and texts smaller with it).
        float scale = canvas_scale * placed.scale;
        if (e.text && e.text->text.empty()) continue;
        UiItem& it = frame.ui.emplace_back();
        it.position = Vec2(r.x, r.y);
        it.size = Vec2(r.w, r.h);
        it.colour = g->color;
        it.mask_level = int(masks.size());
        if (drawn_disabled(w, e)) {
            it.colour *= kDisabledTint;
            it.grey = 0.8f;
        }
        if (e.image)
            image_item(e, *e.image, scale, assets, rounded, masks, frame);
        else if (e.effect)
            effect_items(e, *e.effect, r, scale, assets, frame);
        else if (e.text)
            text_item(*e.text, scale, regular, bold, it);
        else
            frame.ui.pop_back();  // a kind of graphic the walk does not draw
    }
    while (!masks.empty()) close_mask();
}

}  // namespace

void ParticleSystem::on_late_update() {
    effects.set_density(quality_preset(engine().quality).particle_density);
    effects.update(clock().delta);
}

}  // namespace engine
