// The loading scene: the farm's name over a meadow green, the day's products in a row, and the
// bar that follows the game scene's load.
#include "content/game_services.h"
#include "content/scenes.h"
#include "content/texts.h"
#include "platform/engine.h"
#include "content/ui_kit.h"
#include "platform/ui/ui.h"
#include "ui/scene_transition.h"
#include "platform/text_table.h"

namespace content {

namespace {

const Vec4 kMeadow{0.36f, 0.62f, 0.3f, 1.f};
const Vec4 kMeadowDeep{0.27f, 0.5f, 0.24f, 1.f};

/// The eight kinds' first products, as the merge board shows them, in kind order.
constexpr const char* kProducts[] = {"product_Goose_1", "product_Goat_1",  "product_Ostrich_1", "product_Pig_1",
                                     "product_Cow_1",   "product_Horse_1", "product_Sheep_1",   "product_Chicken_1"};

}  // namespace

void build_loading_scene(engine::Scene& s) {
    apply_text_settings(s.engine().prefs());
    s.create("EventSystem").add<engine::ui::EventSystem>();
    engine::ui::Canvas& canvas = ui_canvas(s, "LoadingCanvas");
    engine::Transform& root = canvas.transform();

    auto& sky = ui_panel(s, root, {.name = "LoadingBackground", .color = kMeadow, .corner = 0.f});
    sky.object().get<engine::ui::UiRect>()->stretch();
    auto& hill = ui_panel(s, root, {.name = "LoadingHill", .color = kMeadowDeep, .corner = 0.f});
    hill.object().get<engine::ui::UiRect>()->stretch(0.f, 0.f, 0.f, 0.f).anchor_max = {1.f, 0.24f};

    // Everything else stands in a column narrow enough for a phone held upright.
    auto& column = ui_node(s, root, {.name = "LoadingColumn", .size = {900.f, 900.f}});
    ui_text(s, column.transform(),
            {.name = "LoadingTitle", .at = {0.f, 250.f}, .size = {900.f, 180.f}, .text = engine::text("game_title"),
             .font_size = 150.f, .color = palette::kTextLight, .outline = {0.2f, 0.32f, 0.14f, 1.f}});
    for (int i = 0; i < 8; ++i)
        ui_icon(s, column.transform(),
                {.name = std::string("LoadingProduct") + std::to_string(i),
                 .at = {-367.5f + 105.f * static_cast<float>(i), 40.f},
                 .size = {92.f, 92.f},
                 .sprite = kProducts[i]});

    auto& bar = ui_node(s, column.transform(), {.name = "LoadingBar", .at = {0.f, -120.f}, .size = {760.f, 56.f}});
    auto& slider = bar.add<engine::ui::Slider>();
    slider.interactable = false;
    ui_slider_look(s, slider);
    ui_text(s, column.transform(),
            {.name = "LoadingText", .at = {0.f, -220.f}, .size = {900.f, 80.f}, .text = engine::text("loading"),
             .font_size = 52.f, .color = palette::kTextLight, .outline = {0.2f, 0.32f, 0.14f, 1.f}});

    auto& loader = s.create("SceneTransition").add<SceneTransition>();
    loader.slider = &slider;
    // The outside services start with the program and stay for good.
    build_services(s);
}

}  // namespace content
