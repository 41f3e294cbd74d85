/*
 * Builds scenes from registered lists of steps and makes them the current one, either in one go or
 * one step per frame. Both routes end in `activate`, which swaps `current_` and then finishes the
 * new scene's build. `frame` drives the rest: it runs the kept scene, then the current one, and
 * afterwards carries out a pending plain load or else moves the background load on. An index must
 * be registered before it can be loaded.
 */
#include "platform/scene_manager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/engine.h"
#include "platform/log.h"

namespace engine {

namespace {
/// The share of the progress that building takes while activation is held back.
constexpr float kBuiltProgress = 0.9f;
}  // namespace

// Adds the arrived share of the waiting step to the finished weights. With weights 1 and 3, the
// first step done and the second half arrived, that is 0.9 * 2.5 / 4 = 0.5625.
float SceneLoad::progress() const {
    if (done_) return 1.f;
    float made = made_;
    if (next_ < steps_.size() && steps_[next_].arrived)
        made += std::max(0.f, steps_[next_].weight) * std::clamp(steps_[next_].arrived(), 0.f, 1.f);
    // Without positive weights there is nothing to divide by, so progress stays 0 until the last
    // step has been taken.
    return total_ > 0.f ? kBuiltProgress * std::min(made, total_) / total_ : (next_ >= steps_.size() ? kBuiltProgress : 0.f);
}

SceneManager::SceneManager(Engine& engine)
    : engine_(&engine), kept_(std::make_unique<Scene>(engine, "kept")) {
    engine.scenes = this;
}

SceneManager::~SceneManager() {
    // The scenes go while `engine_->scenes` is still set, so code run by their destruction can
    // still find the manager.
    loading_.reset();
    current_.reset();
    kept_.reset();
    // A manager made later may have put itself here; its pointer must stay.
    if (engine_->scenes == this) engine_->scenes = nullptr;
}

void SceneManager::register_scene(int build_index, std::string name, Builder builder) {
    // Copied first, because `name` is moved away in the call that also builds the lambda.
    std::string what = name;
    register_scene_steps(build_index, std::move(name), [what, builder] {
        return std::vector<LoadStep>{{what, 1.f, builder}};
    });
}

void SceneManager::register_scene_steps(int build_index, std::string name, Steps steps) {
    builders_[build_index] = Entry{std::move(name), std::move(steps)};
}

void SceneManager::load(int build_index) {
    if (!builders_.count(build_index))
        throw std::out_of_range("no scene has build index " + std::to_string(build_index));
    // During a frame only the index is noted, and a later request in the same frame replaces it.
    if (in_frame_)
        pending_ = build_index;
    else
        load_now(build_index);
}

std::shared_ptr<SceneLoad> SceneManager::load_async(int build_index) {
    if (!builders_.count(build_index))
        throw std::out_of_range("no scene has build index " + std::to_string(build_index));
    const Entry& e = builders_.at(build_index);
    auto load = std::make_shared<SceneLoad>();
    load->index_ = build_index;
    load->steps_ = e.steps();
    // Negative weights count as 0 here and wherever progress is added up, so the finished weights
    // can reach the total.
    for (const LoadStep& s : load->steps_) load->total_ += std::max(0.f, s.weight);
    load->scene_ = std::make_unique<Scene>(*engine_, e.name);
    load->scene_->begin_build();
    // A caller still holding a replaced load sees it stay unfinished, since only the load in
    // `loading_` is stepped.
    loading_ = load;
    return load;
}

void SceneManager::run_step(const LoadStep& step, Scene& scene) {
    auto start = std::chrono::steady_clock::now();
    if (step.run) step.run(scene);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char line[160];
    std::snprintf(line, sizeof line, "loading %s: %s in %.1f ms", scene.name().c_str(), step.what.c_str(), ms);
    log_line(line);
}

void SceneManager::load_now(int build_index) {
    const Entry& e = builders_.at(build_index);
    // A background load of another scene gives way; the old scene's components are destroyed
    // before the new one is built.
    loading_.reset();
    // Kept objects must leave before the reset, or they would be destroyed with the old scene.
    // `current()` is null while the steps below run.
    if (current_) current_->move_kept_objects(*kept_);
    current_.reset();
    auto scene = std::make_unique<Scene>(*engine_, e.name);
    scene->begin_build();
    for (const LoadStep& step : e.steps()) run_step(step, *scene);
    activate(std::move(scene), build_index);
}

void SceneManager::activate(std::unique_ptr<Scene> scene, int build_index) {
    // Matters for a background load, whose old scene is still on show; after `load_now` there is
    // none left.
    if (current_) current_->move_kept_objects(*kept_);
    current_.reset();
    ++load_count_;
    current_ = std::move(scene);
    current_index_ = build_index;
    // Taking over creates and enables every component of the build: part of the load's work.
    auto start = std::chrono::steady_clock::now();
    // Runs after `current_` and its index are set, so components created here already see the new
    // scene as current.
    current_->finish_build();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char line[160];
    std::snprintf(line, sizeof line, "loading %s: taking over in %.1f ms", current_->name().c_str(), ms);
    log_line(line);
}

void SceneManager::step_background_load() {
    // This copy keeps the load alive even if the step it runs replaces or clears `loading_`.
    std::shared_ptr<SceneLoad> load = loading_;
    if (!load) return;
    if (load->next_ < load->steps_.size()) {
        if (const LoadStep& waiting = load->steps_[load->next_]; waiting.arrived && waiting.arrived() < 1.f) return;
        // Advanced before the run, so a step that throws is not run a second time.
        const LoadStep& step = load->steps_[load->next_++];
        run_step(step, *load->scene_);
        load->made_ += std::max(0.f, step.weight);
        return;  // one step a frame: the scene on show keeps its pace
    }
    if (!load->allowSceneActivation) return;
    // Cleared before `activate`, so a background load started by a component created there is not
    // wiped out.
    loading_.reset();
    load->done_ = true;
    activate(std::move(load->scene_), load->index_);
}

void SceneManager::frame(float real_dt) {
    engine_->audio().advance(real_dt);
    if (current_) {
        in_frame_ = true;
        try {
            kept_->frame(real_dt);
            current_->frame(real_dt);
        } catch (...) {
            // Left set, the flag would make later loads outside a frame wait as pending.
            in_frame_ = false;
            throw;
        }
        in_frame_ = false;
    }
    if (pending_ >= 0) {
        int index = pending_;
        // Cleared before loading, so a load that throws is not tried again next frame.
        pending_ = -1;
        load_now(index);
        return;
    }
    step_background_load();
}

}  // namespace engine
