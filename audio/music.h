// The music player: night music in the manager mode, day music in the field, the end-of-day
// sound and the wolf's howl when the finish screen opens.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"

class Music : public engine::Component {
public:
    static inline Music* _instance = nullptr;
    /// Whether the music plays (read from the store at creation).
    bool musicOn = true;
    /// What was asked of the player, in order ("Night", "Day", "DayFinished", "Wolf").
    std::vector<std::string> played;
    /// The looping piece now playing ("" when none).
    std::string current;

    void on_create() override;
    void on_destroy() override {
        if (_instance == this) _instance = nullptr;
    }

    void NightIsOn();
    void DayIsOn();
    void DayIsFinished();
    void Wolf();
};
