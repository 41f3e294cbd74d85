// The night's results: the gold and what each kind earned.
#include "content/screens/screen_build.h"

#include "ui/gold_figure.h"
#include "ui/kind_rows.h"
#include "ui/result_ui.h"
#include "platform/text_table.h"

namespace content::screens {

// No earnings are worked out here: the figures start at "0", and the widgets that show them are
// handed to `Result_ui` and `GoldFigure`, which also get the game's core.
void result_screen(const Build& b) {
    auto& result = ui_panel(b.s, b.root, {.name = "ResultScreen", .size = {1000.f, 900.f}});
    // With the 30-unit margin on both sides the 1000-wide panel needs 1060 units across; on a
    // narrower canvas it is drawn smaller.
    fit_on_screen(result);
    auto& rui = result.object().add<Result_ui>();
    rui.core = &b.gc.core();
    Transform& t = result.transform();
    rui.dayText = &ui_text(b.s, t,
                           {.name = "ResultHeading",
                            .anchor = {0.5f, 1.f},
                            .at = {0.f, -90.f},
                            .size = {900.f, 120.f},
                            .text = engine::text("day_results", {{"n", "0"}}),
                            .font_size = 80.f});
    // The player's gold, on a dark bar like the night's gold counter.
    auto& gold = ui_panel(b.s, t,
                          {.name = "ResultGold",
                           .anchor = {0.5f, 1.f},
                           .at = {0.f, -215.f},
                           .size = {380.f, 100.f},
                           .color = palette::kPanelDark,
                           .corner = 50.f,
                           .clicks = false});
    ui_icon(b.s, gold.transform(),
            {.name = "ResultGoldIcon", .anchor = {0.f, 0.5f}, .at = {55.f, 0.f}, .size = {80.f, 80.f},
             .sprite = "icon_gold"});
    auto& figure = gold.object().add<GoldFigure>();
    figure.core = &b.gc.core();
    // On the 380-wide bar the icon covers 15 to 95 from the left and this text 95 to 355, so the
    // two meet without overlapping.
    figure.text = &ui_text(b.s, gold.transform(),
                           {.name = "ResultGoldText",
                            .at = {35.f, 0.f},
                            .size = {260.f, 80.f},
                            .text = "0",
                            .font_size = 58.f,
                            .color = palette::kGold});
    // This must exist before the loop, since `kind_row` enters each card in it.
    auto& rows = result.object().add<KindRows>();
    rows.paddock_of = b.c.paddock_lookup();
    rows.middle = {0.f, -52.f};
    for (AnimalKind k : kAllKinds) {
        std::string kind(kind_name(k));
        // The card comes back without a place of its own, as `KindRows` sets that. Both texts
        // below hang from it, so they move with it.
        Transform& row = kind_row(b, t, rows, k, "ResultRow_", "ResultIcon_");
        // Across the 440-wide card the icon takes 10 to 90, the name 95 to 295 and the income 315
        // to 425; a wider name would run into the figure.
        ui_text(b.s, row,
                {.name = "ResultKind_" + kind,
                 .at = {-25.f, 0.f},
                 .size = {200.f, 80.f},
                 .text = kind_text(k),
                 .font_size = 44.f,
                 .align = engine::ui::TextAlign::Left});
        rui.income_text(k) = &ui_text(b.s, row,
                                      {.name = "ResultIncome_" + kind,
                                       .anchor = {1.f, 0.5f},
                                       .at = {-70.f, 0.f},
                                       .size = {110.f, 80.f},
                                       .text = "0",
                                       .font_size = 56.f});
    }
    continue_button(b, t, "ResultContinue");
}

}  // namespace content::screens
