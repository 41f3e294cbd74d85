// The day HUD: the remaining day time as a text and as a bar.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace farm {

class InGame_Ui : public engine::Component {
public:
    engine::Ref<engine::ui::Text> DayTimer_text;
    engine::Ref<engine::ui::Slider> DayTime_Slider;

    /// Shows the remaining `seconds` of a day of `day_length` seconds.
    void Display_Day_timer(float seconds, int day_length);
    void Display_time_slider(float seconds, int day_length);

    /// The timer text for a remaining time: "02:05", "00:09".
    static std::string FormatRemaining(float seconds);
};

}  // namespace farm
