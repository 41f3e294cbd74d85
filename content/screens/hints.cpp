// The pointing hints of the first day, and the rule that shows one hint at a time.
#include "content/screens/screen_build.h"

#include "platform/ui/hint_motion.h"
#include "platform/ui/one_hint_at_a_time.h"

namespace content::screens {

/// The pointing hints of the first day: a finger that moves so the eye finds it, pointing at the
/// sign or the control it is about.
void hints(const Build& b) {
    auto hint = [&](const std::string& name, Vec2 anchor, Vec2 at) -> engine::ui::HintMotion& {
        auto& h = ui_panel(b.s, b.root,
                           {.name = name,
                            .anchor = anchor,
                            .at = at,
                            .size = {110.f, 110.f},
                            .color = Vec4(1.f),
                            .sprite = "icon_finger",
                            .corner = 0.f,
                            .clicks = false});
        auto& motion = h.object().add<engine::ui::HintMotion>();
        h.object().set_active(false);
        return motion;
    };
    auto& finger = hint("FingerHint", Vec2(0.5f), {-300.f, 0.f});
    b.gc.finger_tutorial = &finger.object();
    // The first purchases are made on the chicken paddock's sign: the finger points up at it,
    // just under its texts, wherever the camera looks from.
    if (SceneObject* tip = b.s.find("ChickenSignPointerTip")) finger.follow = &tip->transform();
    finger.follow_below = 58.f;  // the top of the finger, its tip, at the point
    // The start of the day: the finger stands over the button, pointing down at it.
    auto& start = hint("StartDayHint", {0.5f, 0.f}, {0.f, 260.f});
    if (SceneObject* button = b.s.find("StartDayButton")) start.follow_widget = button->get<engine::ui::UiRect>();
    start.follow_below = -140.f;
    start.object().get<engine::ui::Image>()->rotation = 180.f;
    b.gc.fingerStartDay_tutorial = &start.object();
    auto& swipe = hint("SwipeHint", Vec2(0.5f), {0.f, -150.f});
    b.gc.fingerSwipe_tutorial = &swipe.object();
    // The swipe hint shows the gesture: side to side.
    swipe.amplitude = {90.f, 0.f};
    swipe.period = 1.6f;
}

/// One hint at a time: the walkthrough's page first (its card and its finger, which may point into
/// the shop), then the first day's fingers; nothing under a panel over the farm.
void one_hint_at_a_time(const Build& b) {
    auto& rota = b.root.object().add<engine::ui::OneHintAtATime>();
    for (const char* prefix : {"BoosterTutorialStep", "BoosterFieldStep"})
        for (int i = 0;; ++i) {
            SceneObject* page = b.s.find(prefix + std::to_string(i));
            if (!page) break;
            rota.steps.push_back(page);
        }
    for (const char* name : {"FingerHint", "StartDayHint", "MergeHint", "SwipeHint"})
        if (SceneObject* o = b.s.find(name)) rota.hints.push_back(o);
    for (const char* name : {"StartGamePanel", "FirstDayPanel", "FirstDayEndPanel", "MergeIntroPanel",
                             "SecondDayPanel", "SecondDayFollowUpPanel", "FinishScreen", "ResultScreen",
                             "MergePanel", "RewardPanel", "PausePanel"})
        if (SceneObject* o = b.s.find(name)) rota.covers.push_back(o);
    if (SceneObject* shop = b.s.find("BoosterShop")) rota.step_panels.push_back(shop);
}

}  // namespace content::screens
