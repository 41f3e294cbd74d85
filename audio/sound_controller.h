// The sound effects of the game's controls and of the herding.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"

class SoundController : public engine::Component {
public:
    static inline SoundController* _instance = nullptr;
    bool soundOn = true;
    /// Every effect asked for, in order (for tests and the state snapshot).
    std::vector<std::string> played;

    void on_create() override;
    void on_destroy() override {
        if (_instance == this) _instance = nullptr;
    }

    void BuySometing() { play("Buy"); }
    void NotEnoughMoney() { play("NotEnoughMoney"); }
    void Fearing() { play("Fearing"); }
    /// Two board objects merged.
    void Merging() { play("Merge"); }

private:
    void play(const std::string& clip) { played.push_back(clip); }
};
