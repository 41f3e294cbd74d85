// The banner that opens a day.
#include "content/screens/screen_build.h"

#include "input/start_day_anim_panel.h"
#include "platform/animator.h"
#include "platform/text_table.h"

namespace content::screens {

/// The banner that drops in, holds and lifts away again as a day starts.
void start_day_banner(const Build& b) {
    // It waits above the screen, so the first frame shows no banner.
    auto& banner = ui_panel(b.s, b.root,
                            {.name = "StartDayBanner",
                             .at = {0.f, 1400.f},
                             .size = {900.f, 200.f},
                             .color = Vec4(1.f),
                             .sprite = "ui/button_orange",
                             .corner = 60.f,
                             .clicks = false});
    fit_on_screen(banner, false);  // it drops in from above the screen
    ui_text(b.s, banner.transform(),
            {.name = "StartDayBannerText",
             .at = {0.f, 10.f},
             .size = {850.f, 180.f},
             .text = engine::text("herd_them_home"),
             .font_size = 90.f,
             .color = palette::kTextLight,
             .outline = {0.62f, 0.33f, 0.05f, 0.9f}});
    auto& panel = banner.object().add<StartDayAnimPanel>();
    b.c.startDayAnim = &panel;
    auto& anim = banner.object().add<engine::Animator>();
    panel.animation = &anim;
    engine::Ref<engine::ui::UiRect> rect(banner.object().get<engine::ui::UiRect>());
    engine::AnimationClip hidden;
    hidden.curves.push_back([rect](float) {
        if (rect) rect->anchored_position.y = 1400.f;
    });
    hidden.duration = 0.f;
    anim.add_state("Hidden", hidden);
    engine::AnimationClip show;
    show.duration = 2.2f;
    show.curves.push_back([rect](float t) {
        if (!rect) return;
        float y =
            t < 0.35f ? 1400.f - (1200.f * t / 0.35f) : (t < 1.7f ? 200.f : 200.f + 2400.f * (t - 1.7f));
        rect->anchored_position.y = y;
    });
    anim.add_state("Show", show);
    anim.add_transition({.to = "Show", .trigger = "StartAnimation"});
    anim.add_transition({.from = "Show", .to = "Hidden", .after_end = true});
}

}  // namespace content::screens
