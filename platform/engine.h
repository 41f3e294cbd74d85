// The engine context: the facilities that outlive a scene and that every component reaches
// through `Component::engine()`. The program makes exactly one; tests make their own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/null_audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/storage_health.h"

namespace engine {

class SceneManager;
class AnalyticsService;
class SocialService;
class NavBakeCache;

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
    /// The quality was chosen on the command line: the saved setting does not replace it at start.
    bool quality_from_command_line = false;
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

    /// The outside services the game starts; set by the program (tests may leave them empty).
    AnalyticsService* analytics = nullptr;
    SocialService* social = nullptr;

    /// Baked navigation meshes to reuse instead of baking again; set by the program (null: every
    /// bake is made afresh).
    NavBakeCache* nav_bake_cache = nullptr;

private:
    PreferenceStore* prefs_;

public:
    Random random;
    InputState input;
    /// Whether saving works in this run; the stores report here and the game tells the player.
    StorageHealth storage;

    /// The sound device: the one set by the program, else a null device that records what
    /// would have been heard (tests and headless runs).
    AudioDevice& audio() const { return device_ ? *device_ : *null_audio_; }
    /// The recording device every engine has; tests read what was played from it.
    NullAudio& null_audio() const { return *null_audio_; }
    /// Plays through `device` from now on (null: back to the recording device). Outputs opened
    /// on the old device stay there, so set it before a scene loads.
    void set_audio(std::unique_ptr<AudioDevice> device) { device_ = std::move(device); }

private:
    std::unique_ptr<NullAudio> null_audio_ = std::make_unique<NullAudio>();
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
