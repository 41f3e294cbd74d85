// The manager mode: its start, shop and grant buttons, the booster shop and the grant's panel.
#include "content/screens/screen_build.h"

#include "content/economy.h"

#include "ui/manager_ui.h"
#include "platform/text_table.h"

namespace content::screens {

namespace {

// Builds the shop in two passes: first the fixed look of each column from kBoosterColumns, then
// the prices, owned counts and buy buttons that Manager_UI keeps pointers to. The second pass
// spells out its columns as 0.25 and 0.75, so moving a column in the table means changing those
// numbers too.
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
             .text = engine::text("boosters"),
             .font_size = 64.f});
    // The column's name goes into each widget's name, as in "BoosterShop" + name + "Card", so
    // names in the table must differ for the widgets to be told apart.
    for (const BoosterColumn& col : kBoosterColumns) {
        std::string n = std::string("BoosterShop") + col.name;
        Vec2 anchor{col.x, 0.5f};
        // The card is made before the icons of its column, so they come later among the children
        // and are drawn over it.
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
        // Only the round backing; the number on it comes from badge_count below, at nearly the
        // same offset (110, 122), so the two have to be moved together.
        ui_icon(b.s, t,
                {.name = n + "OwnedBadge",
                 .anchor = anchor,
                 .at = {110.f, 120.f},
                 .size = {76.f, 76.f},
                 .sprite = "ui/round_blue"});
    }
    // The anchor is a fraction of the shop's width: 0.25 of 900 is 225, and the offset of 20 puts
    // the price's centre at 245, to the right of the coin at 155.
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
    // The buy actions outlive this call, while b is a local of build_screens. Taking the
    // controller out first lets them capture the controller itself instead of b.
    Game_controller& gc = b.gc;
    // Returns the button so that the caller can store its address; the action is taken by value
    // and moved on into the button.
    auto buy = [&](const char* name, float x, std::function<void()> action) -> engine::ui::Button& {
        return ui_button(b.s, t,
                  {.name = name,
                   .anchor = {x, 0.f},
                   .at = {0.f, 80.f},
                   .size = {280.f, 110.f},
                   .label = engine::text("buy"),
                   .action = std::move(action)});
    };
    mui.buyFeedButton = &buy("BuyFeedButton", 0.25f, [&gc] { gc.BuyFeedBust(); });
    mui.buyTimeButton = &buy("BuyTimeButton", 0.75f, [&gc] { gc.BuyTimeBust(); });
    // Closing calls the same GoToShop as the ShopButton that opens the shop, so that one method
    // has to serve both ways.
    ui_button(b.s, t,
              {.name = "CloseShopButton",
               .anchor = {1.f, 1.f},
               .at = {-30.f, -30.f},
               .size = {96.f, 96.f},
               .label = engine::text("close_mark"),
               .action = [&mui] { mui.GoToShop(); },
               .color = palette::kButtonClose});
    // Hidden only once everything in it is built. The hint rota and the shade still look the shop
    // up by name afterwards.
    shop.object().set_active(false);
}

// Builds the panel that announces granted gold and leaves it hidden, with its object in ADS_Panel
// for Manager_UI to show.
void reward_panel(const Build& b, Transform& manager, Manager_UI& mui) {
    auto& ads = ui_panel(b.s, manager, {.name = "RewardPanel", .size = {700.f, 300.f}});
    fit_on_screen(ads);
    ui_icon(b.s, ads.transform(),
            {.name = "RewardPanelCoin",
             .anchor = {0.f, 0.5f},
             .at = {130.f, 0.f},
             .size = {150.f, 150.f},
             .sprite = "icon_gold"});
    // The figure is put in for "n" in the text table's entry, so the wording decides where the
    // number stands.
    ui_text(b.s, ads.transform(),
            {.name = "RewardPanelText",
             .at = {70.f, 0.f},
             .size = {480.f, 200.f},
             .text = engine::text("reward_gold", {{"n", grant_figure()}}),
             .font_size = 80.f});
    mui.ADS_Panel = &ads.object();
    ads.object().set_active(false);
}

}  // namespace

// Runs first among the screens because later steps depend on it: action_feedback reads Manager_ui
// from the container, and hints looks up StartDayButton by name.
void manager_screen(const Build& b) {
    auto& manager = ui_node(b.s, b.root, {.name = "ManagerScreen", .stretch = true});
    auto& mui = manager.add<Manager_UI>();
    mui.core = &b.gc.core();
    mui._soundController = b.c._soundController;
    mui.grantGold = farm_numbers().grant;
    // The sale check is kept by Manager_UI and called later, so it holds a Ref and tests it; with
    // no controller the answer is false, meaning not on sale.
    engine::Ref<Game_controller> controller(&b.gc);
    // Turns the booster into the flag BoosterOnSale takes: true for Booster::Time, false for any
    // other.
    mui.on_sale = [controller](Booster booster) {
        return controller && controller->BoosterOnSale(booster == Booster::Time);
    };
    b.c.Manager_ui = &mui;
    Transform& t = manager.transform();

    // Manager_UI and the controller both keep this same button, so a change made through one shows
    // through the other.
    auto& start = ui_button(b.s, t,
                            {.name = "StartDayButton",
                             .anchor = {0.5f, 0.f},
                             .at = {0.f, 110.f},
                             .size = {420.f, 130.f},
                             .label = engine::text("start_day"),
                             .action = b.switch_state(),
                             .icon = "icon_play"});
    mui.startDayButton = &start;
    b.gc.StartDayButton = &start;
    ui_button(b.s, t,
              {.name = "ShopButton",
               .anchor = {1.f, 0.f},
               .at = {-130.f, 110.f},
               .size = {170.f, 150.f},
               .label = engine::text("shop"),
               .action = [&mui] { mui.GoToShop(); },
               .color = palette::kButtonAlt,
               .icon = "icon_shop"});
    // Mirrors the shop button: 130 in from the left edge where that one is 130 in from the right,
    // at the same height and size.
    mui.rewardButton = &ui_button(b.s, t,
              {.name = "RewardButton",
               .anchor = {0.f, 0.f},
               .at = {130.f, 110.f},
               .size = {170.f, 150.f},
               .label = plus_grant(),
               .action = [&mui] { mui.Test(); },
               .color = palette::kButtonAlt,
               .icon = "icon_gift"});
    // The two panels are built after the buttons, and the reward after the shop, so as later
    // children they cover what came before them.
    booster_shop(b, t, mui);
    reward_panel(b, t, mui);
}

}  // namespace content::screens
