// The share control: a press shares the game's store page through `Social_manager`, and the
// button's label says for a moment whether the link went onto the clipboard. The moment is
// counted in real seconds, so the control answers on a paused game as well.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class ShareButton : public engine::Component {
  public:
    /// The label that shows the answer.
    engine::Ref<engine::ui::Text> label;
    std::string idleText = "SHARE";
    std::string sharedText = "COPIED!";
    std::string failedText = "NOT COPIED";
    /// How long the answer shows, real seconds.
    float answerSeconds = 2.f;

    /// Shares the store page; bound to the button.
    void Share();

    void on_update() override;

  private:
    void Say(const std::string& text);
    float answer_left_ = 0.f;
};

}  // namespace farm
