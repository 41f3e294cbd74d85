// Shows a paddock's counter of animals only while the paddock is bought: an unbought paddock has
// nobody to count, and its "0/0" would only crowd the night's view of the shop signs.
#pragma once

#include "herd/animal_paddock.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class PaddockCounterView : public engine::Component {
  public:
    engine::Ref<AnimalPaddock> paddock;
    engine::Ref<engine::ui::WorldText> counter;

    void on_late_update() override {
        if (counter) counter->set_enabled(paddock && paddock->isActive);
    }
};

}  // namespace farm
