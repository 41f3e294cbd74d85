#include "content/pause_screen.h"
#include "content/farm_rooms.h"

#include "audio/music.h"
#include "audio/sound_controller.h"
#include "content/settings_page.h"
#include "content/ui_kit.h"
#include "input/camera_move.h"
#include "input/input_detect.h"
#include "ui/pause_ui.h"
#include "platform/text_table.h"

namespace content {

namespace {

using engine::Transform;

/// A settings row: an icon, a name and a switch whose label says "ON" or "OFF"; returns the label.
engine::ui::Text& switch_row(engine::Scene& s, Transform& panel, const std::string& name, float y,
                             const std::string& icon, const std::string& title, std::function<void()> flip) {
    ui_icon(s, panel,
            {.name = name + "Icon", .at = {-330.f, y}, .size = Vec2(96.f), .sprite = icon, .color = palette::kText});
    ui_text(s, panel,
            {.name = name + "Title",
             .at = {-110.f, y},
             .size = {300.f, 90.f},
             .text = title,
             .font_size = 58.f,
             .align = engine::ui::TextAlign::Left});
    auto& b = ui_button(s, panel,
                        {.name = name + "Switch",
                         .at = {250.f, y},
                         .size = {230.f, 112.f},
                         .label = engine::text("on"),
                         .action = std::move(flip)});
    return *b.object().get_in_children<engine::ui::Text>(true);
}

/// The three quality levels: their button, label and place, and the mark that goes with each.
struct Level {
    const char* name;
    const char* label;  ///< the id of its label
    float x;
    // Says which field of `Pause_Ui` receives this level's mark, so one loop can fill all three.
    engine::Ref<engine::ui::Image> Pause_Ui::*mark;
};
constexpr Level kLevels[] = {{"Low", "low", -270.f, &Pause_Ui::Low},
                             {"Medium", "medium", 0.f, &Pause_Ui::Medium},
                             {"High", "high", 270.f, &Pause_Ui::High}};

}  // namespace

Pause_Ui& build_pause_screen(engine::Scene& s, SoundController& sounds, Music& music, InputDetect& input,
                             CameraMove& cam) {
    engine::SceneObject* canvas = s.find("Canvas");
    Transform& root = canvas->transform();
    auto& ui = canvas->add<Pause_Ui>();
    ui._soundController = &sounds;
    ui.input = &input;
    ui.cam = &cam;
    ui._music = &music;
    engine::Ref<Pause_Ui> pause(&ui);
    auto press = [pause] {
        if (pause) pause->PauseButton();
    };

    // The pause button sits in the top right corner; panels that open over the whole screen
    // (the merge board) cover it.
    auto& button = ui_button(s, root,
                             {.name = "PauseButton",
                              .anchor = {1.f, 1.f},
                              .at = {-90.f, -90.f},
                              .size = {130.f, 130.f},
                              .action = press,
                              .color = palette::kButtonAlt,
                              .icon = "icon/pause"});
    if (engine::SceneObject* merge = s.find("MergePanel"))
        button.transform().set_sibling_index(merge->transform().sibling_index());

    // The panel: a shade over the farm and the settings in the middle, above everything.
    auto& shade = ui_panel(s, root, {.name = "PausePanel", .color = palette::kShade, .corner = 0.f});
    shade.object().get<engine::ui::UiRect>()->stretch();
    ui.Pause = &shade.object();
    // Tall enough for its rows one under another, with room between the graphics levels and the
    // how-to-play button; a short screen draws it smaller.
    auto& panel = ui_panel(s, shade.transform(), {.name = "PauseWindow", .size = {900.f, 1000.f}});
    panel.object().get<engine::ui::UiRect>()->fit_margin = 30.f;
    Transform& window = panel.transform();
    // The window's two pages: the pause page with the switches, and the settings page.
    auto& main_page = ui_node(s, window, {.name = "PauseMainPage", .stretch = true});
    Transform& p = main_page.transform();
    ui_text(s, p,
            {.name = "PauseTitle",
             .anchor = {0.5f, 1.f},
             .at = {0.f, -95.f},
             .size = {700.f, 100.f},
             .text = engine::text("paused"),
             .font_size = 80.f});
    ui_button(s, window,
              {.name = "PauseClose",
               .anchor = {1.f, 1.f},
               .at = {-40.f, -40.f},
               .size = {100.f, 100.f},
               .label = engine::text("close_mark"),
               .action = press,
               .color = palette::kButtonClose});

    ui.sound = &switch_row(s, p, "Sound", 265.f, "icon/sound_on", engine::text("sound"), [pause] {
        if (pause) pause->SoundOnOff();
    });
    ui.music = &switch_row(s, p, "Music", 130.f, "icon/music", engine::text("music"), [pause] {
        if (pause) pause->MusicOnOff();
    });

    ui_text(s, p,
            {.name = "QualityTitle",
             .at = {0.f, 5.f},
             .size = {700.f, 70.f},
             .text = engine::text("graphics"),
             .font_size = 50.f,
             .color = palette::kTextSoft});
    for (int level = 0; level < 3; ++level) {
        const Level& l = kLevels[level];
        auto& b = ui_button(s, p,
                            {.name = std::string("Quality") + l.name,
                             .at = {l.x, -105.f},
                             .size = {250.f, 112.f},
                             .label = engine::text(l.label),
                             .action =
                                 [pause, level] {
                                     if (pause) pause->SetQuality(level);
                                 },
                             .color = palette::kButtonBlue});
        // The mark: a green badge with a tick on the chosen level's corner.
        auto& mark = ui_icon(s, b.transform(),
                             {.name = std::string(l.name) + "Mark",
                              .anchor = {1.f, 1.f},
                              .at = {-14.f, -4.f},
                              .size = Vec2(64.f),
                              .sprite = "ui/round_green"});
        ui_icon(s, mark.transform(),
                {.name = std::string(l.name) + "MarkTick", .at = {0.f, 3.f}, .size = Vec2(44.f), .sprite = "icon/check"});
        mark.object().set_active(false);
        ui.*l.mark = &mark;
    }

    // Opens the tutorial pages; shown once they can be opened from here. Beside it, the settings.
    auto& tutorial = ui_button(s, p,
                               {.name = "TutorialButton",
                                .anchor = {0.5f, 0.f},
                                .at = {-212.f, 265.f},
                                .size = {400.f, 100.f},
                                .label = engine::text("how_to_play"),
                                .color = palette::kButtonAlt});
    tutorial.object().set_active(false);
    ui_button(s, p,
              {.name = "ResumeButton",
               .anchor = {0.5f, 0.f},
               .at = {0.f, 100.f},
               .size = {440.f, 124.f},
               .label = engine::text("resume"),
               .action = press,
               .icon = "icon_play"});

    engine::SceneObject& settings = build_settings_page(s, window, input);
    ui_button(s, p,
              {.name = "SettingsButton",
               .anchor = {0.5f, 0.f},
               .at = {212.f, 265.f},
               .size = {400.f, 100.f},
               .label = engine::text("settings"),
               .action = [main = engine::Ref<engine::SceneObject>(&main_page),
                          page = engine::Ref<engine::SceneObject>(&settings)] {
                   if (main) main->set_active(false);
                   if (page) page->set_active(true);
               },
               .color = palette::kButtonAlt});
    // The panel opens on its pause page, whichever page it was closed on.
    pages_reset_on_pause(ui, main_page, settings);

    shade.object().set_active(false);
    return ui;
}

}  // namespace content
