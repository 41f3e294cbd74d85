// Scenes by build index: 0 is the loading scene, 1 the game scene. A load asked for during a
// frame happens once that frame has finished, so no component is torn down under its own feet.
//
// Besides the loaded scene the manager keeps one scene that is never unloaded: objects marked to
// survive scene loads (`Scene::keep_across_loads`) are carried into it when the next scene loads,
// and it runs its frame just before the loaded scene's.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/scene.h"

namespace engine {

class Engine;

class SceneManager {
public:
    /// Fills a fresh scene with its content (objects, components, systems).
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// Makes `builder` the recipe of the scene with this build index.
    void register_scene(int build_index, std::string name, Builder builder);

    /// Asks for the scene to be loaded after the current frame (at once when none is running).
    void load(int build_index);

    /// Runs one frame of the current scene, then any load that was asked for.
    void frame(float real_dt);

    Scene* current() const { return current_.get(); }
    int current_index() const { return current_index_; }
    /// The scene of the objects that survive scene loads.
    Scene& kept() const { return *kept_; }
    /// How many scenes have been loaded so far: it changes whenever `current()` is replaced.
    long load_count() const { return load_count_; }
    bool has_scene(int build_index) const { return builders_.count(build_index) > 0; }

private:
    void load_now(int build_index);

    struct Entry {
        std::string name;
        Builder builder;
    };
    Engine* engine_;
    std::map<int, Entry> builders_;
    std::unique_ptr<Scene> current_;
    std::unique_ptr<Scene> kept_;
    int current_index_ = -1;
    long load_count_ = 0;
    int pending_ = -1;
    bool in_frame_ = false;
};

/// Loads the scene with build index `scene` when it first runs (a loading scene that hands over
/// at once).
class LoadSceneAtStart : public Component {
public:
    int scene = 0;

    void on_start() override;
};

}  // namespace engine
