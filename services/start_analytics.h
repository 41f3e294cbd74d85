// Starts the analytics service when the game's first scene is created, and keeps its object
// alive across scene loads so that the service is started once per run.
#pragma once

#include "platform/scene.h"

namespace farm {

class StartAnalytics : public engine::Component {
  public:
    /// The one that started the service in this run.
    static engine::Ref<StartAnalytics> _instance;

    void on_create() override;
};

}  // namespace farm
