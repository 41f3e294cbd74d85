// The badge on the merge button that tells the player products are waiting to be placed.
#pragma once

#include "core/events.h"
#include "platform/scene.h"
#include "save/farm_core.h"

namespace farm {

class AllertShowButton : public engine::Component {
public:
    engine::Ref<engine::SceneObject> alertImage;
    /// The farm whose waiting products the badge tells of.
    FarmCore* core = nullptr;

    /// Follows the farm on `core`: as each night begins the badge shows if products wait, and
    /// only then. Called once by the scene's author.
    void listen() {
        if (!core) return;
        night_ = core->events.subscribe<ModeChanged>([this](const ModeChanged& e) {
            if (e.mode == FarmMode::InMenu) ShowAlertImage(core->state.total_products() > 0);
        });
        all_placed_ = core->events.subscribe<ProductsAllPlaced>(
            [this](const ProductsAllPlaced&) { ShowAlertImage(false); });
    }

    void ShowAlertImage(bool IsActive) {
        if (alertImage) alertImage->set_active(IsActive);
    }

private:
    Subscription night_;
    Subscription all_placed_;
};

}  // namespace farm
