#include "platform/render/scene_render.h"

#include <algorithm>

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

/// A graphic of a button that cannot be used (its face, label or icon), or of an element marked
/// as greyed.
bool looks_disabled(const ui::Graphic& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        const SceneObject& o = t->object();
        if (const auto* b = o.get<ui::Button>(); b && !b->usable()) return true;
        for (const ui::Graphic* other : o.get_all<ui::Graphic>())
            if (other->greyed) return true;
    }
    return false;
}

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
    RenderFrame f;
    f.environment = options.environment;
    // Billboards shift along the camera's own right and up.
    Vec3 cam_right = kRight, cam_up = kUp;
    Camera* cam = Camera::main_camera(scene);
    f.world = cam != nullptr;
    if (cam) {
        cam_right = cam->transform().rotation() * kRight;
        cam_up = cam->transform().rotation() * kUp;
        f.camera.position = cam->transform().position();
        f.camera.rotation = cam->transform().rotation();
        f.camera.fov_y = cam->field_of_view;
        f.camera.near_plane = cam->near_plane;
        f.camera.far_plane = cam->far_plane;
    }
    for (MeshRenderer* r : scene.find_all<MeshRenderer>(false)) {
        if (!r->is_active_and_enabled() || !r->mesh) continue;
        f.meshes.push_back(mesh_draw_of(*r, f));
    }
    bool have_sun = false;
    for (Light* l : scene.find_all<Light>(false)) {
        if (!l->is_active_and_enabled()) continue;
        if (l->type == Light::Type::Directional) {
            // The first directional light is the sun; further ones are ignored.
            if (have_sun) continue;
            have_sun = true;
            f.environment.sun_direction = l->transform().forward();
            f.environment.sun_colour = l->colour;
            f.environment.sun_intensity = l->intensity;
        } else {
            f.lights.push_back({l->transform().position(), l->colour, l->intensity, l->range});
        }
    }
    for (SpriteRenderer* s : scene.find_all<SpriteRenderer>(false)) {
        if (!s->is_active_and_enabled()) continue;
        SpriteDraw d;
        d.sprite = assets.find_sprite(s->sprite);
        if (!d.sprite) continue;
        Vec3 scale = s->transform().lossy_scale();
        d.position = s->transform().position() +
                     (cam_right * s->facing_offset.x + cam_up * s->facing_offset.y) * scale.y;
        d.size = s->size * Vec2(scale.x, s->billboard ? scale.y : scale.z);
        d.pivot = Vec2(0.5f);
        d.tint = s->color;
        d.billboard = s->billboard;
        d.on_top = s->on_top;
        // Lying flat: the picture's up runs along the object's +z.
        d.rotation = s->transform().rotation() * angle_axis(90.f, kRight);
        f.sprites.push_back(d);
    }
    FontId regular = assets.find_font(options.regular_font), bold = assets.find_font(options.bold_font);
    for (ui::WorldText* t : scene.find_all<ui::WorldText>(false)) {
        if (!t->is_active_and_enabled() || t->text.empty()) continue;
        TextDraw d;
        d.text = t->text;
        d.font = t->bold ? bold : regular;
        const float scale = t->transform().lossy_scale().y;
        d.position = t->transform().position() + (cam_right * t->facing_offset.x + cam_up * t->facing_offset.y) * scale;
        d.size = t->height * scale;
        d.colour = t->color;
        d.outline_colour = t->outline;
        d.outline = t->outline.w > 0.f ? 0.1f : 0.f;
        d.billboard = t->billboard;
        d.on_top = t->on_top;
        d.align = t->align == ui::TextAlign::Left    ? HAlign::Left
                  : t->align == ui::TextAlign::Right ? HAlign::Right
                                                     : HAlign::Centre;
        // Readable from in front: the text faces the object's +z, so it reads along -x of a
        // rotation turned half a circle.
        d.rotation = t->transform().rotation() * yaw_rotation(180.f);
        f.texts.push_back(d);
    }
    for (const ParticleSystem* p : scene.find_all<ParticleSystem>(false))
        if (p->is_active_and_enabled()) p->effects.append_to(f.particles);
    if (options.interface) append_interface(scene, assets, options, f);
    return f;
}

void ParticleSystem::on_late_update() {
    effects.set_density(quality_preset(engine().quality).particle_density);
    effects.update(clock().delta);
}

void append_interface(const Scene& scene, const RenderAssets& assets, const SceneRenderOptions& options,
                      RenderFrame& frame) {
    FontId regular = assets.find_font(options.regular_font), bold = assets.find_font(options.bold_font);
    SpriteId rounded = assets.find_sprite(options.rounded_sprite);
    struct OpenMask {
        const Transform* owner;
        UiItem shape;
    };
    std::vector<OpenMask> masks;
    auto close_mask = [&]() {
        UiItem end = masks.back().shape;
        end.kind = UiItem::Kind::MaskEnd;
        frame.ui.push_back(end);
        masks.pop_back();
    };
    for (ui::Graphic* g : ui::draw_list(scene)) {
        const Transform* t = &g->transform();
        // Masks end where their subtree ends.
        while (!masks.empty() && !is_descendant(t, masks.back().owner)) close_mask();
        auto* rect = g->object().get<ui::UiRect>();
        if (!rect) continue;
        ui::Rect r = rect->screen_rect();
        ui::Canvas* canvas = rect->canvas();
        // Pixels per authored unit: the canvas's scale and the element's own (a panel fitted
        // into a narrow screen draws its corners and texts smaller with it).
        float scale = (canvas ? canvas->scale_factor() : 1.f) * rect->layout_scale();
        UiItem it;
        it.position = Vec2(r.x, r.y);
        it.size = Vec2(r.w, r.h);
        it.colour = g->color;
        it.mask_level = int(masks.size());
        // A control that cannot act shows it, its label and icon with it: drained to grey.
        if (looks_disabled(*g)) {
            it.colour *= kDisabledTint;
            it.grey = 0.8f;
        }
        if (auto* img = dynamic_cast<ui::Image*>(g)) {
            it.rotation = img->rotation;
            if (img->stencil_comp == ui::kStencilInsideMask) it.mask_level = std::max(it.mask_level, 1);
            if (img->stencil_comp == ui::kStencilNotEqual) {
                it.mask_level = std::max(it.mask_level, 1);
                it.outside_mask = true;
            }
            if (!img->sprite.empty()) {
                it.sprite = assets.find_sprite(img->sprite);
                it.nine_slice = img->type == ui::ImageType::Sliced;
                // A sliced sprite's corners scale with the canvas: `corner_radius` is the width
                // of its left border in canvas units.
                const Sprite* sp = assets.sprite(it.sprite);
                if (it.nine_slice && img->corner_radius > 0.f && sp && sp->border.x > 0.f)
                    it.border_scale = img->corner_radius * scale / sp->border.x;
            } else if (img->corner_radius > 0.f && rounded) {
                it.sprite = rounded;
                it.nine_slice = true;
                const Sprite* sp = assets.sprite(rounded);
                it.border_scale = sp && sp->border.x > 0.f ? img->corner_radius * scale / sp->border.x : 1.f;
            }
            if (img->type == ui::ImageType::Filled) it.fill = img->fill_amount;
            frame.ui.push_back(it);
            if (img->mask) {
                UiItem m = it;
                m.kind = UiItem::Kind::MaskBegin;
                m.mask_level = int(masks.size()) + 1;
                m.fill = 1.f;
                frame.ui.push_back(m);
                masks.push_back({t, m});
            }
        } else if (auto* fx = dynamic_cast<ui::ParticleEffect*>(g)) {
            // Each particle is a small picture around the rectangle's middle.
            SpriteId sprite = assets.find_sprite(fx->sprite);
            Vec2 centre = Vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
            for (const ui::ParticleEffect::Particle& p : fx->particles()) {
                UiItem pi = it;
                float size = fx->size_of(p) * scale;
                pi.size = Vec2(size);
                pi.position = centre + p.offset * scale - pi.size * 0.5f;
                pi.rotation = p.rotation;
                pi.colour = fx->colour_of(p);
                pi.sprite = sprite;
                frame.ui.push_back(pi);
            }
        } else if (auto* txt = dynamic_cast<ui::Text*>(g)) {
            if (txt->text.empty()) continue;
            it.kind = UiItem::Kind::Text;
            it.text = txt->text;
            it.font = txt->bold ? bold : regular;
            it.font_size = txt->font_size * scale;
            it.align = txt->align == ui::TextAlign::Left    ? HAlign::Left
                       : txt->align == ui::TextAlign::Right ? HAlign::Right
                                                            : HAlign::Centre;
            it.valign = VAlign::Middle;
            it.wrap = true;
            it.outline_colour = txt->outline;
            it.outline = txt->outline.w > 0.f ? std::max(1.f, it.font_size * 0.08f) : 0.f;
            frame.ui.push_back(it);
        }
    }
    while (!masks.empty()) close_mask();
}

}  // namespace engine
