// The gold counter with the merge switch beside it.
#include "content/screens/screen_build.h"

#include "content/merge_panel.h"
#include "merge/allert_show_button.h"
#include "platform/ui/particle_effect.h"
#include "ui/switch_button.h"
#include "platform/text_table.h"

namespace content::screens {

namespace {

// Hands over the canvas root as the parent rather than the gold bar, so the merge panel is not
// laid out inside the small counter.
void merge_panel(const Build& b, SwitchButton& sb) { build_merge_panel(b.s, b.root, b.c, b.gc, sb); }

}  // namespace

/// The gold counter and the merge switch, shown in the manager mode only.
void gold_bar(const Build& b) {
    // action_feedback finds this bar and GoldIcon by name to place its coins, so gold_bar has to
    // run before it.
    auto& bar = ui_node(
        b.s, b.root, {.name = "GoldBar", .anchor = {0.f, 1.f}, .at = {250.f, -80.f}, .size = {420.f, 110.f}});
    auto& sb = bar.add<SwitchButton>();
    sb.core = &b.gc.core();
    Transform& t = bar.transform();
    // The corner radius of 55 is half the height of 110, which makes both ends fully round.
    ui_panel(b.s, t,
             {.name = "GoldBarBack", .size = {420.f, 110.f}, .color = palette::kPanelDark, .corner = 55.f});
    ui_panel(b.s, t,
             {.name = "GoldIcon",
              .anchor = {0.f, 0.5f},
              .at = {55.f, 0.f},
              .size = {90.f, 90.f},
              .color = Vec4(1.f),
              .sprite = "icon_gold",
              .corner = 0.f});
    // Shifted 30 to the right to clear the icon: the box runs from 90 to 390 across the 420 wide
    // bar.
    sb.gold_earned_text = &ui_text(b.s, t,
                                   {.name = "GoldText",
                                    .at = {30.f, 0.f},
                                    .size = {300.f, 90.f},
                                    .text = "0",
                                    .font_size = 64.f,
                                    .color = palette::kGold});
    // The counter lives on the text's own object and writes to that same text; the switch keeps a
    // pointer to each.
    auto& count = sb.gold_earned_text->object().add<engine::ui::CountingNumber>();
    count.text = sb.gold_earned_text;
    sb.gold_count = &count;
    // Capturing sb by reference relies on the button being a child of the bar that holds sb.
    // Anchored to the right edge, the button starts 35 beyond the bar (110 less half of 150).
    auto& merge_button = ui_button(b.s, t,
                                   {.name = "MergeButton",
                                    .anchor = {1.f, 0.5f},
                                    .at = {110.f, 0.f},
                                    .size = {150.f, 110.f},
                                    .label = engine::text("merge"),
                                    .action = [&sb] { sb.MergeOnOff(); },
                                    .color = palette::kButtonAlt,
                                    .icon = "icon_merge"});
    // The panel has to be built before the next line reads merge_ui from the container; swapped,
    // the switch could be left without its panel.
    merge_panel(b, sb);
    sb.merge_ui = b.c.merge_ui;

    Transform& mt = merge_button.transform();
    // The component stands on a holder of its own, apart from the badge it is given, so hiding the
    // badge does not switch off the component as well.
    auto& alert = b.s.create("MergeAlertHolder", &mt).add<AllertShowButton>();
    // A 50 by 50 panel with a corner of 25 is a circle. It takes no clicks, so a tap on it still
    // reaches the merge button.
    auto& badge = ui_panel(b.s, mt,
                           {.name = "MergeAlert",
                            .anchor = {1.f, 1.f},
                            .at = {-10.f, -10.f},
                            .size = {50.f, 50.f},
                            .color = palette::kAlert,
                            .corner = 25.f,
                            .clicks = false});
    alert.alertImage = &badge.object();
    auto& hint = ui_panel(b.s, mt,
                          {.name = "MergeHint",
                           .anchor = {0.5f, 0.f},
                           .at = {0.f, -70.f},
                           .size = {80.f, 80.f},
                           .color = Vec4(1.f),
                           .sprite = "icon_finger",
                           .corner = 0.f,
                           .clicks = false});
    // Starts hidden. one_hint_at_a_time later finds it by the name MergeHint, which is why that
    // step runs after this one.
    hint.object().set_active(false);
    // The controller and the switch hold the same finger object, so a change to its active state
    // by one is seen by the other.
    b.gc.MergeAnim = &hint.object();
    sb.MergeAnim = &hint.object();
}

}  // namespace content::screens
