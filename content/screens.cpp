#include "content/screens.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "audio/sound_controller.h"
#include "content/economy.h"
#include "content/feeds.h"
#include "content/merge_panel.h"
#include "content/ui_kit.h"
#include "content/ui_motion.h"
#include "game/container.h"
#include "game/game_controller.h"
#include "input/start_day_anim_panel.h"
#include "merge/merge_ui.h"
#include "platform/animator.h"
#include "platform/ui/hint_motion.h"
#include "platform/ui/keep_clear.h"
#include "platform/ui/modal_shade.h"
#include "platform/ui/one_hint_at_a_time.h"
#include "platform/ui/particle_effect.h"
#include "tutorials/bust_tutorial.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/action_feedback.h"
#include "merge/allert_show_button.h"
#include "ui/buster.h"
#include "ui/day_celebration.h"
#include "ui/finish_ui.h"
#include "ui/in_game_ui.h"
#include "ui/gold_figure.h"
#include "ui/inventory_container.h"
#include "ui/kind_rows.h"
#include "ui/manager_ui.h"
#include "ui/result_ui.h"
#include "ui/switch_button.h"

namespace content {

namespace {

using engine::SceneObject;
using engine::Transform;

/// The lighter cream of the cards and rows on a panel.
const Vec4 kCard{0.96f, 0.88f, 0.74f, 1.f};
/// The room every panel keeps from the screen's edges, canvas units.
constexpr float kScreenMargin = 30.f;

/// A panel keeps its margin inside the screen: on a narrow one it is drawn smaller. One that
/// stands still also moves inside the margin where its place would put it over an edge.
void fit_on_screen(engine::ui::Image& panel, bool keep_inside = true) {
    auto* rect = panel.object().get<engine::ui::UiRect>();
    rect->fit_margin = kScreenMargin;
    rect->keep_inside = keep_inside;
}

/// What a grant pays, as the texts that quote it say it ("+50").
std::string plus_grant() { return "+" + std::to_string(farm_numbers().grant); }

/// What every screen's builder works with.
struct Build {
    engine::Scene& s;
    Container& c;
    Game_controller& gc;
    Transform& root;  ///< the canvas

    std::function<void()> switch_state() const {
        return [&gc = gc] { gc.SwitchState(); };
    }
};


/// The two boosters as the shop and the inventory show them: where across, their name and icon.
struct BoosterColumn {
    float x;
    const char* name;
    const char* icon;
};
constexpr BoosterColumn kBoosterColumns[] = {{0.25f, "Feed", "icon_feed"}, {0.75f, "Time", "icon_clock"}};

/// A booster's count in light figures on its badge, in the column at `x` ("0" until the game
/// writes it).
engine::ui::Text* badge_count(const Build& b, Transform& parent, const char* name, float x, Vec2 at,
                              Vec2 size, float font_size) {
    return &ui_text(b.s, parent,
                    {.name = name,
                     .anchor = {x, 0.5f},
                     .at = at,
                     .size = size,
                     .text = "0",
                     .font_size = font_size,
                     .color = palette::kTextLight});
}

// ---- the manager mode ------------------------------------------------------------------------

void booster_shop(const Build& b, Transform& manager, Manager_UI& mui) {
    auto& shop = ui_panel(b.s, manager, {.name = "BoosterShop", .at = {0.f, 40.f}, .size = {900.f, 560.f}});
    fit_on_screen(shop);
    mui.Shop = &shop.object();
    Transform& t = shop.transform();
    ui_text(b.s, t,
            {.name = "BoosterShopTitle",
             .anchor = {0.5f, 1.f},
             .at = {0.f, -70.f},
             .size = {800.f, 90.f},
             .text = "BOOSTERS",
             .font_size = 64.f});
    for (const BoosterColumn& col : kBoosterColumns) {
        std::string n = std::string("BoosterShop") + col.name;
        Vec2 anchor{col.x, 0.5f};
        ui_panel(b.s, t,
                 {.name = n + "Card",
                  .anchor = anchor,
                  .at = {0.f, 10.f},
                  .size = {340.f, 300.f},
                  .color = kCard,
                  .corner = 30.f,
                  .clicks = false});
        ui_icon(b.s, t,
                {.name = n + "Icon",
                 .anchor = anchor,
                 .at = {0.f, 55.f},
                 .size = {170.f, 170.f},
                 .sprite = col.icon});
        ui_icon(b.s, t,
                {.name = n + "Coin",
                 .anchor = anchor,
                 .at = {-70.f, -90.f},
                 .size = {60.f, 60.f},
                 .sprite = "icon_gold"});
        ui_icon(b.s, t,
                {.name = n + "OwnedBadge",
                 .anchor = anchor,
                 .at = {110.f, 120.f},
                 .size = {76.f, 76.f},
                 .sprite = "ui/round_blue"});
    }
    auto price = [&](const char* name, float x) {
        return &ui_text(b.s, t,
                        {.name = name,
                         .anchor = {x, 0.5f},
                         .at = {20.f, -90.f},
                         .size = {160.f, 70.f},
                         .text = "0",
                         .font_size = 52.f});
    };
    mui.FeedBust_price = price("FeedBoosterPrice", 0.25f);
    mui.TimeBust_price = price("TimeBoosterPrice", 0.75f);
    mui.feedCount_text = badge_count(b, t, "FeedBoosterOwned", 0.25f, {110.f, 122.f}, {76.f, 60.f}, kLeastFont);
    mui.time_text = badge_count(b, t, "TimeBoosterOwned", 0.75f, {110.f, 122.f}, {76.f, 60.f}, kLeastFont);
    Game_controller& gc = b.gc;
    auto buy = [&](const char* name, float x, std::function<void()> action) -> engine::ui::Button& {
        return ui_button(b.s, t,
                  {.name = name,
                   .anchor = {x, 0.f},
                   .at = {0.f, 80.f},
                   .size = {280.f, 110.f},
                   .label = "BUY",
                   .action = std::move(action)});
    };
    mui.buyFeedButton = &buy("BuyFeedButton", 0.25f, [&gc] { gc.BuyFeedBust(); });
    mui.buyTimeButton = &buy("BuyTimeButton", 0.75f, [&gc] { gc.BuyTimeBust(); });
    ui_button(b.s, t,
              {.name = "CloseShopButton",
               .anchor = {1.f, 1.f},
               .at = {-30.f, -30.f},
               .size = {96.f, 96.f},
               .label = "X",
               .action = [&mui] { mui.GoToShop(); },
               .color = palette::kButtonClose});
    shop.object().set_active(false);
}

void reward_panel(const Build& b, Transform& manager, Manager_UI& mui) {
    auto& ads = ui_panel(b.s, manager, {.name = "RewardPanel", .size = {700.f, 300.f}});
    fit_on_screen(ads);
    ui_icon(b.s, ads.transform(),
            {.name = "RewardPanelCoin",
             .anchor = {0.f, 0.5f},
             .at = {130.f, 0.f},
             .size = {150.f, 150.f},
             .sprite = "icon_gold"});
    ui_text(b.s, ads.transform(),
            {.name = "RewardPanelText",
             .at = {70.f, 0.f},
             .size = {480.f, 200.f},
             .text = plus_grant() + " GOLD",
             .font_size = 80.f});
    mui.ADS_Panel = &ads.object();
    ads.object().set_active(false);
}

void manager_screen(const Build& b) {
    auto& manager = ui_node(b.s, b.root, {.name = "ManagerScreen", .stretch = true});
    auto& mui = manager.add<Manager_UI>();
    mui.core = &b.gc.core();
    mui._soundController = b.c._soundController;
    mui.grantGold = farm_numbers().grant;
    engine::Ref<Game_controller> controller(&b.gc);
    mui.on_sale = [controller](Booster booster) {
        return controller && controller->BoosterOnSale(booster == Booster::Time);
    };
    b.c.Manager_ui = &mui;
    Transform& t = manager.transform();

    auto& start = ui_button(b.s, t,
                            {.name = "StartDayButton",
                             .anchor = {0.5f, 0.f},
                             .at = {0.f, 110.f},
                             .size = {420.f, 130.f},
                             .label = "START DAY",
                             .action = b.switch_state(),
                             .icon = "icon_play"});
    mui.startDayButton = &start;
    b.gc.StartDayButton = &start;
    ui_button(b.s, t,
              {.name = "ShopButton",
               .anchor = {1.f, 0.f},
               .at = {-130.f, 110.f},
               .size = {170.f, 150.f},
               .label = "SHOP",
               .action = [&mui] { mui.GoToShop(); },
               .color = palette::kButtonAlt,
               .icon = "icon_shop"});
    mui.rewardButton = &ui_button(b.s, t,
              {.name = "RewardButton",
               .anchor = {0.f, 0.f},
               .at = {130.f, 110.f},
               .size = {170.f, 150.f},
               .label = plus_grant(),
               .action = [&mui] { mui.Test(); },
               .color = palette::kButtonAlt,
               .icon = "icon_gift"});
    booster_shop(b, t, mui);
    reward_panel(b, t, mui);
}

void merge_panel(const Build& b, SwitchButton& sb) { build_merge_panel(b.s, b.root, b.c, b.gc, sb); }

/// The gold counter and the merge switch, shown in the manager mode only.
void gold_bar(const Build& b) {
    auto& bar = ui_node(
        b.s, b.root, {.name = "GoldBar", .anchor = {0.f, 1.f}, .at = {250.f, -80.f}, .size = {420.f, 110.f}});
    auto& sb = bar.add<SwitchButton>();
    sb.core = &b.gc.core();
    Transform& t = bar.transform();
    ui_panel(b.s, t,
             {.name = "GoldBarBack", .size = {420.f, 110.f}, .color = palette::kPanelDark, .corner = 55.f});
    ui_panel(b.s, t,
             {.name = "GoldIcon",
              .anchor = {0.f, 0.5f},
              .at = {55.f, 0.f},
              .size = {90.f, 90.f},
              .color = Vec4(1.f),
              .sprite = "icon_gold",
              .corner = 0.f});
    sb.gold_earned_text = &ui_text(b.s, t,
                                   {.name = "GoldText",
                                    .at = {30.f, 0.f},
                                    .size = {300.f, 90.f},
                                    .text = "0",
                                    .font_size = 64.f,
                                    .color = palette::kGold});
    auto& count = sb.gold_earned_text->object().add<engine::ui::CountingNumber>();
    count.text = sb.gold_earned_text;
    sb.gold_count = &count;
    auto& merge_button = ui_button(b.s, t,
                                   {.name = "MergeButton",
                                    .anchor = {1.f, 0.5f},
                                    .at = {110.f, 0.f},
                                    .size = {150.f, 110.f},
                                    .label = "MERGE",
                                    .action = [&sb] { sb.MergeOnOff(); },
                                    .color = palette::kButtonAlt,
                                    .icon = "icon_merge"});
    merge_panel(b, sb);
    sb.merge_ui = b.c.merge_ui;

    Transform& mt = merge_button.transform();
    auto& alert = b.s.create("MergeAlertHolder", &mt).add<AllertShowButton>();
    auto& badge = ui_panel(b.s, mt,
                           {.name = "MergeAlert",
                            .anchor = {1.f, 1.f},
                            .at = {-10.f, -10.f},
                            .size = {50.f, 50.f},
                            .color = palette::kAlert,
                            .corner = 25.f,
                            .clicks = false});
    alert.alertImage = &badge.object();
    auto& hint = ui_panel(b.s, mt,
                          {.name = "MergeHint",
                           .anchor = {0.5f, 0.f},
                           .at = {0.f, -70.f},
                           .size = {80.f, 80.f},
                           .color = Vec4(1.f),
                           .sprite = "icon_finger",
                           .corner = 0.f,
                           .clicks = false});
    hint.object().set_active(false);
    b.gc.MergeAnim = &hint.object();
    sb.MergeAnim = &hint.object();
}

/// The effects that show a purchase, a refusal or a grant: coins thrown from the gold counter and
/// the note a refusal shows under it.
void action_feedback(const Build& b) {
    auto& fb = b.root.object().add<ActionFeedback>();
    b.c.feedback = &fb;
    if (b.c.Manager_ui) b.c.Manager_ui->feedback = &fb;
    fb.paddock_of = b.c.paddock_lookup();
    fb.sounds = b.c._soundController;
    if (SceneObject* bar = b.s.find("GoldBar")) fb.counter = bar->get<engine::ui::UiRect>();
    if (SceneObject* icon = b.s.find("GoldIcon")) {
        auto& coins = ui_particles(b.s, icon->transform(), "GoldCoins", "icon_gold");
        coins.count = 10;
        coins.particle_life = 0.5f;
        coins.size_start = 52.f;
        coins.size_end = 30.f;
        coins.speed_min = 300.f;
        coins.speed_max = 620.f;
        coins.gravity = -1400.f;
        coins.spin = 120.f;
        coins.colour_start = Vec4(1.f);
        coins.colour_end = {1.f, 1.f, 1.f, 0.f};
        fb.coins = &coins;
    }
    auto& note = ui_panel(b.s, b.root,
                          {.name = "NotEnoughGoldNote",
                           .anchor = {0.5f, 1.f},
                           .at = {0.f, -300.f},
                           .size = {640.f, 130.f},
                           .clicks = false});
    fit_on_screen(note);
    ui_icon(b.s, note.transform(),
            {.name = "NotEnoughGoldCoin", .anchor = {0.f, 0.5f}, .at = {85.f, 0.f}, .size = {80.f, 80.f},
             .sprite = "icon_gold"});
    ui_text(b.s, note.transform(),
            {.name = "NotEnoughGoldText", .at = {50.f, 0.f}, .size = {480.f, 100.f}, .text = "Not enough gold",
             .font_size = 54.f});
    note.object().set_active(false);
    fb.note = &note.object();
}

// ---- the day ---------------------------------------------------------------------------------

/// The booster panel of the day: a button in the corner slides it in and out; it holds a feed
/// button for each kind (all drawing on one feed counter) and the time button.
void booster_panel(const Build& b) {
    auto& inventory = ui_node(
        b.s, b.root, {.name = "BoosterInventory", .anchor = {1.f, 0.f}, .at = {-300.f, 400.f}, .size = {520.f, 760.f}});
    auto& inv = inventory.add<Inventory_container>();
    inv.timeBoosterSeconds = farm_numbers().time_booster_seconds;
    b.c.Inventory_ui = &inv;
    inv.core = &b.gc.core();
    Transform& it = inventory.transform();
    engine::Ref<Inventory_container> panel_of(&inv);

    // The panel itself, out of sight to the right until the corner button calls it in.
    auto& panel = ui_panel(b.s, it,
                           {.name = "BoosterPanel",
                            .anchor = {0.5f, 1.f},
                            .at = {0.f, -240.f},
                            .size = {560.f, 640.f},
                            .color = palette::kPanelDark,
                            .corner = 36.f});
    Transform& pt = panel.transform();
    inv.feedAnimation = &add_slide(panel.object(), "ShowBuster", "ShowBuster", {700.f, 0.f}, true, 0.35f, false);

    // One feed counter for every feed button, at the panel's head.
    ui_icon(b.s, pt,
            {.name = "InventoryFeedIcon", .anchor = {0.f, 1.f}, .at = {60.f, -55.f}, .size = {70.f, 70.f},
             .sprite = "icon_feed"});
    inv.feed_buster_count_text = &ui_text(b.s, pt,
                                          {.name = "InventoryFeedCount",
                                           .anchor = {0.f, 1.f},
                                           .at = {150.f, -55.f},
                                           .size = {110.f, 60.f},
                                           .text = "0",
                                           .font_size = 46.f,
                                           .color = palette::kTextLight,
                                           .align = engine::ui::TextAlign::Left});
    ui_text(b.s, pt,
            {.name = "InventoryHint", .anchor = {1.f, 1.f}, .at = {-165.f, -55.f}, .size = {310.f, 60.f},
             .text = "drag to field", .font_size = kLeastFont, .color = palette::kTextLight, .bold = false});

    // A three-by-three grid below the head: the eight feeds in kind order, then the clock.
    auto cell = [](int index) {
        return Vec2{-175.f + 175.f * static_cast<float>(index % 3), 110.f - 165.f * static_cast<float>(index / 3)};
    };
    for (AnimalKind k : kAllKinds) {
        const std::string kind(kind_name(k));
        auto& face = b.s.create("Feed" + kind + "Button", &pt);
        face.add<engine::ui::UiRect>().place(Vec2(0.5f), cell(static_cast<int>(kind_index(k))),
                                              {160.f, 160.f});
        auto& mask = face.add<Mask>();
        mask.sprite = "ui/round_blue";
        mask.raycast_target = false;  // the panel starts hidden
        auto& buster = face.add<Buster>();
        buster.worldPrefab = &feed_template(k);
        buster.Inventory_container_ = panel_of;
        inv.feed_busters.push_back(&mask);
        inv.FeedMasks.push_back(&mask);
        Transform& ft = face.transform();
        ui_icon(b.s, ft, {.name = "Feed" + kind + "Icon", .at = {0.f, 18.f}, .size = {84.f, 84.f}, .sprite = "icon_feed"});
        ui_text(b.s, ft,
                {.name = "Feed" + kind + "Label",
                 .anchor = {0.5f, 0.f},
                 .at = {0.f, 30.f},
                 .size = {160.f, 48.f},
                 .text = kind,
                 .font_size = kLeastFont,
                 .color = palette::kTextLight,
                 .bold = false});  // the plain face keeps the longest name inside its round button
    }
    auto& time = ui_button(b.s, pt,
                           {.name = "TimeBoosterButton",
                            .at = cell(8),
                            .size = {160.f, 160.f},
                            .action =
                                [panel_of] {
                                    if (panel_of) panel_of->TimeBustUsing();
                                },
                            .color = palette::kButtonBlue,
                            .icon = "icon_clock"});
    inv.time_buster = time.object().get<engine::ui::Image>();
    inv.time_buster_count_text = badge_count(b, time.transform(), "InventoryTimeCount", 1.f, {-16.f, 56.f},
                                             {70.f, 56.f}, kLeastFont + 2.f);

    // The corner button that slides the panel in and out.
    ui_button(b.s, it,
              {.name = "BoosterPanelButton",
               .anchor = {0.5f, 0.f},
               .at = {140.f, 90.f},
               .size = {170.f, 170.f},
               .action =
                   [panel_of] {
                       if (panel_of) panel_of->DisplayBustPanel();
                   },
               .color = palette::kButtonAlt,
               .icon = "icon_feed"});
}

/// The booster panel and the day's timer, grouped under the in-day panel.
void day_screen(const Build& b) {
    booster_panel(b);
    Transform& it = b.s.find("BoosterInventory")->transform();

    auto& ingame_panel = ui_node(b.s, b.root, {.name = "IngamePanel", .stretch = true});
    it.set_parent(&ingame_panel.transform(), false);

    auto& hud = ui_node(
        b.s, b.root, {.name = "DayHud", .anchor = {0.5f, 1.f}, .at = {0.f, -80.f}, .size = {600.f, 120.f}});
    auto& igu = hud.add<InGame_Ui>();
    igu.core = &b.gc.core();
    igu.day_panel = &ingame_panel;
    Transform& ht = hud.transform();
    ui_panel(b.s, ht, {.name = "DayHudBack", .size = {600.f, 130.f}, .corner = 40.f});
    ui_icon(b.s, ht,
            {.name = "DayHudClock",
             .anchor = {0.f, 0.5f},
             .at = {62.f, 2.f},
             .size = {96.f, 96.f},
             .sprite = "icon_clock"});
    igu.DayTimer_text = &ui_text(b.s, ht,
                                 {.name = "DayTimerText",
                                  .at = {40.f, 18.f},
                                  .size = {400.f, 70.f},
                                  .text = "00:00",
                                  .font_size = 62.f});
    auto& bar = ui_node(
        b.s, ht, {.name = "DayTimeBar", .anchor = {0.5f, 0.f}, .at = {40.f, 32.f}, .size = {420.f, 28.f}});
    igu.DayTime_Slider = &bar.add<engine::ui::Slider>();
    igu.DayTime_Slider->interactable = false;
    ui_slider_look(b.s, *igu.DayTime_Slider);
}

/// The banner that drops in, holds and lifts away again as a day starts.
void start_day_banner(const Build& b) {
    // It waits above the screen, so the first frame shows no banner.
    auto& banner = ui_panel(b.s, b.root,
                            {.name = "StartDayBanner",
                             .at = {0.f, 1400.f},
                             .size = {900.f, 200.f},
                             .color = Vec4(1.f),
                             .sprite = "ui/button_orange",
                             .corner = 60.f,
                             .clicks = false});
    fit_on_screen(banner, false);  // it drops in from above the screen
    ui_text(b.s, banner.transform(),
            {.name = "StartDayBannerText",
             .at = {0.f, 10.f},
             .size = {850.f, 180.f},
             .text = "HERD THEM HOME!",
             .font_size = 90.f,
             .color = palette::kTextLight,
             .outline = {0.62f, 0.33f, 0.05f, 0.9f}});
    auto& panel = banner.object().add<StartDayAnimPanel>();
    b.c.startDayAnim = &panel;
    auto& anim = banner.object().add<engine::Animator>();
    panel.animation = &anim;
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
        float y =
            t < 0.35f ? 1400.f - (1200.f * t / 0.35f) : (t < 1.7f ? 200.f : 200.f + 2400.f * (t - 1.7f));
        rect->anchored_position.y = y;
    });
    anim.add_state("Show", show);
    anim.add_transition({.to = "Show", .trigger = "StartAnimation"});
    anim.add_transition({.from = "Show", .to = "Hidden", .after_end = true});
}

// ---- the end of a day ------------------------------------------------------------------------


void continue_button(const Build& b, Transform& screen, const std::string& name) {
    ui_button(b.s, screen,
              {.name = name,
               .anchor = {0.5f, 0.f},
               .at = {0.f, 90.f},
               .size = {420.f, 120.f},
               .label = "CONTINUE",
               .action = b.switch_state()});
}

/// A row of an end-of-day screen for one kind: a card with the kind's product picture and name
/// (its figures are added by the screen). `KindRows` shows and places the rows of kinds kept.
Transform& kind_row(const Build& b, Transform& screen, KindRows& rows, AnimalKind k, const std::string& prefix,
                    const std::string& icon_prefix) {
    std::string kind(kind_name(k));
    auto& row = ui_panel(b.s, screen,
                         {.name = prefix + kind, .size = {440.f, 92.f}, .color = kCard, .corner = 30.f,
                          .clicks = false});
    rows.rows[kind_index(k)] = &row.object();
    ui_icon(b.s, row.transform(),
            {.name = icon_prefix + kind, .anchor = {0.f, 0.5f}, .at = {50.f, 0.f}, .size = {80.f, 80.f},
             .sprite = "product_" + kind + "_1"});
    return row.transform();
}

/// The cheer of a day whose whole herd came home in time: stars in three colours thrown up from
/// the left, the middle and the right of the heading, falling like confetti, all gone within 0.6 s.
void finish_cheer(const Build& b, engine::ui::Image& finish) {
    auto& cheer = finish.object().add<DayCelebration>();
    cheer.core = &b.gc.core();
    cheer.sounds = b.c._soundController;
    struct Stars {
        const char* name;
        float x;
        Vec4 colour;
    };
    for (const Stars& s : {Stars{"FinishCheerLeft", -280.f, {1.f, 0.45f, 0.62f, 1.f}},
                           Stars{"FinishCheerMiddle", 0.f, {1.f, 0.84f, 0.22f, 1.f}},
                           Stars{"FinishCheerRight", 280.f, {0.35f, 0.72f, 1.f, 1.f}}}) {
        auto& from = ui_node(b.s, finish.transform(),
                             {.name = s.name, .anchor = {0.5f, 1.f}, .at = {s.x, -90.f}, .size = {120.f, 120.f}});
        auto& burst = ui_particles(b.s, from.transform(), std::string(s.name) + "Stars", "icon/star");
        burst.count = 14;
        burst.particle_life = 0.55f;
        burst.size_start = 72.f;
        burst.size_end = 18.f;
        burst.speed_min = 500.f;
        burst.speed_max = 1300.f;
        burst.gravity = -2400.f;
        burst.spin = 360.f;
        // They shrink away rather than fade, so their colours stay bright to the end.
        burst.colour_start = s.colour;
        burst.colour_end = {s.colour.x, s.colour.y, s.colour.z, 0.5f};
        cheer.bursts.push_back(&burst);
    }
}

void finish_screen(const Build& b) {
    auto& finish = ui_panel(b.s, b.root, {.name = "FinishScreen", .size = {1000.f, 900.f}});
    fit_on_screen(finish);
    auto& fui = finish.object().add<Finish_Ui>();
    fui.paddock_of = b.c.paddock_lookup();
    fui.core = &b.gc.core();
    Transform& t = finish.transform();
    TextSpec heading{.name = "WinPanel",
                     .anchor = {0.5f, 1.f},
                     .at = {0.f, -90.f},
                     .size = {900.f, 120.f},
                     .text = "ALL HOME!",
                     .font_size = 90.f,
                     .color = {0.3f, 0.62f, 0.18f, 1.f}};
    fui.WinPanel = &ui_text(b.s, t, heading).object();
    heading.name = "LosePanel";
    heading.text = "SOME GOT LOST...";
    heading.font_size = 80.f;
    heading.color = {0.8f, 0.3f, 0.2f, 1.f};
    fui.LosePanel = &ui_text(b.s, t, heading).object();
    // The day's number in a badge, under a small "DAY", both in the middle.
    ui_text(b.s, t,
            {.name = "FinishDayLabel",
             .anchor = {0.5f, 1.f},
             .at = {0.f, -175.f},
             .size = {300.f, 50.f},
             .text = "DAY",
             .font_size = 46.f,
             .color = palette::kTextSoft});
    auto& badge = ui_icon(b.s, t,
                          {.name = "FinishDayBadge",
                           .anchor = {0.5f, 1.f},
                           .at = {0.f, -250.f},
                           .size = {110.f, 110.f},
                           .sprite = "ui/round_orange"});
    fui.DayFinished.push_back(&ui_text(b.s, badge.transform(),
                                       {.name = "FinishDayNumber",
                                        .at = {0.f, 4.f},
                                        .size = {110.f, 80.f},
                                        .text = "1",
                                        .font_size = 60.f,
                                        .color = palette::kTextLight}));
    auto& rows = finish.object().add<KindRows>();
    rows.paddock_of = b.c.paddock_lookup();
    rows.middle = {0.f, -75.f};
    for (AnimalKind k : kAllKinds) {
        std::string kind(kind_name(k));
        Transform& row = kind_row(b, t, rows, k, "FinishRow_", "FinishIcon_");
        ui_text(b.s, row,
                {.name = "FinishKind_" + kind,
                 .at = {-25.f, 0.f},
                 .size = {200.f, 80.f},
                 .text = kind,
                 .font_size = 44.f,
                 .align = engine::ui::TextAlign::Left});
        fui.line_text(k) = &ui_text(b.s, row,
                                    {.name = "FinishLine_" + kind,
                                     .anchor = {1.f, 0.5f},
                                     .at = {-85.f, 0.f},
                                     .size = {140.f, 80.f},
                                     .text = "0/0",
                                     .font_size = 50.f,
                                     .color = palette::kTextSoft});
    }
    continue_button(b, t, "FinishContinue");
    finish_cheer(b, finish);
}

void result_screen(const Build& b) {
    auto& result = ui_panel(b.s, b.root, {.name = "ResultScreen", .size = {1000.f, 900.f}});
    fit_on_screen(result);
    auto& rui = result.object().add<Result_ui>();
    rui.core = &b.gc.core();
    Transform& t = result.transform();
    rui.dayText = &ui_text(b.s, t,
                           {.name = "ResultHeading",
                            .anchor = {0.5f, 1.f},
                            .at = {0.f, -90.f},
                            .size = {900.f, 120.f},
                            .text = "Day 0 Results",
                            .font_size = 80.f});
    // The player's gold, on a dark bar like the night's gold counter.
    auto& gold = ui_panel(b.s, t,
                          {.name = "ResultGold",
                           .anchor = {0.5f, 1.f},
                           .at = {0.f, -215.f},
                           .size = {380.f, 100.f},
                           .color = palette::kPanelDark,
                           .corner = 50.f,
                           .clicks = false});
    ui_icon(b.s, gold.transform(),
            {.name = "ResultGoldIcon", .anchor = {0.f, 0.5f}, .at = {55.f, 0.f}, .size = {80.f, 80.f},
             .sprite = "icon_gold"});
    auto& figure = gold.object().add<GoldFigure>();
    figure.core = &b.gc.core();
    figure.text = &ui_text(b.s, gold.transform(),
                           {.name = "ResultGoldText",
                            .at = {35.f, 0.f},
                            .size = {260.f, 80.f},
                            .text = "0",
                            .font_size = 58.f,
                            .color = palette::kGold});
    auto& rows = result.object().add<KindRows>();
    rows.paddock_of = b.c.paddock_lookup();
    rows.middle = {0.f, -52.f};
    for (AnimalKind k : kAllKinds) {
        std::string kind(kind_name(k));
        Transform& row = kind_row(b, t, rows, k, "ResultRow_", "ResultIcon_");
        ui_text(b.s, row,
                {.name = "ResultKind_" + kind,
                 .at = {-25.f, 0.f},
                 .size = {200.f, 80.f},
                 .text = kind,
                 .font_size = 44.f,
                 .align = engine::ui::TextAlign::Left});
        rui.income_text(k) = &ui_text(b.s, row,
                                      {.name = "ResultIncome_" + kind,
                                       .anchor = {1.f, 0.5f},
                                       .at = {-70.f, 0.f},
                                       .size = {110.f, 80.f},
                                       .text = "0",
                                       .font_size = 56.f});
    }
    continue_button(b, t, "ResultContinue");
}

// ---- the tutorials of the first days ---------------------------------------------------------

/// A tutorial panel, hidden until the tutorial shows it, with a title and a body text where
/// they are given.
struct TutorialPanelSpec {
    std::string name;
    std::string title;
    std::string body;
    Vec2 size;
};

/// A page of a tutorial panel's text.
TextSpec page_text(const std::string& name, Vec2 size, const std::string& text) {
    return {.name = name, .at = {0.f, 20.f}, .size = size, .text = text, .font_size = 50.f, .bold = false};
}

class Tutorials {
  public:
    Tutorials(const Build& b, Transform& root, InGameTutorial& igt) : b_(b), root_(root), tut_(&igt) {}

    engine::ui::Image& panel(TutorialPanelSpec p) const {
        p.size.x = std::min(p.size.x, 1000.f);
        auto& panel = ui_panel(b_.s, root_, {.name = p.name, .size = p.size});
        fit_on_screen(panel);
        Transform& t = panel.transform();
        if (!p.title.empty())
            ui_text(b_.s, t,
                    {.name = p.name + "Title",
                     .anchor = {0.5f, 1.f},
                     .at = {0.f, -70.f},
                     .size = {p.size.x - 80.f, 90.f},
                     .text = p.title,
                     .font_size = 66.f});
        if (!p.body.empty())
            ui_text(b_.s, t,
                    {.name = p.name + "Text",
                     .at = {0.f, 30.f},
                     .size = {p.size.x - 120.f, p.size.y * 0.45f},
                     .text = p.body,
                     .font_size = 46.f,
                     .bold = false});
        panel.object().set_active(false);
        return panel;
    }

    void ok_button(engine::ui::Image& panel, const std::string& name, std::function<void()> action) const {
        ui_button(b_.s, panel.transform(),
                  {.name = name,
                   .anchor = {0.5f, 0.f},
                   .at = {0.f, 85.f},
                   .size = {340.f, 115.f},
                   .label = "OK",
                   .action = std::move(action)});
    }

    /// The OK that closes a panel of a single page.
    void ok_closes(engine::ui::Image& panel, const std::string& name) const {
        engine::Ref<SceneObject> obj(&panel.object());
        ok_button(panel, name, [tut = tut_, obj] {
            if (tut && obj) tut->OkButton(*obj);
        });
    }

    void close_button(engine::ui::Image& panel, const std::string& name) const {
        engine::Ref<SceneObject> obj(&panel.object());
        ui_button(b_.s, panel.transform(),
                  {.name = name,
                   .anchor = {1.f, 1.f},
                   .at = {-35.f, -35.f},
                   .size = {96.f, 96.f},
                   .label = "X",
                   .action =
                       [tut = tut_, obj] {
                           if (tut && obj) tut->Exit(*obj);
                       },
                   .color = palette::kButtonClose});
    }

    engine::Ref<InGameTutorial> tutorial() const { return tut_; }

  private:
    const Build& b_;
    Transform& root_;
    engine::Ref<InGameTutorial> tut_;
};

void first_day_panel(const Tutorials& tutorials, InGameTutorial& igt, const Build& b) {
    engine::Ref<InGameTutorial> tut = tutorials.tutorial();
    auto& panel = tutorials.panel({.name = "FirstDayPanel", .title = "HERDING", .size = {1200.f, 680.f}});
    Transform& t = panel.transform();
    const char* pages[] = {
        "Tap the ground behind an animal: it runs away from your tap.",
        "Drive each animal through the open gate of its own paddock.",
        "A paddock shuts when all its animals are home. Get them in before the time runs out!"};
    for (int i = 0; i < 3; ++i) {
        auto& page = ui_text(b.s, t, page_text("FirstDayPage" + std::to_string(i), {700.f, 300.f}, pages[i]));
        igt.StartFirstDay_Tutorial_pages.push_back(&page.object());
        page.object().set_active(i == 0);
    }
    ButtonSpec arrow{.name = "FirstDayLeft",
                     .anchor = {0.f, 0.5f},
                     .at = {80.f, 0.f},
                     .size = {110.f, 110.f},
                     .label = "<",
                     .action =
                         [tut] {
                             if (tut) tut->LeftPage();
                         },
                     .color = palette::kButtonAlt};
    igt.LeftButton.push_back(&ui_button(b.s, t, arrow).object());
    arrow.name = "FirstDayRight";
    arrow.anchor = {1.f, 0.5f};
    arrow.at = {-80.f, 0.f};
    arrow.label = ">";
    arrow.action = [tut] {
        if (tut) tut->RightPage();
    };
    igt.RightButton.push_back(&ui_button(b.s, t, arrow).object());
    tutorials.ok_button(panel, "FirstDayOK", [tut] {
        if (tut) tut->OkButtonFirstDay();
    });
    tutorials.close_button(panel, "FirstDayClose");
    igt.StartFirstDay_Tutorial_panel = &panel.object();
}

/// The time booster's seconds, as the texts that quote them say it.
std::string clock_seconds() {
    return std::to_string(farm_numbers().time_booster_seconds);
}

void second_day_panels(const Tutorials& tutorials, InGameTutorial& igt, const Build& b) {
    auto& second = tutorials.panel({.name = "SecondDayPanel", .title = "BOOSTERS", .size = {1100.f, 600.f}});
    std::string text = "Feed draws animals of its kind. The clock adds " + clock_seconds() + " seconds.";
    auto& page = ui_text(b.s, second.transform(), page_text("SecondDayPage0", {850.f, 280.f}, text));
    igt.StartSecondDay_Tutorial_pages.push_back(&page.object());
    tutorials.ok_closes(second, "SecondDayOK");
    tutorials.close_button(second, "SecondDayClose");
    igt.StartSecondtDay_Tutorial_panel_1 = &second.object();

    auto& follow = tutorials.panel({.name = "SecondDayFollowUpPanel",
                                    .body = "Drag the feed onto the field near your animals.",
                                    .size = {1000.f, 460.f}});
    tutorials.ok_closes(follow, "SecondDayFollowUpOK");
    tutorials.close_button(follow, "SecondDayFollowUpClose");
    igt.StartSecondtDay_Tutorial_panel_2 = &follow.object();
}

/// One page of the booster walkthrough: a card at the top that says what to do next (it takes no
/// taps, so the player can do it), and a finger at the control that does it.
struct WalkthroughPage {
    std::string text;
    const char* target;  ///< the control the finger points at
    bool below_target;   ///< the finger stands below it (else above, for controls at the bottom)
    const char* panel;   ///< the panel that holds the control, which the card keeps clear of
};

std::vector<WalkthroughPage> shop_pages() {
    return {
        {"Press " + plus_grant() + " for free gold.", "RewardButton", false, "BoosterShop"},
        {"Press " + plus_grant() + " once more.", "RewardButton", false, "BoosterShop"},
        {"Now open the SHOP.", "ShopButton", false, "BoosterShop"},
        {"Buy FEED: a sack draws animals of its kind to eat, so they stay put.", "BuyFeedButton", true, "BoosterShop"},
        {"Buy a CLOCK: it adds " + clock_seconds() + " seconds to a day.", "BuyTimeButton", true, "BoosterShop"},
        {"Close the shop.", "CloseShopButton", true, "BoosterShop"},
        {"Ready! Press START DAY.", "StartDayButton", false, "BoosterShop"},
    };
}

std::vector<WalkthroughPage> field_pages() {
    return {
        {"Open your boosters.", "BoosterPanelButton", false, "BoosterPanel"},
        {"Press the clock: " + clock_seconds() + " more seconds!", "TimeBoosterButton", false, "BoosterPanel"},
        {"Drag a feed sack onto the field, near your animals.", "FeedChickenButton", true, "BoosterPanel"},
    };
}

SceneObject& walkthrough_page(const Build& b, Transform& root, const std::string& name, const WalkthroughPage& p) {
    auto& page = ui_node(b.s, root, {.name = name, .stretch = true});
    Transform& t = page.transform();
    auto& card = ui_panel(b.s, t,
                          {.name = name + "Card",
                           .anchor = {0.5f, 1.f},
                           .at = {0.f, -330.f},
                           .size = {900.f, 150.f},
                           .clicks = false});
    fit_on_screen(card);
    // On a short screen the card's place would cover the panel it speaks about (the shop, the
    // day's booster drawer): it moves to the free room round that panel.
    auto& clear = card.object().add<engine::ui::KeepClear>();
    if (SceneObject* panel = b.s.find(p.panel)) clear.avoid = panel->get<engine::ui::UiRect>();
    // Nor may it cover the controls round that panel: the day's timer and pause, the drawer's
    // button, the gold counter.
    for (const char* other : {"DayHud", "PauseButton", "BoosterPanelButton", "GoldBar"})
        if (SceneObject* o = b.s.find(other)) clear.also_clear.push_back(o->get<engine::ui::UiRect>());
    clear.margin = kScreenMargin;
    clear.least_width = 420.f;
    auto& words = ui_text(b.s, card.transform(), {.name = name + "Text", .text = p.text, .font_size = kLeastFont});
    // The words follow the card's width where it is narrowed beside the panel.
    words.object().get<engine::ui::UiRect>()->stretch(30.f, 10.f, 30.f, 10.f);
    auto& finger = ui_panel(b.s, t,
                            {.name = name + "Finger",
                             .size = {110.f, 110.f},
                             .color = Vec4(1.f),
                             .sprite = "icon_finger",
                             .corner = 0.f,
                             .clicks = false});
    auto& motion = finger.object().add<engine::ui::HintMotion>();
    if (SceneObject* target = b.s.find(p.target)) motion.follow_widget = target->get<engine::ui::UiRect>();
    motion.follow_below = p.below_target ? 110.f : -120.f;
    // Above its control the finger turns round to point down at it.
    if (!p.below_target) finger.rotation = 180.f;
    page.set_active(false);
    return page;
}

/// The booster walkthrough of the second night and day: its pages, and what it turns.
void booster_walkthrough(const Build& b, Transform& root) {
    auto& bust = root.object().add<Bust_tutorial>();
    b.c.busters_toturial = &bust;
    int n = 0;
    for (const WalkthroughPage& p : shop_pages())
        bust.tutorials.push_back(&walkthrough_page(b, root, "BoosterTutorialStep" + std::to_string(n++), p));
    n = 0;
    for (const WalkthroughPage& p : field_pages())
        bust.Bust_tutor.push_back(&walkthrough_page(b, root, "BoosterFieldStep" + std::to_string(n++), p));
    // The day's walkthrough holds the feed buttons back while it asks for the clock.
    if (Inventory_container* inv = b.c.Inventory_ui.get()) bust.busters = inv->feed_busters;
}

void tutorial_screens(const Build& b) {
    auto& root = ui_node(b.s, b.root, {.name = "Tutorials", .stretch = true});
    auto& igt = root.add<InGameTutorial>();
    igt.core = &b.gc.core();
    b.c.inGameTutorial = &igt;
    Tutorials tutorials(b, root.transform(), igt);

    auto& start_game =
        tutorials.panel({.name = "StartGamePanel",
                         .title = "WELCOME TO YOUR FARM!",
                         .body = "Tap the sign by the chicken paddock to buy it, then buy two chickens.",
                         .size = {1100.f, 560.f}});
    tutorials.ok_closes(start_game, "StartGameOK");
    igt.StartGame_Tutorial = &start_game.object();

    first_day_panel(tutorials, igt, b);

    auto& end_first = tutorials.panel(
        {.name = "FirstDayEndPanel",
         .title = "WELL DONE!",
         .body = "Your first day is over. Every animal at home gives you a product to merge and sell.",
         .size = {1100.f, 600.f}});
    tutorials.ok_closes(end_first, "FirstDayEndContinue");
    igt.EndFirstDay_Tutorial = &end_first.object();

    auto& merge_intro = tutorials.panel(
        {.name = "MergeIntroPanel",
         .title = "MERGE!",
         .body = "Put two equal products together to make a better one, then sell it for gold.",
         .size = {1100.f, 560.f}});
    tutorials.ok_closes(merge_intro, "MergeIntroOK");
    igt.Merge_Tutorial = &merge_intro.object();

    second_day_panels(tutorials, igt, b);

    booster_walkthrough(b, root.transform());
}

/// The pointing hints of the first day: a finger that moves so the eye finds it, pointing at the
/// sign or the control it is about.
void hints(const Build& b) {
    auto hint = [&](const std::string& name, Vec2 anchor, Vec2 at) -> engine::ui::HintMotion& {
        auto& h = ui_panel(b.s, b.root,
                           {.name = name,
                            .anchor = anchor,
                            .at = at,
                            .size = {110.f, 110.f},
                            .color = Vec4(1.f),
                            .sprite = "icon_finger",
                            .corner = 0.f,
                            .clicks = false});
        auto& motion = h.object().add<engine::ui::HintMotion>();
        h.object().set_active(false);
        return motion;
    };
    auto& finger = hint("FingerHint", Vec2(0.5f), {-300.f, 0.f});
    b.gc.finger_tutorial = &finger.object();
    // The first purchases are made on the chicken paddock's sign: the finger points up at it,
    // just under its texts, wherever the camera looks from.
    if (SceneObject* tip = b.s.find("ChickenSignPointerTip")) finger.follow = &tip->transform();
    finger.follow_below = 58.f;  // the top of the finger, its tip, at the point
    // The start of the day: the finger stands over the button, pointing down at it.
    auto& start = hint("StartDayHint", {0.5f, 0.f}, {0.f, 260.f});
    if (SceneObject* button = b.s.find("StartDayButton")) start.follow_widget = button->get<engine::ui::UiRect>();
    start.follow_below = -140.f;
    start.object().get<engine::ui::Image>()->rotation = 180.f;
    b.gc.fingerStartDay_tutorial = &start.object();
    auto& swipe = hint("SwipeHint", Vec2(0.5f), {0.f, -150.f});
    b.gc.fingerSwipe_tutorial = &swipe.object();
    // The swipe hint shows the gesture: side to side.
    swipe.amplitude = {90.f, 0.f};
    swipe.period = 1.6f;
}

/// One hint at a time: the walkthrough's page first (its card and its finger, which may point into
/// the shop), then the first day's fingers; nothing under a panel over the farm.
void one_hint_at_a_time(const Build& b) {
    auto& rota = b.root.object().add<engine::ui::OneHintAtATime>();
    for (const char* prefix : {"BoosterTutorialStep", "BoosterFieldStep"})
        for (int i = 0;; ++i) {
            SceneObject* page = b.s.find(prefix + std::to_string(i));
            if (!page) break;
            rota.steps.push_back(page);
        }
    for (const char* name : {"FingerHint", "StartDayHint", "MergeHint", "SwipeHint"})
        if (SceneObject* o = b.s.find(name)) rota.hints.push_back(o);
    for (const char* name : {"StartGamePanel", "FirstDayPanel", "FirstDayEndPanel", "MergeIntroPanel",
                             "SecondDayPanel", "SecondDayFollowUpPanel", "FinishScreen", "ResultScreen",
                             "MergePanel", "RewardPanel", "PausePanel"})
        if (SceneObject* o = b.s.find(name)) rota.covers.push_back(o);
    if (SceneObject* shop = b.s.find("BoosterShop")) rota.step_panels.push_back(shop);
}

/// A shade over the screen that dims what is behind `panels` while one of them is open; it stands
/// just before the first of them, under the same parent.
void shade_behind(const Build& b, const std::string& name, std::initializer_list<const char*> panels) {
    std::vector<SceneObject*> found;
    for (const char* p : panels)
        if (SceneObject* o = b.s.find(p)) found.push_back(o);
    if (found.empty()) return;
    Transform* parent = found.front()->transform().parent();
    if (!parent) return;
    auto& shade = ui_panel(b.s, *parent, {.name = name, .color = {0.f, 0.f, 0.f, 0.f}, .corner = 0.f});
    shade.object().get<engine::ui::UiRect>()->stretch();
    int at = found.front()->transform().sibling_index();
    for (SceneObject* o : found) at = std::min(at, o->transform().sibling_index());
    shade.transform().set_sibling_index(at);
    auto& fade = shade.object().add<engine::ui::ModalShade>();
    for (SceneObject* o : found) fade.panels.push_back(o);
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
