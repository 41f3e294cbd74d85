// The game scene: what stands on the farm and how its components are wired together.
#include <algorithm>
#include <string>
#include <tuple>

#include "audio/music.h"
#include "audio/sound_controller.h"
#include "content/art/farm_dressing.h"
#include "content/audio_setup.h"
#include "content/pause_screen.h"
#include "content/economy.h"
#include "content/camera_rig.h"
#include "content/farm.h"
#include "content/layers.h"
#include "input/camera_animation.h"
#include "input/camera_move.h"
#include "input/ignore_raycast_ui.h"
#include "platform/physics/physics.h"
#include "platform/engine.h"
#include "content/farm_layout.h"
#include "content/scenes.h"
#include "content/ui_kit.h"
#include "content/ui_motion.h"
#include "game/container.h"
#include "game/display_shop_image.h"
#include "game/game_controller.h"
#include "game/manager_panel.h"
#include "game/shop_in_game.h"
#include "game/sun.h"
#include "herd/animal_paddock.h"
#include "herd/door.h"
#include "herd/random_point.h"
#include "input/input_detect.h"
#include "input/start_day_anim_panel.h"
#include "merge/create_object.h"
#include "merge/merge_ui.h"
#include "save/save.h"
#include "tutorials/bust_tutorial.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/allert_show_button.h"
#include "ui/finish_ui.h"
#include "ui/in_game_ui.h"
#include "ui/inventory_container.h"
#include "ui/manager_ui.h"
#include "ui/result_ui.h"
#include "ui/switch_button.h"

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

// The economy's assets live as long as the program; the scene only refers to them.
const AnimalPrice kAnimalPrice = animal_prices();
const Max_animals kMaxAnimals = animal_maxima();
const PaddockPrice kPaddockPrice = paddock_prices();
const Busters_price kBustersPrice = booster_prices();

/// Where the kind lines of the end-of-day screens stand: two columns, rows 100 units apart
/// going down from `top` (canvas units from the screen's middle).
Vec2 two_column_cell(int index, float top) {
    return {(index % 2 == 0 ? -260.f : 260.f) * 0.88f, top - 100.f * static_cast<float>(index / 2)};
}

struct Built {
    Container* container = nullptr;
    Game_controller* controller = nullptr;
};

// The shop sign beside a paddock: three views, only one shown at a time.
void build_sign(engine::Scene& s, const layout::PaddockSpot& spot, AnimalPaddock& paddock, Manager_panel& panel,
                Game_controller& gc) {
    std::string kind(kind_name(spot.kind));
    auto& sign = s.create(kind + "Sign", &paddock.transform());
    sign.transform().local_position = {layout::kGateWidth * 0.5f + 1.4f, 0.f, layout::kPaddockHalf + 0.8f};
    // The signs belong to the shop panel, which hides them all while a day runs.
    sign.transform().set_parent(&panel.transform(), true);
    auto& shop = sign.add<DisplayShopImage>();
    auto view = [&](const std::string& name) -> engine::SceneObject& {
        auto& v = s.create(kind + name, &sign.transform());
        v.transform().local_position = {0.f, 1.6f, 0.f};
        return v;
    };
    auto& buy_paddock = view("BuyPaddockView");
    auto& buy_animal = view("BuyAnimalView");
    auto& max_view = view("MaxView");
    shop.BuyPaddock_panel = &buy_paddock;
    shop.BuyAnimal_panel = &buy_animal;
    shop.MaxAnimalCount_panel = &max_view;

    auto text = [&](engine::SceneObject& parent, const std::string& name, Vec3 at) -> engine::ui::WorldText& {
        auto& o = s.create(name, &parent.transform());
        o.transform().local_position = at;
        return o.add<engine::ui::WorldText>();
    };
    auto tappable = [&](engine::SceneObject& parent, bool is_paddock) {
        auto& t = s.create(kind + (is_paddock ? "BuyPaddockTap" : "BuyAnimalTap"), &parent.transform());
        t.transform().local_position = {0.f, 0.f, 0.f};
        auto& box = t.add<engine::BoxCollider>();
        box.size = {2.2f, 1.4f, 0.4f};
        auto& shop_part = t.add<ShopInGame>();
        shop_part.gameController = &gc;
        shop_part.isPaddock = is_paddock;
        shop_part.type = spot.kind;
    };
    auto& paddock_price = text(buy_paddock, kind + "PaddockPriceText", {0.f, 0.f, 0.f});
    tappable(buy_paddock, true);
    auto& animal_price = text(buy_animal, kind + "AnimalPriceText", {0.f, 0.25f, 0.f});
    auto& count_a = text(buy_animal, kind + "AnimalCountText", {0.f, -0.45f, 0.f});
    tappable(buy_animal, false);
    auto& count_m = text(max_view, kind + "MaxCountText", {0.f, -0.45f, 0.f});
    text(max_view, kind + "MaxText", {0.f, 0.25f, 0.f}).text = "MAX";

    Manager_panel::KindView v = panel.view(spot.kind);
    *v.price = &animal_price;
    *v.paddock_price = &paddock_price;
    v.counts->push_back(&count_a);
    v.counts->push_back(&count_m);
    *v.panel = &shop;
}

// ---- the screens ----------------------------------------------------------------------------

void build_screens(engine::Scene& s, Container& c, Game_controller& gc) {
    auto switch_state = [&gc] { gc.SwitchState(); };
    engine::ui::Canvas& canvas = ui_canvas(s, "Canvas");
    engine::Transform& root = canvas.transform();

    // Manager screen.
    auto& manager = ui_node(s, root, "ManagerScreen", Vec2(0.5f), Vec2(0.f), Vec2(0.f));
    manager.get<engine::ui::UiRect>()->stretch();
    auto& mui = manager.add<Manager_UI>();
    mui._gameController = &gc;
    mui.container = &c;
    c.Manager_ui = &mui;

    auto& start = ui_button(s, manager.transform(), "StartDayButton", {0.5f, 0.f}, {0.f, 110.f}, {420.f, 130.f},
                            "START DAY", switch_state, palette::kButton, "icon_play");
    mui.startDayButton = &start;
    gc.StartDayButton = &start;

    auto& shop_button = ui_button(s, manager.transform(), "ShopButton", {1.f, 0.f}, {-130.f, 110.f},
                                  {170.f, 150.f}, "SHOP", [&mui] { mui.GoToShop(); }, palette::kButtonAlt,
                                  "icon_shop");
    (void)shop_button;
    auto& reward = ui_button(s, manager.transform(), "RewardButton", {0.f, 0.f}, {130.f, 110.f}, {170.f, 150.f},
                             "+50", [&mui] { mui.Test(); }, palette::kButtonAlt, "icon_gift");
    (void)reward;

    auto& shop = ui_panel(s, manager.transform(), "BoosterShop", Vec2(0.5f), Vec2(0.f, 40.f), {900.f, 560.f},
                          palette::kPanel);
    mui.Shop = &shop.object();
    ui_text(s, shop.transform(), "BoosterShopTitle", {0.5f, 1.f}, {0.f, -70.f}, {800.f, 90.f}, "BOOSTERS", 64.f);
    for (auto [x, name, icon] : {std::tuple{0.25f, "Feed", "icon_feed"}, std::tuple{0.75f, "Time", "icon_clock"}}) {
        std::string n = std::string("BoosterShop") + name;
        ui_panel(s, shop.transform(), n + "Card", {x, 0.5f}, {0.f, 10.f}, {340.f, 300.f}, {0.96f, 0.88f, 0.74f, 1.f},
                 "", 30.f)
            .raycast_target = false;
        ui_icon(s, shop.transform(), n + "Icon", {x, 0.5f}, {0.f, 55.f}, {170.f, 170.f}, icon);
        ui_icon(s, shop.transform(), n + "Coin", {x, 0.5f}, {-70.f, -90.f}, {60.f, 60.f}, "icon_gold");
        ui_icon(s, shop.transform(), n + "OwnedBadge", {x, 0.5f}, {110.f, 120.f}, {76.f, 76.f}, "ui/round_blue");
    }
    mui.FeedBust_price = &ui_text(s, shop.transform(), "FeedBoosterPrice", {0.25f, 0.5f}, {20.f, -90.f},
                                  {160.f, 70.f}, "0", 52.f);
    mui.TimeBust_price = &ui_text(s, shop.transform(), "TimeBoosterPrice", {0.75f, 0.5f}, {20.f, -90.f},
                                  {160.f, 70.f}, "0", 52.f);
    mui.feedCount_text = &ui_text(s, shop.transform(), "FeedBoosterOwned", {0.25f, 0.5f}, {110.f, 122.f},
                                  {76.f, 60.f}, "0", 40.f, palette::kTextLight);
    mui.time_text = &ui_text(s, shop.transform(), "TimeBoosterOwned", {0.75f, 0.5f}, {110.f, 122.f},
                             {76.f, 60.f}, "0", 40.f, palette::kTextLight);
    ui_button(s, shop.transform(), "BuyFeedButton", {0.25f, 0.f}, {0.f, 80.f}, {280.f, 110.f}, "BUY",
              [&gc] { gc.BuyFeedBust(); }, palette::kButton);
    ui_button(s, shop.transform(), "BuyTimeButton", {0.75f, 0.f}, {0.f, 80.f}, {280.f, 110.f}, "BUY",
              [&gc] { gc.BuyTimeBust(); }, palette::kButton);
    ui_button(s, shop.transform(), "CloseShopButton", {1.f, 1.f}, {-30.f, -30.f}, {96.f, 96.f}, "X",
              [&mui] { mui.GoToShop(); }, palette::kButtonClose);
    shop.object().set_active(false);

    auto& ads = ui_panel(s, manager.transform(), "RewardPanel", Vec2(0.5f), Vec2(0.f), {700.f, 300.f},
                         palette::kPanel);
    ui_icon(s, ads.transform(), "RewardPanelCoin", {0.f, 0.5f}, {130.f, 0.f}, {150.f, 150.f}, "icon_gold");
    ui_text(s, ads.transform(), "RewardPanelText", Vec2(0.5f), {70.f, 0.f}, {480.f, 200.f}, "+50 GOLD", 80.f);
    mui.ADS_Panel = &ads.object();
    ads.object().set_active(false);

    // Gold counter and merge switch, shown in the manager mode only.
    auto& top = ui_node(s, root, "GoldBar", {0.f, 1.f}, {250.f, -80.f}, {420.f, 110.f});
    auto& sb = top.add<SwitchButton>();
    sb._controller = &gc;
    sb.container = &c;
    c.switchButton_ui = &sb;
    ui_panel(s, top.transform(), "GoldBarBack", Vec2(0.5f), Vec2(0.f), {420.f, 110.f}, palette::kPanelDark,
             "", 55.f);
    ui_panel(s, top.transform(), "GoldIcon", {0.f, 0.5f}, {55.f, 0.f}, {90.f, 90.f}, Vec4(1.f), "icon_gold", 0.f);
    sb.gold_earned_text =
        &ui_text(s, top.transform(), "GoldText", Vec2(0.5f), {30.f, 0.f}, {300.f, 90.f}, "0", 64.f,
                 palette::kGold);
    auto& merge_button = ui_button(s, top.transform(), "MergeButton", {1.f, 0.5f}, {110.f, 0.f}, {150.f, 110.f},
                                   "MERGE", [&sb] { sb.MergeOnOff(); }, palette::kButtonAlt, "icon_merge");
    auto& merge_panel = ui_panel(s, root, "MergePanel", Vec2(0.5f), Vec2(0.f), {1500.f, 900.f}, palette::kPanel);
    merge_panel.object().get<engine::ui::UiRect>()->stretch(80.f, 60.f, 80.f, 60.f);
    merge_panel.object().add<MergeUI>();
    c.merge_ui = merge_panel.object().get<MergeUI>();
    sb.MergePanel = &merge_panel.object();
    ui_button(s, merge_panel.transform(), "CloseMergeButton", {1.f, 1.f}, {-40.f, -40.f}, {100.f, 100.f}, "X",
              [&sb] { sb.MergeOnOff(); }, palette::kButtonClose);
    merge_panel.object().set_active(false);

    auto& alert_holder = s.create("MergeAlertHolder", &merge_button.transform());
    auto& alert = alert_holder.add<AllertShowButton>();
    auto& badge = ui_panel(s, merge_button.transform(), "MergeAlert", {1.f, 1.f}, {-10.f, -10.f}, {50.f, 50.f},
                           palette::kAlert, "", 25.f);
    badge.raycast_target = false;
    alert.alertImage = &badge.object();
    c.AlertImage = &alert;

    auto& merge_anim = ui_panel(s, merge_button.transform(), "MergeHint", {0.5f, 0.f}, {0.f, -70.f}, {80.f, 80.f},
                                Vec4(1.f), "icon_finger", 0.f);
    merge_anim.raycast_target = false;
    merge_anim.object().set_active(false);
    gc.MergeAnim = &merge_anim.object();

    // The booster inventory of the day.
    auto& inventory = ui_node(s, root, "BoosterInventory", {1.f, 0.f}, {-240.f, 120.f}, {420.f, 160.f});
    auto& inv = inventory.add<Inventory_container>();
    c.Inventory_ui = &inv;
    for (auto [x, name, icon] : {std::tuple{0.25f, "Feed", "icon_feed"}, std::tuple{0.75f, "Time", "icon_clock"}}) {
        std::string n = std::string("Inventory") + name;
        ui_icon(s, inventory.transform(), n + "Back", {x, 0.5f}, Vec2(0.f), {160.f, 160.f}, "ui/round_blue");
        ui_icon(s, inventory.transform(), n + "Icon", {x, 0.5f}, {0.f, 4.f}, {116.f, 116.f}, icon);
        ui_icon(s, inventory.transform(), n + "Badge", {x, 0.5f}, {56.f, 54.f}, {66.f, 66.f}, "ui/round_green");
    }
    inv.feed_buster_count_text = &ui_text(s, inventory.transform(), "InventoryFeedCount", {0.25f, 0.5f},
                                          {56.f, 56.f}, {66.f, 60.f}, "0", 38.f, palette::kTextLight);
    inv.time_buster_count_text = &ui_text(s, inventory.transform(), "InventoryTimeCount", {0.75f, 0.5f},
                                          {56.f, 56.f}, {66.f, 60.f}, "0", 38.f, palette::kTextLight);

    // The in-day group and the day HUD.
    auto& ingame_panel = ui_node(s, root, "IngamePanel", Vec2(0.5f), Vec2(0.f), Vec2(0.f));
    ingame_panel.get<engine::ui::UiRect>()->stretch();
    c.Ingame_panel = &ingame_panel;
    inventory.transform().set_parent(&ingame_panel.transform(), false);

    auto& hud = ui_node(s, root, "DayHud", {0.5f, 1.f}, {0.f, -80.f}, {600.f, 120.f});
    auto& igu = hud.add<InGame_Ui>();
    c.InGame_ui = &igu;
    ui_panel(s, hud.transform(), "DayHudBack", Vec2(0.5f), Vec2(0.f), {600.f, 130.f}, palette::kPanel, "", 40.f);
    ui_icon(s, hud.transform(), "DayHudClock", {0.f, 0.5f}, {62.f, 2.f}, {96.f, 96.f}, "icon_clock");
    igu.DayTimer_text = &ui_text(s, hud.transform(), "DayTimerText", Vec2(0.5f), {40.f, 18.f}, {400.f, 70.f},
                                 "00:00", 62.f, palette::kText);
    auto& bar = ui_node(s, hud.transform(), "DayTimeBar", {0.5f, 0.f}, {40.f, 32.f}, {420.f, 28.f});
    igu.DayTime_Slider = &bar.add<engine::ui::Slider>();
    igu.DayTime_Slider->interactable = false;
    ui_slider_look(s, *igu.DayTime_Slider);

    // Start-of-day banner.
    // It waits above the screen, so the first frame shows no banner.
    auto& banner = ui_panel(s, root, "StartDayBanner", Vec2(0.5f), Vec2(0.f, 1400.f), {900.f, 200.f}, Vec4(1.f),
                            "ui/button_orange", 60.f);
    banner.raycast_target = false;
    ui_text(s, banner.transform(), "StartDayBannerText", Vec2(0.5f), {0.f, 10.f}, {850.f, 180.f}, "HERD THEM HOME!",
            90.f, palette::kTextLight)
        .outline = {0.62f, 0.33f, 0.05f, 0.9f};
    auto& banner_anim = banner.object().add<StartDayAnimPanel>();
    c.startDayAnim = &banner_anim;
    {
        // The banner drops in, holds, and lifts away again.
        auto& anim = banner.object().add<engine::Animator>();
        banner_anim.animation = &anim;
        engine::Ref<engine::ui::UiRect> rect(banner.object().get<engine::ui::UiRect>());
        engine::AnimationClip hidden;
        hidden.curves.push_back([rect](float) {
            if (rect) rect->anchored_position.y = 1400.f;
        });
        hidden.duration = 0.f;
        anim.add_state("Hidden", hidden);
        engine::AnimationClip show;
        show.duration = 2.2f;
        show.curves.push_back([rect](float t) {
            if (!rect) return;
            float y = t < 0.35f ? 1400.f - (1200.f * t / 0.35f) : (t < 1.7f ? 200.f : 200.f + 2400.f * (t - 1.7f));
            rect->anchored_position.y = y;
        });
        anim.add_state("Show", show);
        anim.add_transition({.to = "Show", .trigger = "StartAnimation"});
        anim.add_transition({.from = "Show", .to = "Hidden", .after_end = true});
    }

    // Finish screen.
    auto& finish = ui_panel(s, root, "FinishScreen", Vec2(0.5f), Vec2(0.f), {1000.f, 900.f}, palette::kPanel);
    auto& fui = finish.object().add<Finish_Ui>();
    fui.container = &c;
    c.Finish_ui = &fui;
    auto& win = ui_text(s, finish.transform(), "WinPanel", {0.5f, 1.f}, {0.f, -90.f}, {900.f, 120.f},
                        "ALL HOME!", 90.f, {0.3f, 0.62f, 0.18f, 1.f});
    auto& lose = ui_text(s, finish.transform(), "LosePanel", {0.5f, 1.f}, {0.f, -90.f}, {900.f, 120.f},
                         "SOME GOT LOST...", 80.f, {0.8f, 0.3f, 0.2f, 1.f});
    fui.WinPanel = &win.object();
    fui.LosePanel = &lose.object();
    ui_text(s, finish.transform(), "FinishDayLabel", {0.5f, 1.f}, {-100.f, -190.f}, {200.f, 70.f}, "DAY", 56.f,
            palette::kTextSoft)
        .align = engine::ui::TextAlign::Right;
    auto& day_number = ui_text(s, finish.transform(), "FinishDayNumber", {0.5f, 1.f}, {115.f, -190.f},
                               {200.f, 70.f}, "1", 56.f, palette::kTextSoft);
    day_number.align = engine::ui::TextAlign::Left;
    fui.DayFinished.push_back(&day_number);
    {
        int row = 0;
        auto line = [&](AnimalKind k) -> engine::Ref<engine::ui::Text> {
            auto [x, y] = two_column_cell(row++, 120.f);
            std::string kind(kind_name(k));
            ui_panel(s, finish.transform(), "FinishRow_" + kind, Vec2(0.5f), {x, y}, {430.f, 84.f},
                     {0.96f, 0.88f, 0.74f, 1.f}, "", 30.f)
                .raycast_target = false;
            ui_text(s, finish.transform(), "FinishKind_" + kind, Vec2(0.5f), {x - 70.f, y}, {260.f, 80.f}, kind, 44.f);
            return &ui_text(s, finish.transform(), "FinishLine_" + kind, Vec2(0.5f), {x + 140.f, y}, {160.f, 80.f},
                            "0/0", 50.f, palette::kTextSoft);
        };
        fui.Die_Goose_text = line(AnimalKind::Goose);
        fui.Die_Goat_text = line(AnimalKind::Goat);
        fui.Die_Ostrich_text = line(AnimalKind::Ostrich);
        fui.Die_Pig_text = line(AnimalKind::Pig);
        fui.Die_Cow_text = line(AnimalKind::Cow);
        fui.Die_Horse_text = line(AnimalKind::Horse);
        fui.Die_Sheep_text = line(AnimalKind::Sheep);
        fui.Die_Chicken_text = line(AnimalKind::Chicken);
    }
    ui_button(s, finish.transform(), "FinishContinue", {0.5f, 0.f}, {0.f, 90.f}, {420.f, 120.f}, "CONTINUE",
              switch_state);

    // Result screen.
    auto& result = ui_panel(s, root, "ResultScreen", Vec2(0.5f), Vec2(0.f), {1000.f, 900.f}, palette::kPanel);
    auto& rui = result.object().add<Result_ui>();
    rui._game_Controller = &gc;
    c.Result_ui_ = &rui;
    rui.dayText = &ui_text(s, result.transform(), "ResultHeading", {0.5f, 1.f}, {0.f, -90.f}, {900.f, 120.f},
                           "Day 0 Results", 80.f);
    {
        int row = 0;
        auto line = [&](AnimalKind k) -> engine::Ref<engine::ui::Text> {
            auto [x, y] = two_column_cell(row++, 150.f);
            std::string kind(kind_name(k));
            ui_panel(s, result.transform(), "ResultRow_" + kind, Vec2(0.5f), {x, y}, {380.f, 92.f},
                     {0.96f, 0.88f, 0.74f, 1.f}, "", 30.f)
                .raycast_target = false;
            ui_panel(s, result.transform(), "ResultIcon_" + kind, Vec2(0.5f), {x - 110.f, y}, {84.f, 84.f},
                     Vec4(1.f), "product_" + kind + "_1", 0.f);
            return &ui_text(s, result.transform(), "ResultIncome_" + kind, Vec2(0.5f), {x + 50.f, y},
                            {200.f, 80.f}, "0", 56.f);
        };
        rui.income_Goose_text = line(AnimalKind::Goose);
        rui.income_Goat_text = line(AnimalKind::Goat);
        rui.incomeP_Ostrich_text = line(AnimalKind::Ostrich);
        rui.income_Pig_text = line(AnimalKind::Pig);
        rui.income_Cow_text = line(AnimalKind::Cow);
        rui.income_Horse_text = line(AnimalKind::Horse);
        rui.income_Sheep_text = line(AnimalKind::Sheep);
        rui.income_Chicken_text = line(AnimalKind::Chicken);
    }
    ui_button(s, result.transform(), "ResultContinue", {0.5f, 0.f}, {0.f, 90.f}, {420.f, 120.f}, "CONTINUE",
              switch_state);

    // Tutorials of the first days.
    auto& tutorial_root = ui_node(s, root, "Tutorials", Vec2(0.5f), Vec2(0.f), Vec2(0.f));
    tutorial_root.get<engine::ui::UiRect>()->stretch();
    auto& igt = tutorial_root.add<InGameTutorial>();
    igt.container = &c;
    igt._gameController = &gc;
    c.inGameTutorial = &igt;
    engine::Ref<InGameTutorial> tut(&igt);

    // A panel with a title, a body text and an OK button bound to `ok`; returns the panel.
    auto panel = [&](const std::string& name, const std::string& title, const std::string& body,
                     Vec2 size) -> engine::ui::Image& {
        size.x = std::min(size.x, 1000.f);
        auto& p = ui_panel(s, tutorial_root.transform(), name, Vec2(0.5f), Vec2(0.f), size, palette::kPanel);
        if (!title.empty())
            ui_text(s, p.transform(), name + "Title", {0.5f, 1.f}, {0.f, -70.f}, {size.x - 80.f, 90.f}, title, 66.f);
        if (!body.empty())
            ui_text(s, p.transform(), name + "Text", Vec2(0.5f), {0.f, 30.f}, {size.x - 120.f, size.y * 0.45f}, body,
                    46.f, palette::kText, false);
        p.object().set_active(false);
        return p;
    };
    auto ok_button = [&](engine::ui::Image& p, const std::string& name, const std::string& label,
                         std::function<void()> action) {
        ui_button(s, p.transform(), name, {0.5f, 0.f}, {0.f, 85.f}, {340.f, 115.f}, label, std::move(action));
    };
    auto close_button = [&](engine::ui::Image& p, const std::string& name) {
        engine::Ref<engine::SceneObject> obj(&p.object());
        ui_button(s, p.transform(), name, {1.f, 1.f}, {-35.f, -35.f}, {96.f, 96.f}, "X",
                  [tut, obj] {
                      if (tut && obj) tut->Exit(*obj);
                  },
                  palette::kButtonClose);
    };
    auto ok_single = [tut](engine::ui::Image& p) {
        engine::Ref<engine::SceneObject> obj(&p.object());
        return [tut, obj] {
            if (tut && obj) tut->OkButton(*obj);
        };
    };

    auto& start_game = panel("StartGamePanel", "WELCOME TO YOUR FARM!",
                             "Tap the sign by the chicken paddock to buy it, then buy two chickens.", {1100.f, 560.f});
    ok_button(start_game, "StartGameOK", "OK", ok_single(start_game));
    igt.StartGame_Tutorial = &start_game.object();

    // The first day's panel: three pages with arrows, OK and close.
    auto& first_day = panel("FirstDayPanel", "HERDING", "", {1200.f, 680.f});
    const char* pages[] = {
        "Tap the ground behind an animal: it runs away from your tap.",
        "Drive each animal through the open gate of its own paddock.",
        "A paddock shuts when all its animals are home. Get them in before the time runs out!"};
    for (int i = 0; i < 3; ++i) {
        auto& page = ui_text(s, first_day.transform(), "FirstDayPage" + std::to_string(i), Vec2(0.5f), {0.f, 20.f},
                             {700.f, 300.f}, pages[i], 50.f, palette::kText, false);
        igt.StartFirstDay_Tutorial_pages.push_back(&page.object());
        page.object().set_active(i == 0);
    }
    auto& left = ui_button(s, first_day.transform(), "FirstDayLeft", {0.f, 0.5f}, {80.f, 0.f}, {110.f, 110.f}, "<",
                           [tut] { if (tut) tut->LeftPage(); }, palette::kButtonAlt);
    auto& right = ui_button(s, first_day.transform(), "FirstDayRight", {1.f, 0.5f}, {-80.f, 0.f}, {110.f, 110.f},
                            ">", [tut] { if (tut) tut->RightPage(); }, palette::kButtonAlt);
    igt.LeftButton.push_back(&left.object());
    igt.RightButton.push_back(&right.object());
    ok_button(first_day, "FirstDayOK", "OK", [tut] { if (tut) tut->OkButtonFirstDay(); });
    close_button(first_day, "FirstDayClose");
    igt.StartFirstDay_Tutorial_panel = &first_day.object();

    auto& end_first = panel("FirstDayEndPanel", "WELL DONE!",
                            "Your first day is over. Every animal at home gives you a product to merge and sell.",
                            {1100.f, 600.f});
    ok_button(end_first, "FirstDayEndContinue", "OK", ok_single(end_first));
    igt.EndFirstDay_Tutorial = &end_first.object();

    auto& merge_intro = panel("MergeIntroPanel", "MERGE!",
                              "Put two equal products together to make a better one, then sell it for gold.",
                              {1100.f, 560.f});
    ok_button(merge_intro, "MergeIntroOK", "OK", ok_single(merge_intro));
    igt.Merge_Tutorial = &merge_intro.object();

    auto& second_day = panel("SecondDayPanel", "BOOSTERS", "", {1100.f, 600.f});
    auto& second_page = ui_text(s, second_day.transform(), "SecondDayPage0", Vec2(0.5f), {0.f, 20.f},
                                {850.f, 280.f}, "Feed draws animals of its kind. The clock adds 30 seconds.", 50.f,
                                palette::kText, false);
    igt.StartSecondDay_Tutorial_pages.push_back(&second_page.object());
    ok_button(second_day, "SecondDayOK", "OK", ok_single(second_day));
    close_button(second_day, "SecondDayClose");
    igt.StartSecondtDay_Tutorial_panel_1 = &second_day.object();

    auto& second_follow = panel("SecondDayFollowUpPanel", "", "Drag the feed onto the field near your animals.",
                                {1000.f, 460.f});
    ok_button(second_follow, "SecondDayFollowUpOK", "OK", ok_single(second_follow));
    close_button(second_follow, "SecondDayFollowUpClose");
    igt.StartSecondtDay_Tutorial_panel_2 = &second_follow.object();

    // The merge board's own step-by-step tutorial starts from here after the first day.
    auto& board_tutorial = ui_node(s, tutorial_root.transform(), "MergeBoardTutorial", Vec2(0.5f), Vec2(0.f),
                                   Vec2(0.f));
    board_tutorial.set_active(false);
    c.Merge_tutorial = &board_tutorial;

    auto& bust = tutorial_root.add<Bust_tutorial>();
    c.busters_toturial = &bust;
    // The booster walkthrough's steps; each step's hint is shown while it waits for the player.
    for (int i = 0; i < 8; ++i) {
        auto& step = ui_node(s, tutorial_root.transform(), "BoosterTutorialStep" + std::to_string(i), Vec2(0.5f),
                             Vec2(0.f), Vec2(0.f));
        step.set_active(false);
        bust.tutorials.push_back(&step);
    }

    // Pointing hints of the first day.
    auto hint = [&](const std::string& name, Vec2 anchor, Vec2 at) -> engine::SceneObject& {
        auto& h = ui_panel(s, root, name, anchor, at, {110.f, 110.f}, Vec4(1.f), "icon_finger", 0.f);
        h.raycast_target = false;
        h.object().add<HintMotion>();
        h.object().set_active(false);
        return h.object();
    };
    gc.finger_tutorial = &hint("FingerHint", Vec2(0.5f), {-300.f, 0.f});
    // The first purchases are made on the chicken paddock's sign: the finger points at it.
    if (auto* m = gc.finger_tutorial->get<HintMotion>()) {
        if (engine::SceneObject* sign = s.find("ChickenSign")) m->follow = &sign->transform();
        m->follow_offset = {0.f, 1.2f, 0.f};
    }
    gc.fingerStartDay_tutorial = &hint("StartDayHint", {0.5f, 0.f}, {260.f, 140.f});
    gc.fingerSwipe_tutorial = &hint("SwipeHint", Vec2(0.5f), {0.f, -150.f});
    // The swipe hint shows the gesture: side to side.
    if (auto* m = gc.fingerSwipe_tutorial->get<HintMotion>()) {
        m->amplitude = {90.f, 0.f};
        m->period = 1.6f;
    }

    // The hints point at the field and the manager's buttons; panels that open over them cover them.
    for (const char* modal : {"MergePanel", "StartDayBanner", "FinishScreen", "ResultScreen", "Tutorials"})
        if (engine::SceneObject* o = s.find(modal)) o->transform().set_as_last_sibling();
}

}  // namespace

void build_game_scene(engine::Scene& s) {
    // The saved progress is created before everything that reads it (its creation order).
    s.create("Save").add<Save>();
    s.create("EventSystem").add<engine::ui::EventSystem>();
    build_music(s);
    SoundController& sounds = build_sound_controller(s);
    auto& sun = s.create("Sun");
    sun.add<Sun>()._animator = &sun.add<engine::Animator>();

    auto& registry = s.create("Container");
    Container& c = registry.add<Container>();
    c.animal_price = &kAnimalPrice;
    c.max_animals = &kMaxAnimals;
    c.PaddockPrice_ = &kPaddockPrice;
    c.busters_price = &kBustersPrice;
    c._soundController = &sounds;
    c.Goose_prefab = &art::dressed_animal_template(AnimalKind::Goose);
    c.Goat_prefab = &art::dressed_animal_template(AnimalKind::Goat);
    c.Ostrich_prefab = &art::dressed_animal_template(AnimalKind::Ostrich);
    c.pig_prefab = &art::dressed_animal_template(AnimalKind::Pig);
    c.Cow_prefab = &art::dressed_animal_template(AnimalKind::Cow);
    c.horse_prefab = &art::dressed_animal_template(AnimalKind::Horse);
    c.Sheep_prefab = &art::dressed_animal_template(AnimalKind::Sheep);
    c.Chicken_prefab = &art::dressed_animal_template(AnimalKind::Chicken);

    build_field(s, c);

    // The controller's object exists early so every part can refer to it; its components are
    // created when the whole build finishes.
    auto& controller_object = s.create("GameController");
    auto& gc = controller_object.add<Game_controller>();
    gc.container = &c;
    gc.startLength = kDayStartLength;
    gc.stepPerAnimal = kDayStepPerAnimal;

    c.create_object = &s.create("MergeBoard").add<CreateObject>();

    auto& shop_signs = s.create("ManagerPanel");
    auto& panel = shop_signs.add<Manager_panel>();
    panel.animalPrice = &kAnimalPrice;
    panel.animalMax = &kMaxAnimals;
    panel.paddocPrice = &kPaddockPrice;
    c.Manager_panel_ = &panel;

    for (const auto& spot : layout::kPaddocks) {
        AnimalPaddock& p = build_paddock(s, spot, gc);
        build_sign(s, spot, p, panel, gc);
        switch (spot.kind) {
            case AnimalKind::Goose: c.Goose_paddock = &p; break;
            case AnimalKind::Goat: c.Goat_paddock = &p; break;
            case AnimalKind::Ostrich: c.Ostrich_paddock = &p; break;
            case AnimalKind::Pig: c.Pig_paddock = &p; break;
            case AnimalKind::Cow: c.Cow_paddock = &p; break;
            case AnimalKind::Horse: c.Horse_paddock = &p; break;
            case AnimalKind::Sheep: c.Sheep_paddock = &p; break;
            case AnimalKind::Chicken: c.Chicken_paddock = &p; break;
        }
    }
    build_screens(s, c, gc);
    build_tap_ground(s);
    InputDetect& input = build_tap_marker(s, c, gc);
    CameraAnimation& camera = build_camera(s, c, gc);
    input.camera = camera.object().get<engine::Camera>();
    camera.tutorial = c.inGameTutorial;
    c.startDayAnim->cameraAnim = &camera;
    InGameTutorial& tutorial = *c.inGameTutorial;
    tutorial.input = &input;
    tutorial.cam = camera.object().get<CameraMove>();
    build_pause_screen(s, c, sounds, input, *camera.object().get<CameraMove>());

    // The manager screen's widgets slide in once the opening flight has shown the farm; the day's
    // widgets slide in when the day-start flight arrives.
    struct Slide {
        const char* name;
        Vec2 from;
    };
    for (const Slide& w : {Slide{"GoldBar", {0.f, 320.f}}, Slide{"StartDayButton", {0.f, -380.f}},
                           Slide{"ShopButton", {420.f, 0.f}}, Slide{"RewardButton", {-420.f, 0.f}}})
        if (engine::SceneObject* o = s.find(w.name))
            c.Manager_ui->ShowUI.push_back(&add_slide(*o, "ShowUI", "HideUI", w.from));
    for (const Slide& w : {Slide{"DayHud", {0.f, 320.f}}, Slide{"BoosterInventory", {560.f, 0.f}}})
        if (engine::SceneObject* o = s.find(w.name)) camera.UiAnimation.push_back(&add_slide(*o, "ShowUi", "", w.from));

    // Models, lights and scenery for everything built above.
    art::dress_farm(s);
    wire_sounds(s, sounds, c);
}

void build_loading_scene(engine::Scene& s) {
    // The loading screen hands over to the game scene at once; its progress bar comes later.
    struct Loader : engine::Component {
        void on_start() override {
            if (engine().scenes) engine().scenes->load(kGameScene);
        }
    };
    s.create("Loader").add<Loader>();
}

void register_scenes(engine::SceneManager& scenes) {
    scenes.register_scene(kLoadingScene, "loading", build_loading_scene);
    scenes.register_scene(kGameScene, "game", build_game_scene);
}

}  // namespace content
