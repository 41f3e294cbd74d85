#include "content/merge_panel.h"
#include "content/farm_rooms.h"

#include <array>
#include <string>

#include "content/art/sprites.h"
#include "content/economy.h"
#include "content/ui_kit.h"
#include "game/container.h"
#include "game/game_controller.h"
#include "merge/create_object.h"
#include "merge/merge_mechanic.h"
#include "merge/merge_panel_layout.h"
#include "merge/merge_time_animation.h"
#include "merge/merge_ui.h"
#include "merge/move_object.h"
#include "merge/object.h"
#include "merge/parent_grid.h"
#include "merge/product_button_look.h"
#include "merge/sell_button.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/particle_effect.h"
#include "ui/switch_button.h"
#include "platform/text_table.h"

namespace content {

namespace {

using engine::Vec2;
using engine::Vec4;

// ---- the catalogue ---------------------------------------------------------------------------

// Each kind's product and what two, three and a golden one of it are called, in the catalogue's
// order of kinds (Chicken, Goose, Goat, Ostrich, Sheep, Pig, Cow, Horse).
constexpr std::array<std::array<const char*, kLevelCount>, kTypeCount> kProductNames = {{
    {{"Egg", "Egg Pair", "Egg Basket", "Golden Egg"}},
    {{"Feather", "Feather Pair", "Feather Bundle", "Golden Feather"}},
    {{"Cheese", "Cheese Pair", "Cheese Board", "Golden Cheese"}},
    {{"Ostrich Egg", "Ostrich Egg Pair", "Ostrich Nest", "Golden Ostrich Egg"}},
    {{"Wool", "Wool Pair", "Wool Bale", "Golden Fleece"}},
    {{"Ham", "Ham Pair", "Ham Platter", "Golden Ham"}},
    {{"Milk", "Milk Pair", "Milk Crate", "Golden Milk"}},
    {{"Horseshoe", "Horseshoe Pair", "Lucky Horseshoes", "Golden Horseshoe"}},
}};
static_assert(every_field_named(kProductNames), "every kind's products are named at every level");

// The catalogue, the table of picture sizes and the product buttons all get their picture names
// here, so the keys agree. A goose's product at level 1 is product_Goose_1.
std::string product_picture(AnimalKind kind, int level) {
    return "product_" + std::string(kind_name(kind)) + "_" + std::to_string(level);
}

// ---- sizes (canvas units) --------------------------------------------------------------------

constexpr float kCell = 150.f;       // a cell's side
constexpr float kCellPitch = 166.f;  // from one cell's middle to the next
constexpr float kBoardSide = kCellPitch * kBoardColumns + 16.f;
constexpr Vec2 kProductButton{150.f, 170.f};
constexpr float kProductPitch = 170.f;
// The product buttons stand in rows of four, as many rows as the kinds need.
constexpr int kProductColumns = 4;
constexpr int kProductRows = (kKindCount + kProductColumns - 1) / kProductColumns;
constexpr Vec2 kProducts{kProductPitch * kProductColumns, kProductPitch * kProductRows + 20.f};
constexpr Vec2 kSell{340.f, 150.f};
constexpr float kTitle = 90.f;
constexpr float kPad = 40.f;
constexpr float kGap = 30.f;
constexpr float kScreenMargin = 30.f;

// ---- the board object -------------------------------------------------------------------------

const engine::Template& board_object_template() {
    static const engine::Template tmpl{
        "BoardObject", [](engine::SceneObject& root) {
            engine::Scene& s = root.scene();
            float side = static_cast<float>(art::kProductSpriteSize);
            root.add<engine::ui::UiRect>().place(Vec2(0.5f), Vec2(0.f), Vec2(side));
            root.add<engine::ui::Image>();  // takes the drags; its picture comes with the object's name
            auto& box = root.add<engine::RectCollider>();
            box.size_scale = Vec2(0.5f);  // the middle of the picture has to come over a target
            root.add<engine::PhysicsBody>();
            root.add<MoveObject>();
            auto& obj = root.add<Object>();

            // The glow of a golden product comes first: it is the object's own particle effect.
            auto& glow = ui_particles(s, root.transform(), "Glow", "icon/star");
            glow.mode = engine::ui::ParticleEffect::Mode::Glow;
            glow.rate = 14.f;
            glow.particle_life = 1.2f;
            glow.size_start = 46.f;
            glow.size_end = 10.f;
            glow.speed_min = 25.f;
            glow.speed_max = 70.f;
            glow.gravity = 0.f;
            glow.spread = 0.6f;
            glow.colour_start = {1.f, 0.97f, 0.6f, 1.f};
            glow.colour_end = {1.f, 0.8f, 0.25f, 0.f};

            auto& burst = ui_particles(s, root.transform(), "MergeBurst", "icon/star");
            burst.count = 18;
            burst.particle_life = 0.7f;
            burst.size_start = 44.f;
            burst.size_end = 6.f;
            burst.speed_min = 160.f;
            burst.speed_max = 380.f;
            burst.gravity = -300.f;
            obj.MergeParticle = &burst;

            auto& tag = ui_panel(s, root.transform(), "PriceTag", {0.5f, 0.f}, {0.f, 4.f}, {116.f, 54.f},
                                 Vec4(0.16f, 0.2f, 0.26f, 0.85f), "", 27.f);
            tag.raycast_target = false;
            obj.price_text = &ui_text(s, tag.transform(), "PriceText", Vec2(0.5f), Vec2(0.f), {116.f, 54.f},
                                      "0", kLeastFont + 2.f, palette::kGold);
        }};
    return tmpl;
}

}  // namespace

// Filled at the first call and shared from then on, so the references handed out stay good for the
// whole run. Types and kinds are numbered in different orders: the name row is picked by type,
// while worth and picture go through kind_of. The first type at level 1 reads kProductNames[0][0],
// "Egg", and its picture is product_Chicken_1.
const TypeOfObjects& merge_catalogue() {
    static const TypeOfObjects catalogue = [] {
        TypeOfObjects t;
        for (Type type : kAllTypes) {
            AnimalKind kind = kind_of(type);
            // Levels count from 1 and the name columns from 0, so level 4 reads column 3, the
            // golden product.
            for (int level = 1; level <= kLevelCount; ++level) {
                t.name(type, level) =
                    kProductNames[static_cast<std::size_t>(type)][static_cast<std::size_t>(level - 1)];
                t.price(type, level) = product_worth(kind, level);
                t.sprite(type, level) = product_picture(kind, level);
            }
        }
        return t;
    }();
    return catalogue;
}

MergeUI& build_merge_panel(engine::Scene& s, engine::Transform& root, Container& c, Game_controller& gc,
                           SwitchButton& merge_switch) {
    // Images are sized to their pictures: the engine learns the pictures' sizes here.
    for (AnimalKind k : kAllKinds)
        for (int level = 1; level <= kLevelCount; ++level)
            s.engine().sprite_sizes[product_picture(k, level)] =
                Vec2(static_cast<float>(art::kProductSpriteSize));

    // A shade over the whole screen: while the panel is open, only the panel takes presses.
    auto& shade = ui_panel(s, root, "MergePanel", Vec2(0.5f), Vec2(0.f), Vec2(0.f), palette::kShade, "", 1.f);
    shade.object().get<engine::ui::UiRect>()->stretch();
    auto& panel = shade.object().add<MergeUI>();
    panel.core = &gc.core();
    c.merge_ui = &panel;
    merge_switch.MergePanel = &shade.object();

    auto& frame = ui_panel(s, shade.transform(), "MergePanelFrame", Vec2(0.5f), Vec2(0.f), {800.f, 1400.f},
                           palette::kPanel, "", 48.f);
    auto& layout = shade.object().add<MergePanelLayout>();
    layout.board_side = kBoardSide;
    layout.product_pitch = kProductPitch;
    layout.product_columns = kProductColumns;
    layout.sell_height = kSell.y;
    layout.title_height = kTitle;
    layout.pad = kPad;
    layout.gap = kGap;
    layout.wide_drop = 48.f;
    layout.margin = kScreenMargin;
    layout.frame = frame.object().get<engine::ui::UiRect>();
    // Where even the best arrangement is too large for the screen, the whole panel is drawn smaller.
    layout.frame->fit_margin = kScreenMargin;
    layout.frame->keep_inside = true;
    auto& title = ui_text(s, frame.transform(), "MergeTitle", Vec2(0.5f), Vec2(0.f), {600.f, kTitle},
                          engine::text("merge_and_sell"), 62.f);
    layout.title = title.object().get<engine::ui::UiRect>();

    // The board: its cells are its only children, in board order.
    auto& grid = ui_panel(s, frame.transform(), "MergeBoard", Vec2(0.5f), Vec2(0.f), Vec2(kBoardSide),
                          {0.78f, 0.62f, 0.42f, 1.f}, "", 30.f);
    grid.raycast_target = false;
    layout.board = grid.object().get<engine::ui::UiRect>();
    auto& board = grid.object().add<CreateObject>();
    board.objectType = &merge_catalogue();
    board.prefab = &board_object_template();
    c.create_object = &board;
    panel._createObject = &board;
    auto& rule = grid.object().add<MergeMechanic>();
    rule.DB = &merge_catalogue();
    rule.core = &gc.core();
    for (int i = 0; i < kBoardColumns * kBoardRows; ++i) {
        int col = i % kBoardColumns, row = i / kBoardColumns;
        Vec2 at{(static_cast<float>(col) - (kBoardColumns - 1) * 0.5f) * kCellPitch,
                ((kBoardRows - 1) * 0.5f - static_cast<float>(row)) * kCellPitch};
        auto& cell = ui_panel(s, grid.transform(), "MergeCell" + std::to_string(i), Vec2(0.5f), at,
                              Vec2(kCell), {0.98f, 0.9f, 0.74f, 1.f}, "", 26.f);
        cell.raycast_target = false;  // presses go to the objects; an empty cell takes none
        auto& box = cell.object().add<engine::RectCollider>();
        box.size_scale = Vec2(0.9f);
        cell.object().add<ParentGrid>();
        board.cells.push_back(&cell.transform());
    }

    // The product buttons, one per kind in the kinds' order (product numbers from 1), the first
    // row at the top.
    auto& products = ui_node(s, frame.transform(), "MergeProducts", Vec2(0.5f), Vec2(0.f), kProducts);
    layout.products = products.get<engine::ui::UiRect>();
    engine::Ref<MergeUI> ui_ref(&panel);
    for (int i = 0; i < kKindCount; ++i) {
        AnimalKind kind = kAllKinds[static_cast<std::size_t>(i)];
        std::string k(kind_name(kind));
        const int column = i % kProductColumns, row = i / kProductColumns;
        Vec2 at{(static_cast<float>(column) - (kProductColumns - 1) * 0.5f) * kProductPitch,
                ((kProductRows - 1) * 0.5f - static_cast<float>(row)) * kProductPitch};
        int number = i + 1;
        auto& button = ui_button(
            s, products.transform(), "ProductButton_" + k, Vec2(0.5f), at, kProductButton, "",
            [ui_ref, number] {
                if (ui_ref) ui_ref->ClickButton(number);
            },
            palette::kButtonBlue, product_picture(kind, 1));
        ui_icon(s, button.transform(), "ProductBadge_" + k, {1.f, 1.f}, {-18.f, -16.f}, Vec2(68.f),
                "ui/round_green");
        // A near-square screen draws the whole panel a little smaller: the small figures are a
        // little over the kit's least size, so that they stay readable there too.
        auto& count = ui_text(s, button.transform(), "ProductCount_" + k, {1.f, 1.f}, {-18.f, -14.f},
                              {68.f, 60.f}, "0", kLeastFont + 2.f, palette::kTextLight);
        panel.res_text(kind) = &count;
        layout.product_buttons.push_back(button.object().get<engine::ui::UiRect>());
        auto& look = button.object().add<ProductButtonLook>();
        look.count = &count;
        if (engine::SceneObject* icon = s.find("ProductButton_" + k + "Icon"))
            look.icon = icon->get<engine::ui::Image>();
    }

    // The sell control: a drop target that shows what a drop pays, and throws coins when it does.
    auto& sell_face = ui_panel(s, frame.transform(), "SellButton", Vec2(0.5f), Vec2(0.f), kSell, Vec4(1.f),
                               "ui/button_green", 45.f);
    layout.sell = sell_face.object().get<engine::ui::UiRect>();
    ui_icon(s, sell_face.transform(), "SellCoin", {0.f, 0.5f}, {78.f, 6.f}, Vec2(92.f), "icon_gold");
    auto& label = ui_text(s, sell_face.transform(), "SellText", Vec2(0.5f), {55.f, 6.f}, {230.f, 110.f},
                          engine::text("sell"), 64.f, palette::kTextLight);
    label.outline = {0.2f, 0.45f, 0.12f, 0.9f};
    // What a drop pays, in a bubble above the control while a product hovers over it.
    auto& bubble = ui_panel(s, sell_face.transform(), "SellOffer", {0.5f, 1.f}, {0.f, 62.f}, {230.f, 96.f},
                            palette::kPanelDark, "", 40.f);
    bubble.raycast_target = false;
    ui_icon(s, bubble.transform(), "SellOfferCoin", {0.f, 0.5f}, {46.f, 0.f}, Vec2(62.f), "icon_gold");
    auto& offer = ui_text(s, bubble.transform(), "SellOfferText", Vec2(0.5f), {30.f, 0.f}, {150.f, 90.f},
                          "+0", 54.f, palette::kGold);
    bubble.object().set_active(false);
    sell_face.object().add<engine::RectCollider>();
    auto& sell = sell_face.object().add<SellButton>();
    sell.offer_text = &offer;
    sell.offer_panel = &bubble.object();
    sell.panel = &panel;
    auto& gold = sell_face.object().add<MergeTimeAnimation>();
    auto& coins = ui_particles(s, sell_face.transform(), "SellCoins", "icon_gold");
    coins.count = 14;
    coins.particle_life = 0.9f;
    coins.size_start = 56.f;
    coins.size_end = 30.f;
    coins.speed_min = 250.f;
    coins.speed_max = 520.f;
    coins.gravity = -900.f;
    coins.spin = 90.f;
    coins.colour_start = Vec4(1.f);
    coins.colour_end = {1.f, 1.f, 1.f, 0.f};
    gold.particle = &coins;
    sell._Controller = &gold;

    ui_button(
        s, frame.transform(), "CloseMergeButton", {1.f, 1.f}, {-36.f, -36.f}, {96.f, 96.f}, "X",
        [ui_ref] {
            if (ui_ref) ui_ref->ClosePanel();
        },
        palette::kButtonClose);

    // The drag layer: a dragged object is lifted here, over everything else on the panel.
    auto& drag_layer = ui_node(s, frame.transform(), "MergeDragLayer", Vec2(0.5f), Vec2(0.f), Vec2(0.f));
    drag_layer.get<engine::ui::UiRect>()->stretch();
    board.parentWhenMoving = &drag_layer.transform();

    build_merge_tutorial(s, shade.transform(), c, panel);
    layout.arrange();
    shade.object().set_active(false);
    return panel;
}

}  // namespace content
