#include "ui/action_feedback.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_controller.h"
#include "herd/animal_paddock.h"
#include "herd/player.h"
#include "platform/motion.h"
#include "platform/screen_size_floor.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/ui.h"
#include "save/farm_core.h"

namespace farm {

namespace {

constexpr float kPi = 3.14159265f;
/// The note grows in over this long.
constexpr float kNoteIn = 0.15f;
/// And fades out over this long at the end.
constexpr float kNoteOut = 0.3f;

}  // namespace

void ActionFeedback::listen() {
    if (!core) return;
    FarmEvents& events = core->events;
    heard_.push_back(events.subscribe<KindBought>([this](const KindBought& e) { Bought(e.kind, true); }));
    heard_.push_back(events.subscribe<AnimalBought>([this](const AnimalBought& e) { Bought(e.kind, false); }));
    heard_.push_back(events.subscribe<BoosterBought>([this](const BoosterBought&) { BoughtBooster(); }));
    // A full booster stock is refused with a sound only.
    heard_.push_back(events.subscribe<PurchaseRefused>([this](const PurchaseRefused& e) {
        if (e.no_gold) Refused(e.kind);
    }));
}

void ActionFeedback::Bought(AnimalKind kind, bool paddock) {
    if (coins) coins->play();
    if (sounds) sounds->CoinsThrown();
    if (engine::SceneObject* sign = signs[kind_index(kind)].get()) start(&sign->transform(), Motion::Kind::Bounce);
    if (paddock) {
        for (const Ref<engine::Transform>& part : paddock_parts[kind_index(kind)])
            start(part.get(), Motion::Kind::Pop);
    } else if (paddock_of) {
        // The animal just bought is the last one in its paddock; it grows in where it appears.
        if (AnimalPaddock* p = paddock_of(kind); p && !p->In_Side_animals.empty())
            if (Player* animal = p->In_Side_animals.back().get())
                for (engine::Transform* child : animal->transform().children())
                    if (child->object().name == "Model") start(child, Motion::Kind::Pop);
    }
    if (sounds) sounds->PoppedIn();
}

void ActionFeedback::BoughtBooster() {
    if (coins) coins->play();
    if (sounds) sounds->CoinsThrown();
}

void ActionFeedback::Refused(std::optional<AnimalKind> kind) {
    show_note();
    shake_counter(false);
    if (kind)
        if (engine::SceneObject* sign = signs[kind_index(*kind)].get()) start(&sign->transform(), Motion::Kind::Shake);
    if (sounds) sounds->Shaken();
}

void ActionFeedback::Granted() {
    if (coins) coins->play();
    shake_counter(true);
    if (sounds) sounds->CoinsThrown();
}

void ActionFeedback::start(engine::Transform* target, Motion::Kind kind) {
    // With reduced motion nothing bounces, pops or shakes: the coins' fade and the sounds tell it.
    if (!target || engine::reduced_motion()) return;
    // A motion already running on the target starts again from the same rest.
    for (Motion& m : motions_)
        if (m.target.get() == target && m.kind == kind) {
            m.age = 0.f;
            return;
        }
    Motion m;
    m.target = target;
    m.kind = kind;
    m.rest_scale = target->local_scale;
    m.rest_rotation = target->local_rotation;
    motions_.push_back(m);
}

// `u` goes from 0 to 1 over the motion. `fade` reaches 0 at the end, which brings the pop and the
// shake back to rest.
void ActionFeedback::run(Motion& m, float u) {
    engine::Transform& t = *m.target;
    const float fade = 1.f - u;
    switch (m.kind) {
        case Motion::Kind::Pop: {
            // From a fifth of its size, past its size and back.
            float grow = 1.f - fade * fade * fade;
            // At u = 0 the factor is 0.2; at 0.5 it is 0.2 + 0.7 + 0.125 = 1.025, already past
            // full size; at 1 it is 1.
            t.local_scale = m.rest_scale * (0.2f + 0.8f * grow + 0.25f * std::sin(kPi * u) * fade);
            break;
        }
        case Motion::Kind::Bounce: {
            float s = 1.f + 0.22f * std::sin(kPi * u) * (1.f - 0.5f * u);
            if (auto* floor = t.object().get<engine::ScreenSizeFloor>())
                floor->effect_scale = u >= 1.f ? 1.f : s;
            else
                t.local_scale = m.rest_scale * (u >= 1.f ? 1.f : s);
            break;
        }
        case Motion::Kind::Shake:
            // Three full swings to and fro, each smaller than the last.
            t.local_rotation = m.rest_rotation * engine::yaw_rotation(9.f * std::sin(u * 6.f * kPi) * fade);
            break;
    }
}

void ActionFeedback::show_note() {
    if (!note) return;
    note->set_active(true);
    note_age_ = 0.f;
}

void ActionFeedback::shake_counter(bool swell) {
    if (!counter || engine::reduced_motion()) return;
    counter_age_ = 0.f;
    counter_swells_ = swell;
}

void ActionFeedback::on_update() {
    // Real time: the effects finish at their pace whatever the game clock does.
    const float dt = clock().unscaled_delta;
    for (Motion& m : motions_) {
        if (!m.target) continue;
        m.age += dt;
        run(m, std::min(m.age / kEffect, 1.f));
    }
    std::erase_if(motions_, [](const Motion& m) { return !m.target || m.age >= kEffect; });

    if (counter && counter_age_ >= 0.f) {
        counter_age_ += dt;
        float u = std::min(counter_age_ / kEffect, 1.f);
        if (counter_swells_) {
            counter->scale = 1.f + 0.18f * std::sin(kPi * u);
        } else {
            counter->nudge = {18.f * std::sin(u * 6.f * kPi) * (1.f - u), 0.f};
        }
        if (u >= 1.f) {
            counter->scale = 1.f;
            counter->nudge = engine::Vec2(0.f);
            counter_age_ = -1.f;
        }
    }

    if (note && note_age_ >= 0.f) {
        note_age_ += dt;
        auto* rect = note->get<engine::ui::UiRect>();
        // The note grows in, or with reduced motion fades in where it stands.
        const bool still = engine::reduced_motion();
        if (rect) rect->scale = note_age_ < kNoteIn && !still ? 0.7f + 0.3f * note_age_ / kNoteIn : 1.f;
        float alpha = std::clamp((kNoteShown - note_age_) / kNoteOut, 0.f, 1.f);
        if (still) alpha = std::min(alpha, std::clamp(note_age_ / kNoteIn, 0.f, 1.f));
        for (engine::ui::Graphic* g : note->get_all_in_children<engine::ui::Graphic>(true)) g->color.w = alpha;
        if (note_age_ >= kNoteShown) {
            note->set_active(false);
            note_age_ = -1.f;
        }
    }
}

}  // namespace farm
