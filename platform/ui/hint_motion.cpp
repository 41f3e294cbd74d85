/*
 * Swings the widget about a home point with a sine wave, writing home plus offset into its
 * anchored position on update. The home is read from the layout on the first enable and replaced
 * whenever a followed widget or scene point can be resolved. A followed scene point also goes
 * through the `clear` test, which may shift the home; a followed widget does not.
 */
#include "platform/ui/hint_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/motion.h"
#include "platform/ui/ui.h"

namespace engine::ui {

void HintMotion::on_enable() {
    auto* rect = object().get<UiRect>();
    // Read on the first enable only: later the position may hold part of a bob, and taking that as
    // home would shift the hint.
    if (rect && !has_home_) {
        home_ = rect->anchored_position;
        has_home_ = true;
    }
    time_ = 0.f;
    // A hint that follows something stands by it from the frame it appears, not a frame late.
    if (rect && (follow_widget || follow)) {
        follow_target(*rect);
        rect->anchored_position = home_;
    }
}

void HintMotion::follow_target(UiRect& rect) {
    if (UiRect* widget = follow_widget.get()) {
        if (Canvas* canvas = rect.canvas()) {
            Vec2 units = widget->screen_rect().center() / canvas->scale_factor();
            home_ = units - canvas->size_in_units() * rect.anchor_min - Vec2(0.f, follow_below);
        }
    } else if (Transform* target = follow.get()) {
        if (!camera_) camera_ = Camera::main_camera(scene());
        Camera* camera = camera_.get();
        Canvas* canvas = rect.canvas();
        if (camera && canvas) {
            if (auto p = camera->world_to_screen(target->position() + follow_offset)) {
                Vec2 units = *p / canvas->scale_factor();
                home_ = units - canvas->size_in_units() * rect.anchor_min - Vec2(0.f, follow_below);
                keep_clear(rect);
            }
        }
    }
}

void HintMotion::keep_clear(UiRect& rect) {
    if (!clear) return;
    // screen_rect() is worked out from anchored_position, so each trial place is written there and
    // the old value put back afterwards.
    const Vec2 kept = rect.anchored_position;
    auto allowed = [&](Vec2 at) {
        // Both ends of its bobbing (a sideways sway reaches either way).
        for (Vec2 bob : {Vec2(0.f), amplitude, amplitude.x != 0.f ? -amplitude : Vec2(0.f)}) {
            rect.anchored_position = at + bob;
            if (!clear(rect.screen_rect())) return false;
        }
        return true;
    };
    const Vec2 base = home_;
    for (std::size_t i = 0; i <= other_places.size(); ++i) {
        const Vec2 at = i == 0 ? base : base + other_places[i - 1];
        if (allowed(at)) {
            home_ = at;
            break;
        }
    }
    rect.anchored_position = kept;
}

void HintMotion::on_update() {
    auto* rect = object().get<UiRect>();
    if (!rect || !has_home_) return;
    follow_target(*rect);
    time_ += clock().unscaled_delta;
    // With reduced motion the hint stands still where it points.
    float phase = reduced_motion() ? 0.f : std::sin(time_ / std::max(period, 0.05f) * 6.2831853f);
    // Without a sideways part, abs() keeps the hint between home and home + amplitude, the two
    // ends keep_clear() tests: 16 gives 0 to 16, never below.
    rect->anchored_position = home_ + amplitude * (amplitude.x != 0.f ? phase : std::abs(phase));
}

}  // namespace engine::ui
