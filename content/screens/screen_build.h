// What the builders of the game's screens share: the scene, the container and the controller they
// wire into, the canvas they stand on, and the few helpers more than one screen uses. Each screen
// has its own file under content/screens/; content/screens.cpp calls them in order and lays the
// panels over one another. Nothing outside content/ includes this header.
#pragma once

#include <functional>
#include <string>

#include "content/farm_rooms.h"
#include "content/ui_kit.h"
#include "game/container.h"
#include "game/game_controller.h"
#include "platform/scene.h"

namespace farm {
class KindRows;
}  // namespace farm

namespace content::screens {

using engine::SceneObject;
using engine::Transform;

/// The lighter cream of the cards and rows on a panel.
inline const Vec4 kCard{0.96f, 0.88f, 0.74f, 1.f};
/// The room every panel keeps from the screen's edges, canvas units.
inline constexpr float kScreenMargin = 30.f;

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
inline constexpr BoosterColumn kBoosterColumns[] = {{0.25f, "Feed", "icon_feed"}, {0.75f, "Time", "icon_clock"}};

/// A panel keeps its margin inside the screen: on a narrow one it is drawn smaller. One that
/// stands still also moves inside the margin where its place would put it over an edge.
void fit_on_screen(engine::ui::Image& panel, bool keep_inside = true);

/// What a grant pays, as the texts that quote it say it ("+50").
std::string plus_grant();
/// The grant's figure alone, as the language in use writes numbers ("50").
std::string grant_figure();
/// A kind's name as the rows and the feed buttons show it, in the language in use.
std::string kind_text(AnimalKind k);

/// A booster's count in light figures on its badge, in the column at `x` ("0" until the game
/// writes it).
engine::ui::Text* badge_count(const Build& b, Transform& parent, const char* name, float x, Vec2 at, Vec2 size,
                              float font_size);

/// The CONTINUE button at the foot of an end-of-day screen.
void continue_button(const Build& b, Transform& screen, const std::string& name);

/// A row of an end-of-day screen for one kind: a card with the kind's product picture and name
/// (its figures are added by the screen). `KindRows` shows and places the rows of kinds kept.
Transform& kind_row(const Build& b, Transform& screen, KindRows& rows, AnimalKind k, const std::string& prefix,
                    const std::string& icon_prefix);

// The screens, each in its own file, in the order content/screens.cpp builds them.
void manager_screen(const Build& b);
void gold_bar(const Build& b);
void action_feedback(const Build& b);
void day_screen(const Build& b);
void start_day_banner(const Build& b);
void finish_screen(const Build& b);
void result_screen(const Build& b);
void tutorial_screens(const Build& b);
void hints(const Build& b);
void one_hint_at_a_time(const Build& b);

}  // namespace content::screens
