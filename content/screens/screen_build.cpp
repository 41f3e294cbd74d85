/*
 * Builds the pieces that several screens share and turns kinds and the grant into display text.
 * The builders add widgets under a transform the caller gives, and hand back what the caller still
 * has to fill or extend. Words come from the text table as a widget is made, so they are in the
 * language current at that moment.
 */
#include "content/screens/screen_build.h"

#include "content/economy.h"
#include "ui/kind_rows.h"
#include "platform/text_table.h"

namespace content::screens {

// The panel's object must already carry a `UiRect`; the margin is only stored there, for the
// layout to apply.
void fit_on_screen(engine::ui::Image& panel, bool keep_inside) {
    auto* rect = panel.object().get<engine::ui::UiRect>();
    rect->fit_margin = kScreenMargin;
    rect->keep_inside = keep_inside;
}

std::string plus_grant() { return engine::text("plus_gold", {{"n", grant_figure()}}); }

// The text table formats the number, so `plus_grant` quotes it in the same style.
std::string grant_figure() { return engine::TextTable::instance().number(farm_numbers().grant); }

std::string kind_text(AnimalKind k) { return engine::text("kind." + std::string(kind_name(k))); }

// `x` is a fraction of the parent's width: 0.25 puts the anchor a quarter across, and `at` shifts
// the badge from there.
engine::ui::Text* badge_count(const Build& b, Transform& parent, const char* name, float x, Vec2 at,
                              Vec2 size, float font_size) {
    return &ui_text(b.s, parent,
                    {.name = name,
                     .anchor = {x, 0.5f},
                     .at = at,
                     .size = size,
                     .text = "0",
                     .font_size = font_size,
                     .color = palette::kTextLight});
}

// The action holds the controller by reference and not `b`, so the controller must outlive the
// button while `b` need not.
void continue_button(const Build& b, Transform& screen, const std::string& name) {
    ui_button(b.s, screen,
              {.name = name,
               .anchor = {0.5f, 0.f},
               .at = {0.f, 90.f},
               .size = {420.f, 120.f},
               .label = engine::text("continue"),
               .action = b.switch_state()});
}

Transform& kind_row(const Build& b, Transform& screen, KindRows& rows, AnimalKind k, const std::string& prefix,
                    const std::string& icon_prefix) {
    std::string kind(kind_name(k));
    auto& row = ui_panel(b.s, screen,
                         {.name = prefix + kind, .size = {440.f, 92.f}, .color = kCard, .corner = 30.f,
                          .clicks = false});
    // One slot per kind: a second call for the same kind replaces the first card here.
    rows.rows[kind_index(k)] = &row.object();
    ui_icon(b.s, row.transform(),
            {.name = icon_prefix + kind, .anchor = {0.f, 0.5f}, .at = {50.f, 0.f}, .size = {80.f, 80.f},
             .sprite = "product_" + kind + "_1"});
    return row.transform();
}

}  // namespace content::screens
