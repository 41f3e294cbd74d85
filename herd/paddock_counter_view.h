// Shows a paddock's counter of animals only while the paddock is bought and only by day: an
// unbought paddock has nobody to count, and at night the paddock's shop sign shows the same count,
// so a second fraction beside it would only crowd the view. The counter shows from the day's
// light (when the signs go) until the manager mode comes back (when they return).
//
// Who owns it: the scene's author puts it on the counter's own object and sets `paddock` and
// `counter`. Hiding covers the whole object's drawing: its own text, sprites and models and
// everything hung under it (a kind's badge) hide and show together.
#pragma once

#include <optional>
#include <vector>

#include "herd/animal_paddock.h"
#include "platform/render/scene_render.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui/ui.h"
#include "save/farm_core.h"

namespace farm {

class PaddockCounterView : public engine::Component {
  public:
    engine::Ref<AnimalPaddock> paddock;
    engine::Ref<engine::ui::WorldText> counter;

    void on_start() override {
        FarmCore* core = paddock ? paddock->core : nullptr;
        if (!core) return;
        day_lit_ = core->state.mode != FarmMode::InMenu && core->state.mode != FarmMode::Ingame;
        heard_.push_back(
            core->events.subscribe<DaylightCame>([this](const DaylightCame&) { day_lit_ = true; }));
        heard_.push_back(core->events.subscribe<ModeChanged>([this](const ModeChanged& e) {
            if (e.mode == FarmMode::InMenu) day_lit_ = false;
        }));
        follows_day_ = true;
    }

    void on_late_update() override {
        const bool shown = paddock && paddock->isActive && (day_lit_ || !follows_day_);
        if (shown == shown_) return;
        shown_ = shown;
        show_drawing(shown);
    }

  private:
    void show_drawing(bool shown) {
        if (counter) counter->set_enabled(shown);
        for (auto* s : object().get_all<engine::SpriteRenderer>()) s->set_enabled(shown);
        for (auto* m : object().get_all<engine::MeshRenderer>()) m->set_enabled(shown);
        for (engine::Transform* child : transform().children()) child->object().set_active(shown);
    }

    bool day_lit_ = false;
    bool follows_day_ = false;  // false without a farm to follow: the paddock's state alone decides
    std::optional<bool> shown_;
    std::vector<Subscription> heard_;
};

}  // namespace farm
