// Scenes by build index: 0 is the loading scene, 1 the game scene. A load asked for during a
// frame happens once that frame has finished, so no component is torn down under its own feet.
//
// A scene's build is a list of steps. A plain load runs them all at once. A background load runs
// one step after each frame of the scene on show, on the main thread (the browser has no
// threads to spare), so that scene keeps drawing while the next is built; its progress counts
// the steps' weights, and the new scene can be held back from taking over once it is built
// ("held activation"). The new scene's components are created only when it takes over.
//
// Besides the loaded scene the manager keeps one scene that is never unloaded: objects marked to
// survive scene loads (`Scene::keep_across_loads`) are carried into it when the next scene takes
// over, and it runs its frame just before the loaded scene's.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace engine {

class Engine;

/// One piece of a scene's build.
struct LoadStep {
    /// What the step makes, for the developer log.
    std::string what;
    /// Its share of the whole build's work (any unit; the progress adds them up).
    float weight = 1.f;
    std::function<void(Scene&)> run;
    /// For a step that needs something still arriving (a download, say): the share of it that
    /// has arrived, from 0 to 1. A background load holds the step back until it is 1, its
    /// progress counting that share of the step's weight meanwhile; a plain load runs it at once.
    std::function<float()> arrived;
};

/// A load running in the background.
class SceneLoad {
  public:
    /// While activation is held back the progress runs from 0 up to 0.9, and stops there when
    /// the scene is built; it is 1 once the scene has taken over.
    float progress() const;
    /// The scene has been built and has taken over.
    bool isDone() const { return done_; }
    /// The built scene takes over at the end of the frame in which this is true.
    bool allowSceneActivation = true;
    int build_index() const { return index_; }

  private:
    friend class SceneManager;
    int index_ = 0;
    std::vector<LoadStep> steps_;
    std::size_t next_ = 0;
    float total_ = 0.f, made_ = 0.f;
    std::unique_ptr<Scene> scene_;
    bool done_ = false;
};

class SceneManager {
public:
    /// Fills a fresh scene with its content (objects, components, systems).
    using Builder = std::function<void(Scene&)>;
    /// Lists the steps that build a fresh scene, in order.
    using Steps = std::function<std::vector<LoadStep>()>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// Makes `builder` the recipe of the scene with this build index (one step).
    void register_scene(int build_index, std::string name, Builder builder);
    /// The same with a build in steps.
    void register_scene_steps(int build_index, std::string name, Steps steps);

    /// Asks for the scene to be loaded after the current frame (at once when none is running).
    void load(int build_index);
    /// Starts building the scene in the background, a step after each frame; it takes over once
    /// built and allowed to. A second background load replaces one still building.
    std::shared_ptr<SceneLoad> load_async(int build_index);

    /// Runs one frame of the current scene, then any load that was asked for.
    void frame(float real_dt);

    Engine& engine() const { return *engine_; }
    Scene* current() const { return current_.get(); }
    int current_index() const { return current_index_; }
    /// The scene of the objects that survive scene loads.
    Scene& kept() const { return *kept_; }
    /// How many scenes have been loaded so far: it changes whenever `current()` is replaced.
    long load_count() const { return load_count_; }
    bool has_scene(int build_index) const { return builders_.count(build_index) > 0; }
    /// The background load under way, if any.
    const std::shared_ptr<SceneLoad>& loading() const { return loading_; }

private:
    void load_now(int build_index);
    void step_background_load();
    void activate(std::unique_ptr<Scene> scene, int build_index);
    /// Runs one step and logs how long it took.
    static void run_step(const LoadStep& step, Scene& scene);

    struct Entry {
        std::string name;
        Steps steps;
    };
    Engine* engine_;
    std::map<int, Entry> builders_;
    std::unique_ptr<Scene> current_;
    std::unique_ptr<Scene> kept_;
    int current_index_ = -1;
    long load_count_ = 0;
    int pending_ = -1;
    bool in_frame_ = false;
    std::shared_ptr<SceneLoad> loading_;
};

}  // namespace engine
