/*
 * Passes a press on to the sharing service and shows its answer on the label until a countdown
 * restores the idle text.
 */
#include "services/share_button.h"

#include "platform/log.h"
#include "services/social_manager.h"

namespace farm {

void ShareButton::Share() {
    Social_manager* social = Social_manager::_instance.get();
    if (!social) {
        engine::log_line("share: the social-network service was not started in this run");
        Say(failedText);
        return;
    }
    // An unchanged count means no answer came during the call, so an earlier share's result is not
    // shown.
    int before = social->sharesAnswered;
    social->SocialShare();
    if (social->sharesAnswered != before) Say(social->lastShareSucceeded ? sharedText : failedText);
}

void ShareButton::Say(const std::string& text) {
    if (label) label->text = text;
    answer_left_ = answerSeconds;
}

void ShareButton::on_update() {
    if (answer_left_ <= 0.f) return;
    answer_left_ -= clock().unscaled_delta;
    if (answer_left_ <= 0.f && label) label->text = idleText;
}

}  // namespace farm
