// The how-to-play pages: herding, gates, boosters, merging and selling, each a picture and a few
// words a child can follow.
#include "content/tutorial_pages.h"
#include "content/farm_rooms.h"

#include <string>

#include "content/ui_kit.h"
#include "input/camera_move.h"
#include "input/input_detect.h"
#include "tutorials/tutorial.h"
#include "ui/pause_ui.h"
#include "platform/text_table.h"

namespace content {

namespace {

struct Page {
    const char* title;  ///< the ids of its title and its words
    const char* text;
    // The second entry must be a string, never null, because the builder reads its first
    // character; "" means a single picture.
    const char* pictures[2];  ///< one or two sprites side by side
    /// The first picture's tint (the tap's ring is white, and would vanish on the cream panel).
    Vec4 tint = Vec4(1.f);
};

const Page kPages[] = {
    {"page_herding_title", "page_herding_text", {"tap_ring", "icon_finger"}, palette::kTextSoft},
    {"page_gates_title", "page_gates_text", {"icon/lock", ""}},
    {"page_boosters_title", "page_boosters_text", {"icon_feed", "icon_clock"}},
    {"page_merging_title", "page_merging_text", {"product_Chicken_1", "product_Chicken_2"}},
    {"page_selling_title", "page_selling_text", {"icon_merge", "icon_gold"}},
};

}  // namespace

Tutorial& build_tutorial_pages(engine::Scene& s, Pause_Ui& pause, InputDetect& input, CameraMove& cam) {
    engine::Transform& root = pause.transform();  // the canvas the pause screen stands on
    // A shade over everything, the pause screen included, and the pages on a panel in the middle.
    auto& shade = ui_panel(s, root, {.name = "TutorialPanel", .color = palette::kShade, .corner = 0.f});
    shade.object().get<engine::ui::UiRect>()->stretch();
    // As large as the pause window it opens from, so that it covers it whole; a short screen draws
    // it smaller.
    auto& panel = ui_panel(s, shade.transform(), {.name = "TutorialWindow", .size = {900.f, 1000.f}});
    panel.object().get<engine::ui::UiRect>()->fit_margin = 30.f;
    engine::Transform& p = panel.transform();

    auto& tutorial = shade.object().add<Tutorial>();
    tutorial.TutorialPanel = &shade.object();
    tutorial.pausePanel = pause.Pause;
    tutorial.input = &input;
    tutorial.cam = &cam;
    tutorial.ReadFirstTime();
    engine::Ref<Tutorial> ref(&tutorial);
    auto call = [ref](void (Tutorial::*op)()) {
        return [ref, op] {
            if (ref) (ref.get()->*op)();
        };
    };

    ui_text(s, p,
            {.name = "TutorialTitle", .anchor = {0.5f, 1.f}, .at = {0.f, -80.f}, .size = {700.f, 90.f},
             .text = engine::text("how_to_play"), .font_size = 70.f});
    int n = 0;
    for (const Page& page : kPages) {
        std::string name = "TutorialPage" + std::to_string(n++);
        auto& o = ui_node(s, p, {.name = name, .size = {900.f, 860.f}});
        ui_text(s, o.transform(),
                {.name = name + "Title", .at = {0.f, 230.f}, .size = {700.f, 80.f}, .text = engine::text(page.title),
                 .font_size = 56.f, .color = palette::kTextSoft});
        int pictures = page.pictures[1][0] ? 2 : 1;
        for (int i = 0; i < pictures; ++i)
            ui_icon(s, o.transform(),
                    {.name = name + "Picture" + std::to_string(i),
                     .at = {pictures == 1 ? 0.f : (i == 0 ? -90.f : 90.f), 95.f},
                     .size = {150.f, 150.f},
                     .sprite = page.pictures[i],
                     .color = i == 0 ? page.tint : Vec4(1.f)});
        ui_text(s, o.transform(),
                {.name = name + "Text", .at = {0.f, -150.f}, .size = {640.f, 330.f}, .text = engine::text(page.text),
                 .font_size = 42.f, .bold = false});
        o.set_active(false);
        tutorial.Pages.push_back(&o);
    }

    ButtonSpec arrow{.name = "TutorialLeft", .anchor = {0.f, 0.5f}, .at = {70.f, 0.f}, .size = {100.f, 110.f},
                     .label = engine::text("page_back"), .action = call(&Tutorial::LeftPage), .color = palette::kButtonAlt};
    tutorial.LeftButton = &ui_button(s, p, arrow).object();
    arrow.name = "TutorialRight";
    arrow.anchor = {1.f, 0.5f};
    arrow.at = {-70.f, 0.f};
    arrow.label = engine::text("page_next");
    arrow.action = call(&Tutorial::RightPage);
    tutorial.RightButton = &ui_button(s, p, arrow).object();
    ui_button(s, p,
              {.name = "TutorialOK", .anchor = {0.5f, 0.f}, .at = {0.f, 85.f}, .size = {340.f, 115.f},
               .label = engine::text("ok"), .action = call(&Tutorial::OkButton)});
    ui_button(s, p,
              {.name = "TutorialExit", .anchor = {1.f, 1.f}, .at = {-40.f, -40.f}, .size = {100.f, 100.f},
               .label = engine::text("close_mark"), .action = call(&Tutorial::Exit), .color = palette::kButtonClose});
    shade.object().set_active(false);

    // The pause screen's button opens the pages.
    if (engine::SceneObject* open = s.find("TutorialButton")) {
        if (auto* b = open->get<engine::ui::Button>()) b->on_click.push_back(call(&Tutorial::OpenTutorial));
        open->set_active(true);
    }
    return tutorial;
}

}  // namespace content
