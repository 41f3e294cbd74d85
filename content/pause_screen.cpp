#include "content/pause_screen.h"

#include "audio/sound_controller.h"
#include "content/ui_kit.h"
#include "game/container.h"
#include "input/camera_move.h"
#include "input/input_detect.h"
#include "ui/pause_ui.h"

namespace content {

namespace {

/// A settings row: an icon, a name and a switch whose label says "ON" or "OFF".
engine::ui::Text& switch_row(engine::Scene& s, engine::Transform& panel, const std::string& name, float y,
                             const std::string& icon, const std::string& title, std::function<void()> flip) {
    ui_icon(s, panel, name + "Icon", Vec2(0.5f), {-330.f, y}, Vec2(96.f), icon, palette::kText);
    auto& t = ui_text(s, panel, name + "Title", Vec2(0.5f), {-110.f, y}, {300.f, 90.f}, title, 58.f);
    t.align = engine::ui::TextAlign::Left;
    auto& b = ui_button(s, panel, name + "Switch", Vec2(0.5f), {250.f, y}, {230.f, 112.f}, "ON", std::move(flip),
                        palette::kButton);
    return *b.object().get_in_children<engine::ui::Text>(true);
}

}  // namespace

Pause_Ui& build_pause_screen(engine::Scene& s, Container& c, SoundController& sounds, InputDetect& input,
                             CameraMove& cam) {
    engine::SceneObject* canvas = s.find("Canvas");
    engine::Transform& root = canvas->transform();
    auto& ui = canvas->add<Pause_Ui>();
    ui._soundController = &sounds;
    ui.input = &input;
    ui.cam = &cam;
    ui.Container_ = &c;
    engine::Ref<Pause_Ui> pause(&ui);
    auto press = [pause] {
        if (pause) pause->PauseButton();
    };

    // The pause button sits in the top right corner; panels that open over the whole screen
    // (the merge board) cover it.
    auto& button = ui_button(s, root, "PauseButton", {1.f, 1.f}, {-90.f, -90.f}, {130.f, 130.f}, "", press,
                             palette::kButtonAlt, "icon/pause");
    if (engine::SceneObject* merge = s.find("MergePanel"))
        button.transform().set_sibling_index(merge->transform().sibling_index());

    // The panel: a shade over the farm and the settings in the middle, above everything.
    auto& shade = ui_panel(s, root, "PausePanel", Vec2(0.5f), Vec2(0.f), Vec2(0.f), palette::kShade, "", 0.f);
    shade.object().get<engine::ui::UiRect>()->stretch();
    ui.Pause = &shade.object();
    auto& panel = ui_panel(s, shade.transform(), "PauseWindow", Vec2(0.5f), Vec2(0.f), {900.f, 900.f},
                           palette::kPanel);
    engine::Transform& p = panel.transform();
    ui_text(s, p, "PauseTitle", {0.5f, 1.f}, {0.f, -95.f}, {700.f, 100.f}, "PAUSED", 80.f);
    ui_button(s, p, "PauseClose", {1.f, 1.f}, {-40.f, -40.f}, {100.f, 100.f}, "X", press, palette::kButtonClose);

    ui.sound = &switch_row(s, p, "Sound", 215.f, "icon/sound_on", "SOUND", [pause] {
        if (pause) pause->SoundOnOff();
    });
    ui.music = &switch_row(s, p, "Music", 80.f, "icon/music", "MUSIC", [pause] {
        if (pause) pause->MusicOnOff();
    });

    ui_text(s, p, "QualityTitle", Vec2(0.5f), {0.f, -45.f}, {700.f, 70.f}, "GRAPHICS", 50.f, palette::kTextSoft);
    struct Level {
        const char* name;
        const char* label;
        float x;
        engine::Ref<engine::ui::Image>* mark;
    };
    for (int i = 0; const Level& l : {Level{"Low", "LOW", -270.f, &ui.Low}, Level{"Medium", "MEDIUM", 0.f, &ui.Medium},
                                      Level{"High", "HIGH", 270.f, &ui.High}}) {
        int level = i++;
        auto& b = ui_button(s, p, std::string("Quality") + l.name, Vec2(0.5f), {l.x, -155.f}, {250.f, 112.f}, l.label,
                            [pause, level] {
                                if (pause) pause->SetQuality(level);
                            },
                            palette::kButtonBlue);
        // The mark: a green badge with a tick on the chosen level's corner.
        auto& mark = ui_icon(s, b.transform(), std::string(l.name) + "Mark", {1.f, 1.f}, {-14.f, -4.f}, Vec2(64.f),
                             "ui/round_green");
        ui_icon(s, mark.transform(), std::string(l.name) + "MarkTick", Vec2(0.5f), {0.f, 3.f}, Vec2(44.f),
                "icon/check");
        mark.object().set_active(false);
        *l.mark = &mark;
    }

    // Opens the tutorial pages; shown once they can be opened from here.
    auto& tutorial = ui_button(s, p, "TutorialButton", {0.5f, 0.f}, {0.f, 230.f}, {420.f, 100.f}, "HOW TO PLAY",
                               nullptr, palette::kButtonAlt);
    tutorial.object().set_active(false);
    ui_button(s, p, "ResumeButton", {0.5f, 0.f}, {0.f, 100.f}, {440.f, 124.f}, "RESUME", press, palette::kButton,
              "icon_play");

    shade.object().set_active(false);
    return ui;
}

}  // namespace content
