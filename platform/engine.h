// The engine context: the facilities that outlive a scene and that every component reaches
// through `Component::engine()`. The program makes exactly one; tests make their own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/storage_health.h"

namespace engine {

class SceneManager;

class Engine {
public:
    /// `prefs` is the preference store the game reads and writes; the engine does not own it.
    explicit Engine(PreferenceStore& prefs, std::uint64_t seed = 1) : prefs_(&prefs), random(seed) {}

    PreferenceStore& prefs() const { return *prefs_; }
    void set_prefs(PreferenceStore& prefs) { prefs_ = &prefs; }

    Log& log() const { return Log::instance(); }

    /// Size of the window (or of the headless screen) in pixels.
    int screen_width = 1280;
    int screen_height = 720;
    /// True without a window: no audio device, no renderer.
    bool headless = true;
    /// Graphics quality preset: 0 Low, 1 Medium, 2 High.
    int quality = 1;
    /// The player uses a touch screen rather than a mouse.
    bool touch_input = false;

    /// The player's persistent data folder (the merge board's file lives there); set by the
    /// program. Empty in tests that keep no files: the game then writes none.
    std::filesystem::path data_folder;

    /// The artwork size in pixels of each interface sprite by name, for sizing an image to its
    /// sprite; content fills it when it builds a scene (a headless run draws nothing, but lays out
    /// the same).
    std::unordered_map<std::string, Vec2> sprite_sizes;

    /// Loads scenes by build index; set by the program (tests may leave it empty).
    SceneManager* scenes = nullptr;

private:
    PreferenceStore* prefs_;

public:
    Random random;
    InputState input;
    /// Whether saving works in this run; the stores report here and the game tells the player.
    StorageHealth storage;
};

}  // namespace engine
