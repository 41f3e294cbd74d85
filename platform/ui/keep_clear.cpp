/*
 * Puts the card back to its remembered place and size on late update, then tests it against the
 * avoided element in canvas units. On an overlap it lists the candidate rectangles that have room
 * and takes the first that passes clear_of_others(). The choice is made afresh from the home
 * place, so the card returns by itself once the overlap ends.
 */
#include "platform/ui/keep_clear.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Strict comparisons: rectangles that only share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void KeepClear::on_enable() {
    if (auto* r = object().get<UiRect>(); r && !has_home_) {
        home_ = r->anchored_position;
        home_size_ = r->size_delta;
        has_home_ = true;
    }
}

bool KeepClear::clear_of_others(const Rect& place) const {
    for (const Ref<UiRect>& o : also_clear)
        if (o && o->object().active_in_hierarchy() && overlaps(place, o->canvas_rect())) return false;
    return true;
}

void KeepClear::on_late_update() {
    auto* r = object().get<UiRect>();
    if (!r || !has_home_) return;
    r->anchored_position = home_;
    r->size_delta = home_size_;
    UiRect* a = avoid.get();
    Canvas* c = r->canvas();
    if (!a || !c || !a->object().active_in_hierarchy()) return;
    const Rect card = r->canvas_rect(), keep = a->canvas_rect();
    if (!overlaps(card, keep)) return;
    const Vec2 screen = c->size_in_units();
    // The card's canvas units per unit of its own size (a card fitted to a small screen is drawn
    // smaller than authored).
    const float scale = home_size_.x > 0.f ? card.w / home_size_.x : 1.f;
    const float least = least_width > 0.f ? std::min(least_width, card.w) : card.w;
    // On a screen 1000 high with margin 30 and gap 20, an element from y 500 to 600 leaves 350
    // above and 450 below.
    const float above = screen.y - margin - (keep.y + keep.h) - gap, below = keep.y - margin - gap;
    const float right = screen.x - margin - (keep.x + keep.w) - gap, left = keep.x - margin - gap;
    // Each place, as the card's rectangle there; none where the room is too small.
    std::vector<Rect> places;
    if (above >= card.h) places.push_back({card.x, keep.y + keep.h + gap, card.w, card.h});
    if (below >= card.h) places.push_back({card.x, keep.y - gap - card.h, card.w, card.h});
    if (right >= least) {
        float w = std::min(card.w, right);
        places.push_back({keep.x + keep.w + gap, card.y, w, card.h});
    }
    if (left >= least) {
        float w = std::min(card.w, left);
        places.push_back({keep.x - gap - w, card.y, w, card.h});
    }
    for (const Rect& p : places) {
        if (!clear_of_others(p)) continue;
        // p.w is in canvas units, size_delta in the card's own: drawn at scale 0.5, a place 250
        // wide needs 500.
        r->size_delta.x = p.w / scale;
        r->set_position(p.center());
        return;
    }
}

}  // namespace engine::ui
