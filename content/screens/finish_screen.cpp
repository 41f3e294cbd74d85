// The screen that ends a day: who came home, kind by kind.
#include "content/screens/screen_build.h"

#include "ui/day_celebration.h"
#include "ui/finish_ui.h"
#include "ui/kind_rows.h"
#include "platform/text_table.h"

namespace content::screens {

namespace {

/// The cheer of a day whose whole herd came home in time: stars in three colours thrown up from
/// the left, the middle and the right of the heading, falling like confetti, all gone within 0.6 s.
void finish_cheer(const Build& b, engine::ui::Image& finish) {
    // The component sits on the finish panel's own object; the core and the sounds are shared with
    // the other screens, and the bursts built below are handed to it one at a time.
    auto& cheer = finish.object().add<DayCelebration>();
    cheer.core = &b.gc.core();
    cheer.sounds = b.c._soundController;
    // One burst's node name, its sideways offset from the middle of the panel's top edge (negative
    // is left) and the colour its stars keep.
    struct Stars {
        const char* name;
        float x;
        Vec4 colour;
    };
    for (const Stars& s : {Stars{"FinishCheerLeft", -280.f, {1.f, 0.45f, 0.62f, 1.f}},
                           Stars{"FinishCheerMiddle", 0.f, {1.f, 0.84f, 0.22f, 1.f}},
                           Stars{"FinishCheerRight", 280.f, {0.35f, 0.72f, 1.f, 1.f}}}) {
        // An empty node marks where each burst starts. Its y of -90 is the same as the heading's
        // in finish_screen, so moving the heading means moving this as well.
        auto& from = ui_node(b.s, finish.transform(),
                             {.name = s.name, .anchor = {0.5f, 1.f}, .at = {s.x, -90.f}, .size = {120.f, 120.f}});
        auto& burst = ui_particles(b.s, from.transform(), std::string(s.name) + "Stars", "icon/star");
        // Three bursts of 14 make 42 stars for one cheer.
        burst.count = 14;
        // This life is what keeps the whole cheer inside 0.6 s; a longer one would outlast it.
        burst.particle_life = 0.55f;
        burst.size_start = 72.f;
        burst.size_end = 18.f;
        // A star thrown straight up at 1300 against a gravity of 2400 slows to a stop after about
        // 0.54 s, just as its life ends, while one at 500 turns after about 0.21 s and is already
        // falling. The spread between the two gives the confetti look.
        burst.speed_min = 500.f;
        burst.speed_max = 1300.f;
        burst.gravity = -2400.f;
        burst.spin = 360.f;
        // They shrink away rather than fade, so their colours stay bright to the end.
        burst.colour_start = s.colour;
        // Red, green and blue repeat the start colour so the hue holds; only the alpha drops, from
        // 1 to 0.5.
        burst.colour_end = {s.colour.x, s.colour.y, s.colour.z, 0.5f};
        cheer.bursts.push_back(&burst);
    }
}

}  // namespace

// Builds the panel and gives Finish_Ui pointers to the parts that change: the two headings, the
// day's number and one line for each kind. The name FinishScreen is looked up again by
// build_screens and one_hint_at_a_time, which skip a name they can't find, so a rename here would
// silently lose the shade and the hint cover.
void finish_screen(const Build& b) {
    auto& finish = ui_panel(b.s, b.root, {.name = "FinishScreen", .size = {1000.f, 900.f}});
    fit_on_screen(finish);
    auto& fui = finish.object().add<Finish_Ui>();
    fui.paddock_of = b.c.paddock_lookup();
    fui.core = &b.gc.core();
    Transform& t = finish.transform();
    // One spec serves both headings, so they share an anchor, place and box; only the name, text,
    // font size and colour are changed before the second is built.
    TextSpec heading{.name = "WinPanel",
                     .anchor = {0.5f, 1.f},
                     .at = {0.f, -90.f},
                     .size = {900.f, 120.f},
                     .text = engine::text("all_home"),
                     .font_size = 90.f,
                     .color = {0.3f, 0.62f, 0.18f, 1.f}};
    fui.WinPanel = &ui_text(b.s, t, heading).object();
    heading.name = "LosePanel";
    heading.text = engine::text("some_lost");
    heading.font_size = 80.f;
    heading.color = {0.8f, 0.3f, 0.2f, 1.f};
    fui.LosePanel = &ui_text(b.s, t, heading).object();
    // The day's number in a badge, under a small "DAY", both in the middle.
    ui_text(b.s, t,
            {.name = "FinishDayLabel",
             .anchor = {0.5f, 1.f},
             .at = {0.f, -175.f},
             .size = {300.f, 50.f},
             .text = engine::text("day_label"),
             .font_size = 46.f,
             .color = palette::kTextSoft});
    auto& badge = ui_icon(b.s, t,
                          {.name = "FinishDayBadge",
                           .anchor = {0.5f, 1.f},
                           .at = {0.f, -250.f},
                           .size = {110.f, 110.f},
                           .sprite = "ui/round_orange"});
    // The number is a child of the badge, so it moves with it; the text starts as "1".
    fui.DayFinished.push_back(&ui_text(b.s, badge.transform(),
                                       {.name = "FinishDayNumber",
                                        .at = {0.f, 4.f},
                                        .size = {110.f, 80.f},
                                        .text = "1",
                                        .font_size = 60.f,
                                        .color = palette::kTextLight}));
    // The layout component is set up before the loop because kind_row is given it for every row.
    auto& rows = finish.object().add<KindRows>();
    rows.paddock_of = b.c.paddock_lookup();
    rows.middle = {0.f, -75.f};
    for (AnimalKind k : kAllKinds) {
        std::string kind(kind_name(k));
        // Both texts below hang from the returned row rather than from the panel, so they go
        // wherever the row is placed.
        Transform& row = kind_row(b, t, rows, k, "FinishRow_", "FinishIcon_");
        ui_text(b.s, row,
                {.name = "FinishKind_" + kind,
                 .at = {-25.f, 0.f},
                 .size = {200.f, 80.f},
                 .text = kind_text(k),
                 .font_size = 44.f,
                 .align = engine::ui::TextAlign::Left});
        // Assigns through line_text, which picks the slot for this kind; each kind in kAllKinds
        // gets its own text to fill.
        fui.line_text(k) = &ui_text(b.s, row,
                                    {.name = "FinishLine_" + kind,
                                     .anchor = {1.f, 0.5f},
                                     .at = {-85.f, 0.f},
                                     .size = {140.f, 80.f},
                                     .text = "0/0",
                                     .font_size = 50.f,
                                     .color = palette::kTextSoft});
    }
    continue_button(b, t, "FinishContinue");
    // Comes last, so the stars' nodes follow the heading and the rows among the panel's children.
    finish_cheer(b, finish);
}

}  // namespace content::screens
