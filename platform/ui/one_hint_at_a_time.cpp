/*
 * Each late update picks at most one object to show, then enables the graphics under it and
 * disables those under the other listed hints. The choice reads only active states and the
 * switching writes only enabled flags, so hiding a picture never changes the next choice.
 */
#include "platform/ui/one_hint_at_a_time.h"

#include "platform/ui/ui.h"

namespace engine::ui {

SceneObject* OneHintAtATime::shown() const {
    auto any_open = [](const std::vector<Ref<SceneObject>>& list) {
        for (const Ref<SceneObject>& o : list)
            if (o && o->active_in_hierarchy()) return true;
        return false;
    };
    if (any_open(covers)) return nullptr;
    for (const Ref<SceneObject>& h : steps)
        if (h && h->active_in_hierarchy()) return h.get();
    if (any_open(step_panels)) return nullptr;
    for (const Ref<SceneObject>& h : hints)
        if (h && h->active_in_hierarchy()) return h.get();
    return nullptr;
}

void OneHintAtATime::on_late_update() {
    SceneObject* on = shown();
    // The flag forces a first pass even when nothing is to be shown: the empty `applied_` would
    // already equal null, and the pictures would stay enabled.
    if (applied_once_ && applied_.get() == on) return;
    applied_ = on;
    applied_once_ = true;
    for (const auto* list : {&steps, &hints})
        for (const Ref<SceneObject>& h : *list) {
            if (!h) continue;
            for (Graphic* g : h->get_all_in_children<Graphic>(true)) g->set_enabled(h.get() == on);
        }
}

}  // namespace engine::ui
