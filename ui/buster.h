// A feed button of the booster panel: pressing it starts placing the feed of its own kind, which
// the player then drags into the field. Every feed button draws on the panel's one feed counter.
#pragma once

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class Inventory_container;

class Buster : public engine::Component, public engine::ui::PointerHandler {
public:
    /// The feed template of this button's kind (it carries a `Feed_buster`).
    const engine::Template* worldPrefab = nullptr;
    engine::Ref<Inventory_container> Inventory_container_;

    void on_pointer_down(engine::Vec2 screen) override;
};

}  // namespace farm
