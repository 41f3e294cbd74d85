// The merge board's walkthrough on the merge panel: a card over the panel's title says what to do
// in each step, and a finger points at the control it is about; the last step thanks the player
// over the board, with an OK that closes the panel.
#include "content/merge_panel.h"
#include "content/farm_rooms.h"

#include <string>

#include "content/ui_kit.h"
#include "game/container.h"
#include "merge/create_object.h"
#include "merge/merge_ui.h"
#include "platform/ui/hint_motion.h"
#include "tutorials/merge_tutorial.h"
#include "platform/text_table.h"

namespace content {

namespace {

using engine::SceneObject;
using engine::Transform;

/// The walkthrough's cards: the dark glass of the counters, made solid so the title under them
/// does not show through.
const engine::Vec4 kCardColour{0.16f, 0.2f, 0.26f, 1.f};

engine::ui::UiRect* widget(engine::Scene& s, const std::string& name) {
    SceneObject* o = s.find(name);
    return o ? o->get<engine::ui::UiRect>() : nullptr;
}

/// A stretched node that stands for one step.
SceneObject& step_node(engine::Scene& s, Transform& parent, const std::string& name) {
    auto& step = ui_node(s, parent, {.name = name, .stretch = true});
    step.set_active(false);
    return step;
}

/// Keeps an element on the middle of another, wherever the panel's layout puts it.
void stand_on(SceneObject& o, engine::ui::UiRect* target, float below = 0.f) {
    auto& follow = o.add<engine::ui::HintMotion>();
    follow.amplitude = engine::Vec2(0.f);
    follow.follow_widget = target;
    follow.follow_below = below;
}

/// The card over the panel's title with the step's words.
void card(engine::Scene& s, SceneObject& step, const std::string& name, const std::string& words) {
    // Narrow enough to leave the panel's close control in its corner uncovered.
    auto& panel = ui_panel(s, step.transform(),
                           {.name = name, .size = {580.f, 150.f}, .color = kCardColour, .clicks = false});
    stand_on(panel.object(), widget(s, "MergeTitle"), -10.f);
    ui_text(s, panel.transform(),
            {.name = name + "Text", .size = {550.f, 140.f}, .text = words, .font_size = kLeastFont,
             .color = palette::kTextLight});
}

/// A finger that bobs just below a control.
void finger(engine::Scene& s, SceneObject& step, const std::string& name, const std::string& target) {
    auto& f = ui_icon(s, step.transform(), {.name = name, .size = engine::Vec2(120.f), .sprite = "icon_finger"});
    auto& motion = f.object().add<engine::ui::HintMotion>();
    motion.follow_widget = widget(s, target);
    motion.follow_below = 70.f;
}

}  // namespace

void build_merge_tutorial(engine::Scene& s, Transform& panel, Container& c, MergeUI& ui) {
    auto& root = ui_node(s, panel, {.name = "MergeBoardTutorial", .stretch = true});
    root.set_active(false);
    c.Merge_tutorial = &root;
    auto& tutorial = root.add<Merge_Tutorial>();
    tutorial.core = ui.core;
    tutorial._createObject = ui._createObject;
    if (SceneObject* first = s.find("MergeCell0")) tutorial.parentImage = first;
    for (AnimalKind k : kAllKinds)
        if (SceneObject* b = s.find("ProductButton_" + std::string(kind_name(k))))
            tutorial.otherButton.push_back(b->get<engine::ui::Button>());

    auto& place = step_node(s, root.transform(), "MergeTutorialStep0");
    card(s, place, "MergeTutorialCard0", engine::text("merge_walk_tap_egg"));
    finger(s, place, "MergeTutorialFinger0", "ProductButton_Chicken");

    auto& merge = step_node(s, root.transform(), "MergeTutorialStep1");
    card(s, merge, "MergeTutorialCard1", engine::text("merge_walk_drag"));
    finger(s, merge, "MergeTutorialFinger1", "MergeCell1");

    auto& sell = step_node(s, root.transform(), "MergeTutorialStep2");
    card(s, sell, "MergeTutorialCard2", engine::text("merge_walk_sell"));
    finger(s, sell, "MergeTutorialFinger2", "SellButton");

    auto& done = step_node(s, root.transform(), "MergeTutorialStep3");
    auto& thanks = ui_panel(s, done.transform(), {.name = "MergeTutorialDone", .size = {640.f, 440.f}});
    stand_on(thanks.object(), widget(s, "MergeBoard"));
    ui_text(s, thanks.transform(),
            {.name = "MergeTutorialDoneTitle", .anchor = {0.5f, 1.f}, .at = {0.f, -80.f}, .size = {560.f, 90.f},
             .text = engine::text("well_done"), .font_size = 66.f});
    ui_text(s, thanks.transform(),
            {.name = "MergeTutorialDoneText", .at = {0.f, 10.f}, .size = {560.f, 140.f},
             .text = engine::text("merge_walk_done"), .font_size = 42.f, .bold = false});
    engine::Ref<MergeUI> close(&ui);
    auto& ok = ui_button(s, thanks.transform(),
                         {.name = "MergeTutorialOK", .anchor = {0.5f, 0.f}, .at = {0.f, 85.f}, .size = {300.f, 110.f},
                          .label = engine::text("ok"), .action = [close] {
                              if (close) close->ClosePanel();
                          }});
    tutorial.okButton = &ok;
    tutorial.tutorials = {&place, &merge, &sell, &done};
}

}  // namespace content
