#include "content/settings_page.h"

#include <functional>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "content/texts.h"
#include "content/ui_kit.h"
#include "input/input_detect.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/motion.h"
#include "platform/scene_manager.h"
#include "platform/text_table.h"
#include "save/saved_keys.h"
#include "ui/pause_ui.h"

namespace content {

namespace {

using engine::SceneObject;
using engine::Transform;

/// What a choice is called on its button: the device's language, or a language in its own words.
std::string choice_label(int choice) {
    if (choice == 0) return engine::text("language_system");
    return engine::TextTable::instance().text_in(kLanguageCodes[choice - 1], "language_name");
}

/// The settings of the page: each press keeps its choice and marks it; at night the farm is then
/// built again with it, since every text is made as the farm is built.
class SettingsChoices : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Button>> buttons;  ///< the language choices, in the key's order
    std::vector<engine::Ref<SceneObject>> marks;
    engine::Ref<engine::ui::Button> text_size;
    engine::Ref<engine::ui::Text> text_size_label;
    engine::Ref<engine::ui::Text> haptics_label;
    engine::Ref<engine::ui::Text> motion_label;
    engine::Ref<InputDetect> input;

    void on_enable() override {
        show();
        // A day is never cut short: the choices wait for the night.
        const bool night = !(input && input->InGame);
        for (auto& b : buttons)
            if (b) b->interactable = night;
        if (text_size) text_size->interactable = night;
    }

    void choose_language(int choice) { keep(farm::saved_keys::Language, choice); }
    void flip_text_size() {
        keep(farm::saved_keys::TextSize, 1 - farm::saved_keys::read(engine().prefs(), farm::saved_keys::TextSize, 0));
    }

    /// The vibration needs no new build: the farm's buzz reads the key at each moment.
    void flip_haptics() {
        engine::PreferenceStore& store = engine().prefs();
        farm::saved_keys::write(store, farm::saved_keys::Haptics, farm::saved_keys::is_on(store, farm::saved_keys::Haptics) ? 0 : 1);
        show();
    }

    /// Reduced motion needs no new build either: every animation reads the switch at each frame.
    /// It may change during a day too, since it moves nothing the farm's timing hangs on.
    void flip_motion() {
        engine::PreferenceStore& store = engine().prefs();
        const bool on = !farm::saved_keys::motion_wanted(store, engine::system_prefers_reduced_motion());
        farm::saved_keys::write(store, farm::saved_keys::ReducedMotion, on ? 1 : 0);
        engine::set_reduced_motion(on);
        show();
    }

private:
    void keep(const farm::saved_keys::Key& key, int value) {
        engine::Engine& e = engine();
        if (input && input->InGame) return;
        if (farm::saved_keys::read(e.prefs(), key, 0) == value && farm::saved_keys::has(e.prefs(), key)) return;
        const std::string language = engine::TextTable::instance().current()->code;
        const float scale = text_scale();
        farm::saved_keys::write(e.prefs(), key, value);
        show();
        apply_text_settings(e.prefs());
        if ((engine::TextTable::instance().current()->code != language || text_scale() != scale) && e.scenes)
            e.scenes->load(kGameScene);
    }

    void show() {
        const engine::PreferenceStore& store = engine().prefs();
        const int choice = farm::saved_keys::read(store, farm::saved_keys::Language, 0);
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i]) marks[i]->set_active(static_cast<int>(i) == choice);
        if (text_size_label)
            text_size_label->text =
                engine::text(farm::saved_keys::read(store, farm::saved_keys::TextSize, 0) == 1 ? "text_large"
                                                                                             : "text_normal");
        if (haptics_label)
            haptics_label->text = engine::text(farm::saved_keys::is_on(store, farm::saved_keys::Haptics) ? "on" : "off");
        if (motion_label) motion_label->text = engine::text(engine::reduced_motion() ? "on" : "off");
    }
};

/// Opens the pause panel on its pause page.
class PausePages : public engine::Component {
public:
    engine::Ref<SceneObject> main_page, settings;
    void on_enable() override {
        if (main_page) main_page->set_active(true);
        if (settings) settings->set_active(false);
    }
};

}  // namespace

SceneObject& build_settings_page(engine::Scene& s, Transform& window, InputDetect& input) {
    // The farm moves as the player (or, until they choose, the device) asks from its first frame.
    engine::set_reduced_motion(
        farm::saved_keys::motion_wanted(s.engine().prefs(), engine::system_prefers_reduced_motion()));
    auto& page = ui_node(s, window, {.name = "SettingsPage", .stretch = true});
    Transform& t = page.transform();
    ui_text(s, t,
            {.name = "SettingsTitle",
             .anchor = {0.5f, 1.f},
             .at = {0.f, -95.f},
             .size = {700.f, 100.f},
             .text = engine::text("settings"),
             .font_size = 80.f});
    ui_text(s, t,
            {.name = "LanguageTitle",
             .at = {0.f, 300.f},
             .size = {700.f, 70.f},
             .text = engine::text("language"),
             .font_size = 50.f,
             .color = palette::kTextSoft});
    auto& choices = page.add<SettingsChoices>();
    choices.input = &input;
    engine::Ref<SettingsChoices> chooser(&choices);
    // The device's language and the five, two to a row.
    for (int choice = 0; choice <= kLanguageCount; ++choice) {
        auto& b = ui_button(s, t,
                            {.name = "LanguageChoice" + std::to_string(choice),
                             .at = {choice % 2 == 0 ? -205.f : 205.f, 215.f - 95.f * static_cast<float>(choice / 2)},
                             .size = {400.f, 86.f},
                             .label = choice_label(choice),
                             .action =
                                 [chooser, choice] {
                                     if (chooser) chooser->choose_language(choice);
                                 },
                             .color = palette::kButtonBlue});
        auto& mark = ui_icon(s, b.transform(),
                             {.name = "LanguageMark" + std::to_string(choice),
                              .anchor = {1.f, 1.f},
                              .at = {-12.f, -6.f},
                              .size = Vec2(52.f),
                              .sprite = "ui/round_green"});
        ui_icon(s, mark.transform(),
                {.name = "LanguageMarkTick" + std::to_string(choice), .at = {0.f, 3.f}, .size = Vec2(36.f),
                 .sprite = "icon/check"});
        choices.buttons.push_back(&b);
        choices.marks.push_back(&mark.object());
    }
    // The switches, one row each: the text size, the motion, and the vibration where the device
    // can vibrate.
    auto row = [&](const char* name, const char* title, float y, std::function<void()> flip) {
        ui_text(s, t,
                {.name = std::string(name) + "Title",
                 // As wide as the room left of the switch, so that a long title stays on one line.
                 .at = {-140.f, y},
                 .size = {480.f, 90.f},
                 .text = engine::text(title),
                 .font_size = 44.f,
                 .align = engine::ui::TextAlign::Left});
        auto& button = ui_button(s, t,
                                 {.name = std::string(name) + "Switch",
                                  .at = {250.f, y},
                                  .size = {290.f, 100.f},
                                  .label = engine::text("off"),
                                  .action = std::move(flip)});
        return &button;
    };
    engine::ui::Button* size_switch = row("TextSize", "text_size", -75.f, [chooser] {
        if (chooser) chooser->flip_text_size();
    });
    choices.text_size = size_switch;
    choices.text_size_label = size_switch->object().get_in_children<engine::ui::Text>(true);
    engine::ui::Button* motion = row("Motion", "reduced_motion", -180.f, [chooser] {
        if (chooser) chooser->flip_motion();
    });
    choices.motion_label = motion->object().get_in_children<engine::ui::Text>(true);
    if (engine::vibration_available()) {
        engine::ui::Button* vibration = row("Vibration", "vibration", -285.f, [chooser] {
            if (chooser) chooser->flip_haptics();
        });
        choices.haptics_label = vibration->object().get_in_children<engine::ui::Text>(true);
    }
    engine::Ref<SceneObject> settings(&page);
    ui_button(s, t,
              {.name = "SettingsBack",
               .anchor = {0.5f, 0.f},
               .at = {0.f, 100.f},
               .size = {440.f, 124.f},
               .label = engine::text("back"),
               .action =
                   [settings, main = engine::Ref<SceneObject>(s.find("PauseMainPage"))] {
                       if (settings) settings->set_active(false);
                       if (main) main->set_active(true);
                   }});
    page.set_active(false);
    return page;
}

void pages_reset_on_pause(Pause_Ui& pause, SceneObject& main_page, SceneObject& settings) {
    if (!pause.Pause) return;
    auto& pages = pause.Pause->add<PausePages>();
    pages.main_page = &main_page;
    pages.settings = &settings;
}

}  // namespace content
