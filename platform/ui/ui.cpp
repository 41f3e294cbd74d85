/*
 * Works out where interface elements lie and turns pointer input into clicks, slider values and
 * drag callbacks. Rectangles are computed on demand by walking up the parents in canvas units,
 * then multiplied by the canvas scale to give screen pixels. The draw list orders graphics back to
 * front, and hit testing reads it backwards, so drawing and picking agree on what is on top.
 * EventSystem remembers what a press landed on, and the later moves and the release go to that,
 * whatever lies under the pointer by then.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace engine::ui {

// ---- layout ------------------------------------------------------------------------------

float Canvas::scale_factor() const {
    const Engine& e = engine();
    float sw = static_cast<float>(e.screen_width), sh = static_cast<float>(e.screen_height);
    // The smaller ratio lets the whole area fit: ratios of 1 and 0.8 give 0.8, and the wider axis
    // shows more than asked.
    if (keep_in_view.x > 0.f && keep_in_view.y > 0.f) return std::min(sw / keep_in_view.x, sh / keep_in_view.y);
    // Blend the width and height ratios in log space, so portrait and landscape both fit.
    float lw = std::log2(sw / reference_resolution.x);
    float lh = std::log2(sh / reference_resolution.y);
    // With ratios 2 and 0.5 and an even match, the logs 1 and -1 blend to 0 and the scale is 1; a
    // plain average would give 1.25.
    return std::exp2(lw + (lh - lw) * match_width_or_height);
}

Vec2 Canvas::size_in_units() const {
    float s = scale_factor();
    return {static_cast<float>(engine().screen_width) / s, static_cast<float>(engine().screen_height) / s};
}

Canvas* UiRect::canvas() const { return object().get_in_parent<Canvas>(); }

// Size is the span between the anchors plus size_delta, which may be negative: in a parent 400
// wide, anchors 0.25 and 0.75 with a size_delta of 20 give 220 at scale 1. The offset uses the
// parent's scale, while the size uses the element's own scale as well.
Placement place_in(const UiRect& r, const Placement& parent, Vec2 canvas_size) {
    const Rect& p = parent.rect;
    float ax0 = p.x + p.w * r.anchor_min.x, ay0 = p.y + p.h * r.anchor_min.y;
    float ax1 = p.x + p.w * r.anchor_max.x, ay1 = p.y + p.h * r.anchor_max.y;
    float s = parent.scale * r.scale;
    float w = (ax1 - ax0) + r.size_delta.x * s, h = (ay1 - ay0) + r.size_delta.y * s;
    if (r.fit_margin >= 0.f && w > 0.f && h > 0.f) {
        float room_w = canvas_size.x - 2.f * r.fit_margin, room_h = canvas_size.y - 2.f * r.fit_margin;
        // The 1 in the list means an element is never enlarged. On a canvas 1000 wide with margin
        // 50, a width of 1200 gives 900 / 1200 = 0.75. The shrunk scale is also returned, so
        // children placed in this element shrink with it.
        float shrink = std::min({1.f, room_w / w, room_h / h});
        // A margin that leaves no room makes the ratio zero or negative; the size is then left as
        // it was.
        if (shrink > 0.f && shrink < 1.f) {
            s *= shrink;
            w = (ax1 - ax0) + r.size_delta.x * s;
            h = (ay1 - ay0) + r.size_delta.y * s;
        }
    }
    // The pivot sits at the anchors' reference point plus the offset.
    float px = ax0 + (ax1 - ax0) * r.pivot.x + (r.anchored_position.x + r.nudge.x) * parent.scale;
    float py = ay0 + (ay1 - ay0) * r.pivot.y + (r.anchored_position.y + r.nudge.y) * parent.scale;
    Rect out{px - w * r.pivot.x, py - h * r.pivot.y, w, h};
    if (r.fit_margin >= 0.f && r.keep_inside) {
        // Moved back inside where the place would push it over an edge.
        auto inside = [&](float at, float size, float room) {
            float lo = r.fit_margin, hi = room - r.fit_margin - size;
            // An element too big for the margins is centred, as clamp() needs lo <= hi: size 960
            // in 1000 with margin 50 has lo 50 and hi -10, and lands at 20.
            return hi < lo ? (room - size) * 0.5f : std::clamp(at, lo, hi);
        };
        out.x = inside(out.x, out.w, canvas_size.x);
        out.y = inside(out.y, out.h, canvas_size.y);
    }
    return {out, s};
}

namespace {

// Recurses up through parents that have a UiRect and stops at the canvas object, which fills the
// whole canvas whatever its own anchors say. An element whose parent has no UiRect is placed
// against the whole canvas; with no canvas at all, that area is zero.
Placement place_of(const UiRect& r) {
    Placement parent;
    const Transform* pt = r.transform().parent();
    const UiRect* pr = pt ? pt->object().get<UiRect>() : nullptr;
    const Canvas* c = r.canvas();
    const Vec2 canvas_size = c ? c->size_in_units() : Vec2(0.f);
    if (pr && !r.object().get<Canvas>()) {
        parent = place_of(*pr);
    } else {
        parent.rect = {0.f, 0.f, canvas_size.x, canvas_size.y};
        if (r.object().get<Canvas>()) return parent;
    }
    return place_in(r, parent, canvas_size);
}

}  // namespace

Rect UiRect::canvas_rect() const { return place_of(*this).rect; }

float UiRect::layout_scale() const { return place_of(*this).scale; }

Rect UiRect::screen_rect() const {
    const Canvas* c = canvas();
    float s = c ? c->scale_factor() : 1.f;
    Rect r = canvas_rect();
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

Vec2 UiRect::position() const {
    Rect r = canvas_rect();
    return {r.x + r.w * pivot.x, r.y + r.h * pivot.y};
}

void UiRect::set_position(Vec2 canvas_point) {
    anchored_position += canvas_point - position();
}

void UiRect::set_parent(Transform* parent, bool keep_position) {
    // Read before the parent changes, because the position is derived from the parent chain.
    Vec2 at = position();
    // The interface places elements by their rectangles, not by their transforms' poses.
    transform().set_parent(parent, false);
    if (keep_position) set_position(at);
}

UiRect& UiRect::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot_point) {
    anchor_min = anchor_max = anchor;
    anchored_position = position;
    size_delta = size;
    pivot = pivot_point;
    return *this;
}

// The arguments are insets from the parent's edges. With left 10 and right 30 in a parent 400
// wide, the offset is -10 and size_delta -40, so the element runs from 10 to 370.
UiRect& UiRect::stretch(float left, float bottom, float right, float top) {
    anchor_min = Vec2(0.f);
    anchor_max = Vec2(1.f);
    pivot = Vec2(0.5f);
    anchored_position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    size_delta = {-(left + right), -(bottom + top)};
    return *this;
}

// Returns false and changes nothing when the object has no UiRect or the sprite's size is not
// known.
bool Image::set_native_size() {
    auto* rect = object().get<UiRect>();
    const auto& sizes = engine().sprite_sizes;
    auto it = sizes.find(sprite);
    if (!rect || it == sizes.end()) return false;
    // Anchors that span a range would add the parent's span to the size; pin them together.
    Vec2 at = rect->position();
    rect->anchor_max = rect->anchor_min;
    rect->size_delta = it->second;
    // Pinning the anchors moves the point the offset is measured from, so the old position has to
    // be set again.
    rect->set_position(at);
    return true;
}

std::optional<Vec2> screen_point_to_plane(const UiRect& plane, Vec2 screen, const Camera*) {
    // Canvases are drawn over the screen: their plane is the screen itself, scaled.
    const Canvas* c = plane.canvas();
    if (!c) return std::nullopt;
    float s = c->scale_factor();
    // Written as a negation so that a NaN scale is refused too.
    if (!(s > 0.f)) return std::nullopt;
    return screen / s;
}

// ---- controls ----------------------------------------------------------------------------

void Button::click() {
    if (!usable()) return;
    pressed_glow = 1.f;
    // Copy: a bound operation may rebind the button.
    auto ops = on_click;
    for (auto& op : ops)
        if (op) op();
}

void Slider::set_value(float v) {
    v = std::clamp(v, min_value, max_value);
    // Compared after clamping, so dragging on past the end of the track does not call the
    // listeners again.
    if (v == value) return;
    value = v;
    auto ops = on_value_changed;
    for (auto& op : ops)
        if (op) op(value);
}

float Slider::normalized() const {
    // An empty range reads as 0 instead of dividing by zero.
    return max_value > min_value ? (value - min_value) / (max_value - min_value) : 0.f;
}

// ---- hit test ----------------------------------------------------------------------------

namespace {

// A parent's graphics come before its children's, so children draw on top. An inactive object
// drops its whole subtree, but a disabled graphic drops only itself.
void collect(const SceneObject& o, std::vector<Graphic*>& out) {
    if (!o.active_self()) return;
    for (Graphic* g : o.get_all<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (const Transform* c : o.transform().children()) collect(c->object(), out);
}

// Masks clip their children: a point outside a mask cannot hit anything below it.
bool inside_masks(const Graphic& g, Vec2 p) {
    // Starts at the parent: a mask does not clip its own graphic.
    for (const Transform* t = g.transform().parent(); t; t = t->parent()) {
        const Image* img = t->object().get<Image>();
        const UiRect* r = t->object().get<UiRect>();
        if (img && img->mask && img->enabled() && r && !r->screen_rect().contains(p)) return false;
    }
    return true;
}

}  // namespace

std::vector<Graphic*> draw_list(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.find_all<Canvas>(false))
        if (c->is_active_and_enabled()) canvases.push_back(c);
    // Stable, so canvases with equal sort_order keep the order the scene gave them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
    std::vector<Graphic*> out;
    for (Canvas* c : canvases) collect(c->object(), out);
    return out;
}

std::vector<Graphic*> hit_test(const Scene& scene, Vec2 screen) {
    std::vector<Graphic*> all = draw_list(scene);
    std::vector<Graphic*> hits;
    // Walked from the last drawn to the first, so callers can take hits.front() as the topmost
    // graphic.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycast_target) continue;
        const UiRect* r = g->object().get<UiRect>();
        if (!r || !r->screen_rect().contains(screen)) continue;
        if (!inside_masks(*g, screen)) continue;
        hits.push_back(g);
    }
    return hits;
}

Button* button_at(const Scene& scene, Vec2 screen) {
    auto hits = hit_test(scene, screen);
    if (hits.empty()) return nullptr;
    // Only the topmost hit counts: a raycast target lying over a button, and not part of it,
    // blocks the button.
    Button* b = hits.front()->object().get_in_parent<Button>();
    return b && b->usable() ? b : nullptr;
}

// ---- events ------------------------------------------------------------------------------

namespace {

// Finds the nearest active handler, from the object itself upwards, so a press on a child reaches
// its parent's handler.
PointerHandler* handler_of(SceneObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->object().components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->is_active_and_enabled()) return h;
    return nullptr;
}

// Returns the component rather than its DragHandler side, because press() also needs its
// lifetime().
Component* drag_handler_of(SceneObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->object().components())
            if (dynamic_cast<DragHandler*>(c.get()) && c->is_active_and_enabled()) return c.get();
    return nullptr;
}

}  // namespace

PointerEventData EventSystem::event_data(Vec2 p) const {
    PointerEventData d;
    d.position = p;
    d.press_position = press_at_;
    // Measured from last_drag_, so move() must update that only after its callbacks have had their
    // event.
    d.delta = p - last_drag_;
    auto hits = hit_test(scene(), p);
    d.pointer_enter = hits.empty() ? nullptr : &hits.front()->object();
    return d;
}

void EventSystem::press(Vec2 p) {
    last_ = p;
    press_at_ = last_drag_ = p;
    dragging_ = false;
    auto hits = hit_test(scene(), p);
    SceneObject* top = hits.empty() ? nullptr : &hits.front()->object();
    pressed = top;
    pressed_button_ = top ? top->get_in_parent<Button>() : nullptr;
    dragged_slider_ = top ? top->get_in_parent<Slider>() : nullptr;
    drag_target_ = drag_handler_of(top);
    // drag_target_ is a raw pointer; this token tells whether the component still lives and must
    // be checked before the pointer is used.
    drag_life_ = drag_target_ ? drag_target_->lifetime() : nullptr;
    if (PointerHandler* h = handler_of(top)) h->on_pointer_down(p);
    if (Slider* s = dragged_slider_.get(); s && s->interactable) {
        Rect r = s->object().get<UiRect>()->screen_rect();
        // The value jumps to the pointer at once: on a track from x 100, 200 wide, a press at 150
        // sets a 0 to 10 slider to 2.5.
        s->set_value(s->min_value + (s->max_value - s->min_value) * std::clamp((p.x - r.x) / r.w, 0.f, 1.f));
    }
}

void EventSystem::move(Vec2 p) {
    if (PointerHandler* h = handler_of(pressed.get())) h->on_drag(p);
    if (Slider* s = dragged_slider_.get(); s && s->interactable) {
        Rect r = s->object().get<UiRect>()->screen_rect();
        s->set_value(s->min_value + (s->max_value - s->min_value) * std::clamp((p.x - r.x) / r.w, 0.f, 1.f));
    }
    // Checked after the calls above, since a handler or slider listener may have destroyed the
    // drag target.
    if (!drag_life_ || !drag_life_->alive) return;
    auto* handler = dynamic_cast<DragHandler*>(drag_target_);
    if (!dragging_) {
        // Small movements stay a plain press. last_drag_ is still the press point here, so the
        // first drag events report the whole distance travelled.
        if (glm::length(p - press_at_) < kDragThreshold) return;
        dragging_ = true;
        handler->on_begin_drag(event_data(p));
        if (!drag_life_->alive) return;
    }
    handler->on_drag(event_data(p));
    last_drag_ = p;
}

void EventSystem::release(Vec2 p) {
    SceneObject* top = pressed.get();
    if (PointerHandler* h = handler_of(top)) h->on_pointer_up(p);
    // Only a drag that passed the threshold gets an end, so begin and end stay paired while the
    // target lives.
    if (dragging_ && drag_life_ && drag_life_->alive) {
        PointerEventData d = event_data(p);
        dynamic_cast<DragHandler*>(drag_target_)->on_end_drag(d);
    }
    dragging_ = false;
    drag_target_ = nullptr;
    drag_life_ = nullptr;
    if (Button* b = pressed_button_.get(); b && !engine().input.pointer_canceled()) {
        // A click needs the release over the same button it started on (and a release at all,
        // not a press the hidden window lost).
        auto hits = hit_test(scene(), p);
        if (!hits.empty() && hits.front()->object().get_in_parent<Button>() == b) {
            b->click();
            glowing_.push_back(b);
        }
    }
    pressed = nullptr;
    pressed_button_ = nullptr;
    dragged_slider_ = nullptr;
}

void EventSystem::on_update() {
    const InputState& in = engine().input;
    // Only buttons clicked lately glow; fade theirs without walking the whole interface.
    std::erase_if(glowing_, [&](Ref<Button>& b) {
        if (!b) return true;
        // A full glow of 1 fades in a quarter of a second of real time, even when the game is
        // paused.
        b->pressed_glow = std::max(0.f, b->pressed_glow - clock().unscaled_delta * 4.f);
        return b->pressed_glow <= 0.f;
    });

    // touch_mode_ holds for one more update after the last touch is gone, and the mouse is not
    // read in that update either.
    if (in.touch_count() > 0 || touch_mode_) {
        touch_mode_ = in.touch_count() > 0;
        if (in.touch_count() == 0) return;
        const Touch& t = in.touch(0);
        if (t.phase == TouchPhase::Began) press(t.position);
        // drag_life_ keeps moves coming for a drag even if the pressed object has gone.
        if ((pressed || drag_life_) && t.phase == TouchPhase::Moved) move(t.position);
        // A cancelled touch is released too, so the handlers get their closing calls and the press
        // state is reset.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) release(t.position);
        return;
    }
    Vec2 p = in.mouse_position();
    if (in.mouse_button_down(MouseButton::Primary)) press(p);
    // press() also sets last_, so holding the mouse still sends no moves.
    if (in.mouse_button(MouseButton::Primary) && (pressed || drag_life_) && p != last_) {
        last_ = p;
        move(p);
    }
    // Handled last, so a press and release within one update still run in order.
    if (in.mouse_button_up(MouseButton::Primary)) release(p);
}

}  // namespace engine::ui
