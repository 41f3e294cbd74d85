#include "platform/scene_manager.h"

#include <stdexcept>

#include "platform/engine.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(&engine) { engine.scenes = this; }

SceneManager::~SceneManager() {
    current_.reset();
    if (engine_->scenes == this) engine_->scenes = nullptr;
}

void SceneManager::register_scene(int build_index, std::string name, Builder builder) {
    builders_[build_index] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::load(int build_index) {
    if (!builders_.count(build_index))
        throw std::out_of_range("no scene has build index " + std::to_string(build_index));
    if (in_frame_)
        pending_ = build_index;
    else
        load_now(build_index);
}

void SceneManager::load_now(int build_index) {
    const Entry& e = builders_.at(build_index);
    current_.reset();  // the old scene's components are destroyed before the new one is built
    current_ = std::make_unique<Scene>(*engine_, e.name);
    current_index_ = build_index;
    current_->begin_build();
    e.builder(*current_);
    current_->finish_build();
}

void SceneManager::frame(float real_dt) {
    engine_->audio().advance(real_dt);
    if (current_) {
        in_frame_ = true;
        try {
            current_->frame(real_dt);
        } catch (...) {
            in_frame_ = false;
            throw;
        }
        in_frame_ = false;
    }
    if (pending_ >= 0) {
        int index = pending_;
        pending_ = -1;
        load_now(index);
    }
}

void LoadSceneAtStart::on_start() {
    if (engine().scenes) engine().scenes->load(scene);
}

}  // namespace engine
