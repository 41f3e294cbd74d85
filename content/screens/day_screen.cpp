// The day: the booster panel, its corner button and the day's timer.
#include "content/screens/screen_build.h"

#include "content/economy.h"

#include "content/feeds.h"
#include "content/ui_motion.h"
#include "ui/buster.h"
#include "ui/in_game_ui.h"
#include "ui/inventory_container.h"
#include "platform/text_table.h"

namespace content::screens {

namespace {

/// The booster panel of the day: a button in the corner slides it in and out; it holds a feed
/// button for each kind (all drawing on one feed counter) and the time button.
void booster_panel(const Build& b) {
    auto& inventory = ui_node(
        b.s, b.root, {.name = "BoosterInventory", .anchor = {1.f, 0.f}, .at = {-300.f, 400.f}, .size = {520.f, 760.f}});
    auto& inv = inventory.add<Inventory_container>();
    inv.timeBoosterSeconds = farm_numbers().time_booster_seconds;
    b.c.Inventory_ui = &inv;
    inv.core = &b.gc.core();
    Transform& it = inventory.transform();
    engine::Ref<Inventory_container> panel_of(&inv);

    // The panel itself, out of sight to the right until the corner button calls it in.
    auto& panel = ui_panel(b.s, it,
                           {.name = "BoosterPanel",
                            .anchor = {0.5f, 1.f},
                            .at = {0.f, -240.f},
                            .size = {560.f, 640.f},
                            .color = palette::kPanelDark,
                            .corner = 36.f});
    Transform& pt = panel.transform();
    inv.feedAnimation = &add_slide(panel.object(), "ShowBuster", "ShowBuster", {700.f, 0.f}, true, 0.35f, false);

    // One feed counter for every feed button, at the panel's head.
    ui_icon(b.s, pt,
            {.name = "InventoryFeedIcon", .anchor = {0.f, 1.f}, .at = {60.f, -55.f}, .size = {70.f, 70.f},
             .sprite = "icon_feed"});
    inv.feed_buster_count_text = &ui_text(b.s, pt,
                                          {.name = "InventoryFeedCount",
                                           .anchor = {0.f, 1.f},
                                           .at = {150.f, -55.f},
                                           .size = {110.f, 60.f},
                                           .text = "0",
                                           .font_size = 46.f,
                                           .color = palette::kTextLight,
                                           .align = engine::ui::TextAlign::Left});
    ui_text(b.s, pt,
            {.name = "InventoryHint", .anchor = {1.f, 1.f}, .at = {-165.f, -55.f}, .size = {310.f, 60.f},
             .text = engine::text("drag_to_field"), .font_size = kLeastFont, .color = palette::kTextLight, .bold = false});

    // A three-by-three grid below the head: the eight feeds in kind order, then the clock.
    auto cell = [](int index) {
        return Vec2{-175.f + 175.f * static_cast<float>(index % 3), 110.f - 165.f * static_cast<float>(index / 3)};
    };
    for (AnimalKind k : kAllKinds) {
        const std::string kind(kind_name(k));
        auto& face = b.s.create("Feed" + kind + "Button", &pt);
        face.add<engine::ui::UiRect>().place(Vec2(0.5f), cell(static_cast<int>(kind_index(k))),
                                              {160.f, 160.f});
        auto& mask = face.add<Mask>();
        mask.sprite = "ui/round_blue";
        mask.raycast_target = false;  // the panel starts hidden
        auto& buster = face.add<Buster>();
        buster.worldPrefab = &feed_template(k);
        buster.Inventory_container_ = panel_of;
        inv.feed_busters.push_back(&mask);
        inv.FeedMasks.push_back(&mask);
        Transform& ft = face.transform();
        ui_icon(b.s, ft, {.name = "Feed" + kind + "Icon", .at = {0.f, 18.f}, .size = {84.f, 84.f}, .sprite = "icon_feed"});
        ui_text(b.s, ft,
                {.name = "Feed" + kind + "Label",
                 .anchor = {0.5f, 0.f},
                 .at = {0.f, 30.f},
                 .size = {160.f, 48.f},
                 .text = kind_text(k),
                 .font_size = kLeastFont,
                 .color = palette::kTextLight,
                 .bold = false});  // the plain face keeps the longest name inside its round button
    }
    auto& time = ui_button(b.s, pt,
                           {.name = "TimeBoosterButton",
                            .at = cell(8),
                            .size = {160.f, 160.f},
                            .action =
                                [panel_of] {
                                    if (panel_of) panel_of->TimeBustUsing();
                                },
                            .color = palette::kButtonBlue,
                            .icon = "icon_clock"});
    inv.time_buster = time.object().get<engine::ui::Image>();
    inv.time_buster_count_text = badge_count(b, time.transform(), "InventoryTimeCount", 1.f, {-16.f, 56.f},
                                             {70.f, 56.f}, kLeastFont + 2.f);

    // The corner button that slides the panel in and out.
    ui_button(b.s, it,
              {.name = "BoosterPanelButton",
               .anchor = {0.5f, 0.f},
               .at = {140.f, 90.f},
               .size = {170.f, 170.f},
               .action =
                   [panel_of] {
                       if (panel_of) panel_of->DisplayBustPanel();
                   },
               .color = palette::kButtonAlt,
               .icon = "icon_feed"});
}

}  // namespace

/// The booster panel and the day's timer, grouped under the in-day panel.
void day_screen(const Build& b) {
    booster_panel(b);
    Transform& it = b.s.find("BoosterInventory")->transform();

    auto& ingame_panel = ui_node(b.s, b.root, {.name = "IngamePanel", .stretch = true});
    it.set_parent(&ingame_panel.transform(), false);

    auto& hud = ui_node(
        b.s, b.root, {.name = "DayHud", .anchor = {0.5f, 1.f}, .at = {0.f, -80.f}, .size = {600.f, 120.f}});
    auto& igu = hud.add<InGame_Ui>();
    igu.core = &b.gc.core();
    igu.day_panel = &ingame_panel;
    Transform& ht = hud.transform();
    ui_panel(b.s, ht, {.name = "DayHudBack", .size = {600.f, 130.f}, .corner = 40.f});
    ui_icon(b.s, ht,
            {.name = "DayHudClock",
             .anchor = {0.f, 0.5f},
             .at = {62.f, 2.f},
             .size = {96.f, 96.f},
             .sprite = "icon_clock"});
    igu.DayTimer_text = &ui_text(b.s, ht,
                                 {.name = "DayTimerText",
                                  .at = {40.f, 18.f},
                                  .size = {400.f, 70.f},
                                  .text = "00:00",
                                  .font_size = 62.f});
    auto& bar = ui_node(
        b.s, ht, {.name = "DayTimeBar", .anchor = {0.5f, 0.f}, .at = {40.f, 32.f}, .size = {420.f, 28.f}});
    igu.DayTime_Slider = &bar.add<engine::ui::Slider>();
    igu.DayTime_Slider->interactable = false;
    ui_slider_look(b.s, *igu.DayTime_Slider);
}

}  // namespace content::screens
