// The notice that tells the player their progress is not being saved: a write that failed (a full
// disk, say) and waits to be retried, or a run that cannot save at all (the save file is held by
// another game, or cannot be written). It stays up as long as that is true, and while a write
// waits it retries every few seconds, so the notice goes once space has been freed.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class Save_notice : public engine::Component {
public:
    /// The id of what the notice says while a write waits.
    static constexpr const char* kWriteFailedId = "save_failed";
    /// Seconds between retries of a waiting write.
    static constexpr double kRetryEvery = 3.0;

    engine::Ref<engine::SceneObject> panel;  ///< shown while saving does not work
    engine::Ref<engine::ui::Text> message;

    void on_update() override;

private:
    double next_retry_ = 0.0;
};

}  // namespace farm
