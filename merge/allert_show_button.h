// The badge on the merge button that tells the player products are waiting to be placed.
#pragma once

#include "platform/scene.h"

namespace farm {

class AllertShowButton : public engine::Component {
public:
    engine::Ref<engine::SceneObject> alertImage;

    void ShowAlertImage(bool IsActive) {
        if (alertImage) alertImage->set_active(IsActive);
    }
};

}  // namespace farm
