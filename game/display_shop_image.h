// One paddock's shop sign, with its three views: buy the paddock, buy an animal, maximum reached.
#pragma once

#include "platform/scene.h"

namespace farm {

class DisplayShopImage : public engine::Component {
public:
    engine::Ref<engine::SceneObject> BuyPaddock_panel;
    engine::Ref<engine::SceneObject> BuyAnimal_panel;
    engine::Ref<engine::SceneObject> MaxAnimalCount_panel;

    void Buy_Paddock() { show(true, false, false); }
    void BuyAnimal() { show(false, true, false); }
    void MaxAnimal() { show(false, false, true); }

private:
    void show(bool paddock, bool animal, bool max) {
        if (BuyPaddock_panel) BuyPaddock_panel->set_active(paddock);
        if (BuyAnimal_panel) BuyAnimal_panel->set_active(animal);
        if (MaxAnimalCount_panel) MaxAnimalCount_panel->set_active(max);
    }
};

}  // namespace farm
