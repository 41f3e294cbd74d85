#include "content/settings_page.h"

#include <string>
#include <vector>

#include "content/scenes.h"
#include "content/texts.h"
#include "content/ui_kit.h"
#include "input/input_detect.h"
#include "platform/engine.h"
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

/// The language choices of the page: each press keeps its choice and marks it; at night the farm
/// is then built again in the language chosen.
class LanguageChoices : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Button>> buttons;  ///< in the Language key's order
    std::vector<engine::Ref<SceneObject>> marks;
    engine::Ref<InputDetect> input;

    void on_enable() override {
        show_mark(farm::saved_keys::read(engine().prefs(), farm::saved_keys::Language, 0));
        // A day is never cut short: the choices wait for the night.
        const bool night = !(input && input->InGame);
        for (auto& b : buttons)
            if (b) b->interactable = night;
    }

    void choose(int choice) {
        engine::Engine& e = engine();
        if (input && input->InGame) return;
        const int before = farm::saved_keys::read(e.prefs(), farm::saved_keys::Language, 0);
        farm::saved_keys::write(e.prefs(), farm::saved_keys::Language, choice);
        show_mark(choice);
        const std::string was = engine::TextTable::instance().current()->code;
        content::choose_language(e.prefs());
        // Every text of the farm is made as it is built: a new language builds it again.
        if (choice != before && engine::TextTable::instance().current()->code != was && e.scenes)
            e.scenes->load(kGameScene);
    }

private:
    void show_mark(int choice) {
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i]) marks[i]->set_active(static_cast<int>(i) == choice);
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
    auto& choices = page.add<LanguageChoices>();
    choices.input = &input;
    engine::Ref<LanguageChoices> chooser(&choices);
    for (int choice = 0; choice <= kLanguageCount; ++choice) {
        auto& b = ui_button(s, t,
                            {.name = "LanguageChoice" + std::to_string(choice),
                             .at = {0.f, 210.f - 92.f * static_cast<float>(choice)},
                             .size = {600.f, 84.f},
                             .label = choice_label(choice),
                             .action =
                                 [chooser, choice] {
                                     if (chooser) chooser->choose(choice);
                                 },
                             .color = palette::kButtonBlue});
        auto& mark = ui_icon(s, b.transform(),
                             {.name = "LanguageMark" + std::to_string(choice),
                              .anchor = {1.f, 0.5f},
                              .at = {-40.f, 0.f},
                              .size = Vec2(56.f),
                              .sprite = "ui/round_green"});
        ui_icon(s, mark.transform(),
                {.name = "LanguageMarkTick" + std::to_string(choice), .at = {0.f, 3.f}, .size = Vec2(40.f),
                 .sprite = "icon/check"});
        choices.buttons.push_back(&b);
        choices.marks.push_back(&mark.object());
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
