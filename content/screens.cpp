#include "content/screens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/sound_controller.h"
#include "content/screens/screen_build.h"
#include "platform/haptics.h"
#include "platform/ui/keep_clear.h"
#include "platform/ui/modal_shade.h"
#include "ui/haptics.h"

namespace content {

namespace {

using namespace screens;

/// A shade over the screen that dims what is behind `panels` while one of them is open; it stands
/// just before the first of them, under the same parent.
void shade_behind(const Build& b, const std::string& name, std::initializer_list<const char*> panels) {
    // Keeps the panels that exist, in the order given. With none found no shade is made, so a
    // missing panel does not stop the build.
    std::vector<SceneObject*> found;
    for (const char* p : panels)
        if (SceneObject* o = b.s.find(p)) found.push_back(o);
    if (found.empty()) return;
    // The parent of the first panel is taken for the whole group. The sibling indices compared
    // below mean something only within one parent, so name only panels that share it.
    Transform* parent = found.front()->transform().parent();
    if (!parent) return;
    auto& shade = ui_panel(b.s, *parent, {.name = name, .color = {0.f, 0.f, 0.f, 0.f}, .corner = 0.f});
    shade.object().get<engine::ui::UiRect>()->stretch();
    int at = found.front()->transform().sibling_index();
    // Takes the lowest index, since the names need not be listed in drawing order. If the panels
    // stand at 10 and 11, the shade moves to 10 and they shift to 11 and 12, so it lies under both
    // and over whatever came before.
    for (SceneObject* o : found) at = std::min(at, o->transform().sibling_index());
    shade.transform().set_sibling_index(at);
    // The shade is created fully transparent, and this component, which watches the panels, does
    // the dimming.
    auto& fade = shade.object().add<engine::ui::ModalShade>();
    for (SceneObject* o : found) fade.panels.push_back(o);
    // The callback holds its own Ref and tests it, so shading still works when there is no sound
    // controller.
    engine::Ref<SoundController> sounds = b.c._soundController;
    fade.on_shade = [sounds] {
        if (sounds) sounds->PanelShaded();
    };
}

}  // namespace

void build_screens(engine::Scene& s, Container& c, Game_controller& gc) {
    Build b{s, c, gc, ui_canvas(s, "Canvas").transform()};
    manager_screen(b);
    gold_bar(b);
    action_feedback(b);
    day_screen(b);
    start_day_banner(b);
    finish_screen(b);
    result_screen(b);
    tutorial_screens(b);
    hints(b);
    one_hint_at_a_time(b);
    // A buzz in the hand for the farm's main moments, where the device can vibrate.
    auto& haptics = b.root.object().add<Haptics>();
    haptics.core = &gc.core();
    haptics.buzz = [](const std::vector<int>& pattern) { engine::vibrate(pattern); };
    haptics.listen();
    // The hints point at the field and the manager's buttons; panels that open over them cover them.
    for (const char* modal : {"MergePanel", "StartDayBanner", "FinishScreen", "ResultScreen", "Tutorials"})
        if (SceneObject* o = s.find(modal)) o->transform().set_as_last_sibling();
    // A panel that asks for the player's attention dims the screen behind it.
    shade_behind(b, "TutorialShade",
                 {"StartGamePanel", "FirstDayPanel", "FirstDayEndPanel", "MergeIntroPanel", "SecondDayPanel",
                  "SecondDayFollowUpPanel"});
    shade_behind(b, "EndOfDayShade", {"FinishScreen", "ResultScreen"});
    shade_behind(b, "BoosterShopShade", {"BoosterShop"});
    shade_behind(b, "RewardShade", {"RewardPanel"});
    // The day's booster controls make way for the screens that end the day.
    if (SceneObject* boosters = s.find("BoosterInventory")) {
        auto& hide = boosters->add<engine::ui::HiddenUnder>();
        for (const char* name : {"FinishScreen", "ResultScreen", "FirstDayEndPanel"})
            if (SceneObject* o = s.find(name)) hide.covers.push_back(o);
    }
}

}  // namespace content
