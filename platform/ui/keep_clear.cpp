#include "platform/ui/keep_clear.h"

namespace engine::ui {

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void KeepClear::on_enable() {
    if (auto* r = object().get<UiRect>(); r && !has_home_) {
        home_ = r->anchored_position;
        has_home_ = true;
    }
}

void KeepClear::on_late_update() {
    auto* r = object().get<UiRect>();
    if (!r || !has_home_) return;
    r->anchored_position = home_;
    UiRect* a = avoid.get();
    Canvas* c = r->canvas();
    if (!a || !c || !a->object().active_in_hierarchy()) return;
    const Rect card = r->canvas_rect(), keep = a->canvas_rect();
    if (!overlaps(card, keep)) return;
    const Vec2 screen = c->size_in_units();
    const Vec2 middle = card.center(), half{card.w * 0.5f, card.h * 0.5f};
    // The free room on each side of the element, and where the card's middle would stand in it.
    struct Side {
        float room, need;
        Vec2 at;
    };
    const Side sides[] = {
        {screen.y - margin - (keep.y + keep.h) - gap, card.h, {middle.x, keep.y + keep.h + gap + half.y}},
        {keep.y - margin - gap, card.h, {middle.x, keep.y - gap - half.y}},
        {screen.x - margin - (keep.x + keep.w) - gap, card.w, {keep.x + keep.w + gap + half.x, middle.y}},
        {keep.x - margin - gap, card.w, {keep.x - gap - half.x, middle.y}},
    };
    for (const Side& s : sides)
        if (s.room >= s.need) {
            r->set_position(s.at);
            return;
        }
}

}  // namespace engine::ui
