#include "services/social_manager.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/services/social.h"

namespace farm {

engine::Ref<Social_manager> Social_manager::_instance;

void Social_manager::on_create() {
    // A first scene loaded a second time brings a second copy: the service is already started.
    if (_instance && _instance.get() != this) {
        scene().destroy(object());
        return;
    }
    _instance = this;
    engine::SocialService* social = engine().social;
    if (!social) {
        engine::log_line("social: no service in this run");
    } else if (social->is_initialised()) {
        social->activate_app();
    } else {
        engine::Ref<Social_manager> self(this);
        social->initialise([self] { if (self) self->InitCallback(); },
                           [self](bool shown) { if (self) self->OnHideGame(shown); });
    }
    scene().keep_across_loads(object());
}

void Social_manager::InitCallback() {
    engine::SocialService* social = engine().social;
    if (social && social->is_initialised())
        social->activate_app();
    else
        engine::log_line("social: initialising the social-network service failed; the game runs on without it");
}

engine::Clock& Social_manager::GameClock() const {
    if (engine().scenes && engine().scenes->current()) return engine().scenes->current()->clock();
    return scene().clock();
}

long Social_manager::LoadCount() const {
    return engine().scenes ? engine().scenes->load_count() : 0;
}

void Social_manager::OnHideGame(bool isGameShown) {
    engine::Clock& clock = GameClock();
    if (!isGameShown) {
        // Covered twice in a row, the game keeps the scale it had before the first cover.
        if (hidden_ && hidden_in_load_ == LoadCount()) return;
        hidden_ = true;
        hidden_in_load_ = LoadCount();
        scale_before_hide_ = clock.time_scale;
        clock.time_scale = 0.f;
        return;
    }
    if (!hidden_) return;
    hidden_ = false;
    // Shown again, the game goes on as it was: a paused day stays paused. A scene loaded in the
    // meantime has a clock of its own that the cover never touched.
    if (hidden_in_load_ == LoadCount()) clock.time_scale = scale_before_hide_;
}

bool Social_manager::CanShare() const {
    return engine().social && !storePageLink.empty();
}

void Social_manager::SocialShare() {
    engine::SocialService* social = engine().social;
    if (!social) {
        engine::log_line("social: no service in this run; nothing shared");
        return;
    }
    if (storePageLink.empty()) {
        engine::log_line("social: the game has no store page address; nothing shared");
        return;
    }
    engine::Ref<Social_manager> self(this);
    social->share_link(storePageLink, kShareTitle, "", "", [self](bool shared) {
        if (!self) return;
        ++self->sharesAnswered;
        self->lastShareSucceeded = shared;
    });
}

}  // namespace farm
