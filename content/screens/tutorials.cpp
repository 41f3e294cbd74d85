// The tutorials of the first days and the booster walkthrough.
#include "content/screens/screen_build.h"

#include "content/economy.h"

#include "platform/ui/hint_motion.h"
#include "platform/ui/keep_clear.h"
#include "tutorials/bust_tutorial.h"
#include "tutorials/in_game_tutorial.h"
#include "ui/inventory_container.h"
#include "platform/text_table.h"

namespace content::screens {

namespace {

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
                   .label = engine::text("ok"),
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
                   .label = engine::text("close_mark"),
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
    auto& panel = tutorials.panel({.name = "FirstDayPanel", .title = engine::text("herding"), .size = {1200.f, 680.f}});
    Transform& t = panel.transform();
    for (int i = 0; i < 3; ++i) {
        const std::string id = "first_day_page" + std::to_string(i);
        auto& page = ui_text(b.s, t, page_text("FirstDayPage" + std::to_string(i), {700.f, 300.f}, engine::text(id)));
        igt.StartFirstDay_Tutorial_pages.push_back(&page.object());
        page.object().set_active(i == 0);
    }
    ButtonSpec arrow{.name = "FirstDayLeft",
                     .anchor = {0.f, 0.5f},
                     .at = {80.f, 0.f},
                     .size = {110.f, 110.f},
                     .label = engine::text("page_back"),
                     .action =
                         [tut] {
                             if (tut) tut->LeftPage();
                         },
                     .color = palette::kButtonAlt};
    igt.LeftButton.push_back(&ui_button(b.s, t, arrow).object());
    arrow.name = "FirstDayRight";
    arrow.anchor = {1.f, 0.5f};
    arrow.at = {-80.f, 0.f};
    arrow.label = engine::text("page_next");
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

/// The time booster's seconds, which the texts that quote them count.
long long clock_seconds() { return farm_numbers().time_booster_seconds; }

void second_day_panels(const Tutorials& tutorials, InGameTutorial& igt, const Build& b) {
    auto& second = tutorials.panel({.name = "SecondDayPanel", .title = engine::text("boosters"), .size = {1100.f, 600.f}});
    std::string text = engine::text_count("second_day_text", clock_seconds());
    auto& page = ui_text(b.s, second.transform(), page_text("SecondDayPage0", {850.f, 280.f}, text));
    igt.StartSecondDay_Tutorial_pages.push_back(&page.object());
    tutorials.ok_closes(second, "SecondDayOK");
    tutorials.close_button(second, "SecondDayClose");
    igt.StartSecondtDay_Tutorial_panel_1 = &second.object();

    auto& follow = tutorials.panel({.name = "SecondDayFollowUpPanel",
                                    .body = engine::text("second_day_follow"),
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
        {engine::text("walk_free_gold", {{"grant", plus_grant()}}), "RewardButton", false, "BoosterShop"},
        {engine::text("walk_once_more", {{"grant", plus_grant()}}), "RewardButton", false, "BoosterShop"},
        {engine::text("walk_open_shop"), "ShopButton", false, "BoosterShop"},
        {engine::text("walk_buy_feed"), "BuyFeedButton", true, "BoosterShop"},
        {engine::text_count("walk_buy_clock", clock_seconds()), "BuyTimeButton", true, "BoosterShop"},
        {engine::text("walk_close_shop"), "CloseShopButton", true, "BoosterShop"},
        {engine::text("walk_ready"), "StartDayButton", false, "BoosterShop"},
    };
}

std::vector<WalkthroughPage> field_pages() {
    return {
        {engine::text("walk_open_boosters"), "BoosterPanelButton", false, "BoosterPanel"},
        {engine::text_count("walk_press_clock", clock_seconds()), "TimeBoosterButton", false, "BoosterPanel"},
        {engine::text("walk_drag_feed"), "FeedChickenButton", true, "BoosterPanel"},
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
    // Sized for the narrowest the card gets, so the words fit it wherever it stands.
    auto& words = ui_text(b.s, card.transform(),
                          {.name = name + "Text", .size = {clear.least_width - 60.f, 130.f}, .text = p.text,
                           .font_size = kLeastFont});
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

}  // namespace

void tutorial_screens(const Build& b) {
    auto& root = ui_node(b.s, b.root, {.name = "Tutorials", .stretch = true});
    auto& igt = root.add<InGameTutorial>();
    igt.core = &b.gc.core();
    b.c.inGameTutorial = &igt;
    Tutorials tutorials(b, root.transform(), igt);

    auto& start_game =
        tutorials.panel({.name = "StartGamePanel",
                         .title = engine::text("welcome_title"),
                         .body = engine::text("welcome_text"),
                         .size = {1100.f, 560.f}});
    tutorials.ok_closes(start_game, "StartGameOK");
    igt.StartGame_Tutorial = &start_game.object();

    first_day_panel(tutorials, igt, b);

    auto& end_first = tutorials.panel(
        {.name = "FirstDayEndPanel",
         .title = engine::text("well_done"),
         .body = engine::text("first_day_end_text"),
         .size = {1100.f, 600.f}});
    tutorials.ok_closes(end_first, "FirstDayEndContinue");
    igt.EndFirstDay_Tutorial = &end_first.object();

    auto& merge_intro = tutorials.panel(
        {.name = "MergeIntroPanel",
         .title = engine::text("merge_intro_title"),
         .body = engine::text("merge_intro_text"),
         .size = {1100.f, 560.f}});
    tutorials.ok_closes(merge_intro, "MergeIntroOK");
    igt.Merge_Tutorial = &merge_intro.object();

    second_day_panels(tutorials, igt, b);

    booster_walkthrough(b, root.transform());
}

}  // namespace content::screens
