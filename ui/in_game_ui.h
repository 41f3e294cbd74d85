// The day HUD: the remaining day time as a text and as a bar.
#pragma once

#include <string>
#include <vector>

#include "core/events.h"

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

struct FarmCore;

class InGame_Ui : public engine::Component {
public:
    /// The farm whose day clock is shown.
    FarmCore* core = nullptr;
    /// The day's panel (the booster inventory), shown with the day screen.
    engine::Ref<engine::SceneObject> day_panel;
    engine::Ref<engine::ui::Text> DayTimer_text;
    engine::Ref<engine::ui::Slider> DayTime_Slider;

    /// Follows the farm on `core`: shows the time left as the day starts and as its clock moves,
    /// comes with the day's light and goes at its end. Called once by the scene's author.
    void listen();
    /// Shows the remaining `seconds` of a day of `day_length` seconds.
    void Display_Day_timer(float seconds, int day_length);
    void Display_time_slider(float seconds, int day_length);

    /// The timer text for a remaining time: "02:05", "00:09".
    static std::string FormatRemaining(float seconds);

private:
    void show_time_left();
    void show(bool on);
    std::vector<Subscription> heard_;
};

}  // namespace farm
