// What shows a purchase, a refusal or a grant.
#include "content/screens/screen_build.h"

#include "ui/action_feedback.h"
#include "ui/manager_ui.h"
#include "platform/text_table.h"

namespace content::screens {

/// The effects that show a purchase, a refusal or a grant: coins thrown from the gold counter and
/// the note a refusal shows under it.
void action_feedback(const Build& b) {
    auto& fb = b.root.object().add<ActionFeedback>();
    b.c.feedback = &fb;
    if (b.c.Manager_ui) b.c.Manager_ui->feedback = &fb;
    fb.paddock_of = b.c.paddock_lookup();
    fb.sounds = b.c._soundController;
    if (SceneObject* bar = b.s.find("GoldBar")) fb.counter = bar->get<engine::ui::UiRect>();
    if (SceneObject* icon = b.s.find("GoldIcon")) {
        auto& coins = ui_particles(b.s, icon->transform(), "GoldCoins", "icon_gold");
        coins.count = 10;
        coins.particle_life = 0.5f;
        coins.size_start = 52.f;
        coins.size_end = 30.f;
        coins.speed_min = 300.f;
        coins.speed_max = 620.f;
        coins.gravity = -1400.f;
        coins.spin = 120.f;
        coins.colour_start = Vec4(1.f);
        coins.colour_end = {1.f, 1.f, 1.f, 0.f};
        fb.coins = &coins;
    }
    auto& note = ui_panel(b.s, b.root,
                          {.name = "NotEnoughGoldNote",
                           .anchor = {0.5f, 1.f},
                           .at = {0.f, -300.f},
                           .size = {640.f, 130.f},
                           .clicks = false});
    fit_on_screen(note);
    ui_icon(b.s, note.transform(),
            {.name = "NotEnoughGoldCoin", .anchor = {0.f, 0.5f}, .at = {85.f, 0.f}, .size = {80.f, 80.f},
             .sprite = "icon_gold"});
    ui_text(b.s, note.transform(),
            {.name = "NotEnoughGoldText", .at = {50.f, 0.f}, .size = {480.f, 100.f}, .text = engine::text("not_enough_gold"),
             .font_size = 54.f});
    note.object().set_active(false);
    fb.note = &note.object();
}

}  // namespace content::screens
