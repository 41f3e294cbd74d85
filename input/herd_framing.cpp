#include "input/herd_framing.h"

#include <algorithm>
#include <cmath>

#include "herd/animal_paddock.h"
#include "herd/player.h"
#include "input/camera_move.h"
#include "platform/engine.h"
#include "platform/motion.h"
#include "save/farm_core.h"

namespace farm {

namespace {

using engine::Quat;
using engine::Vec3;

float tan_half(float degrees) { return std::tan(glm::radians(degrees) * 0.5f); }

/// An animal is kept in the picture from its feet to a little over its back, where its mark
/// floats.
constexpr float kAnimalHeadroom = 1.2f;
/// With reduced motion, the share of the camera's height (or of its lens) its shot may drift
/// from the one it holds before it cuts.
constexpr float kCutShare = 0.15f;

}  // namespace

void HerdFraming::listen() {
    if (!core) return;
    heard_.push_back(core->events.subscribe<DayRunEnded>([this](const DayRunEnded&) { ReturnToTheNight(); }));
    heard_.push_back(core->events.subscribe<ScareTapped>([this](const ScareTapped&) {
        // A scare is the player playing the herd again: the camera looks after it once more.
        if (paused_) paused_ = false;
    }));
}

float HerdFraming::aspect() const {
    const engine::Engine& e = engine();
    return e.screen_height > 0 ? float(e.screen_width) / float(e.screen_height) : 1.f;
}

HerdFraming::Pose HerdFraming::pose_of(const engine::FramedShot& shot, Vec3 from, Quat rotation) {
    return {from + rotation * shot.offset, shot.tilt, shot.tan_half_fov};
}

HerdFraming::Pose HerdFraming::current() const {
    engine::FramedShot shot = lens ? lens->framed_shot() : engine::FramedShot{};
    return pose_of(shot, transform().position(), transform().rotation());
}

void HerdFraming::DayViewReached() {
    if (!lens) return;
    // The flight has just set the rig on the day view: the camera starts from the very shot it
    // lands on, so nothing jumps.
    lens->held.reset();
    Pose now = current();
    lens->held = lens->framed_shot();
    place(now);
    phase_ = Phase::Day;
    paused_ = false;
}

void HerdFraming::Release() {
    phase_ = Phase::Off;
    paused_ = false;
    if (lens) lens->held.reset();
}

void HerdFraming::PlayerMoved() {
    if (phase_ == Phase::Night) night_settled_ = true;
    if (phase_ != Phase::Day) return;
    paused_ = true;
    idle_ = 0.f;
}

void HerdFraming::ReturnToTheNight() {
    if (phase_ == Phase::Off || !lens) return;
    phase_ = Phase::Night;
    paused_ = false;
    night_settled_ = false;
    night_goal_ = night_goal();
}

HerdFraming::Subjects HerdFraming::day_subjects() const {
    Subjects out;
    out.every_paddock_bought = !paddocks.empty();
    for (const Subject& s : paddocks) {
        const AnimalPaddock* p = s.paddock.get();
        if (!p || !p->isActive) {
            out.every_paddock_bought = false;
            continue;
        }
        out.paddocks.insert(out.paddocks.end(), s.keep.begin(), s.keep.end());
        for (const Ref<Player>& animal : p->Out_Side_animals) {
            if (!animal || !animal->object().active_in_hierarchy()) continue;
            Vec3 at = animal->transform().position();
            out.herd.push_back(at);
            out.herd.push_back(at + Vec3(0.f, kAnimalHeadroom, 0.f));
        }
    }
    return out;
}

HerdFraming::Pose HerdFraming::day_goal() const {
    const engine::Framing& framing = lens->framing;
    const engine::FramedView& authored = framing.views.at(day_view);
    const Subjects now = day_subjects();
    const float a = aspect();

    // With every paddock bought, the authored view stands as long as the herd is in it, and it
    // backs away from there as far as the herd strays.
    engine::FramedView from_authored = authored;
    if (now.every_paddock_bought) {
        from_authored.keep_in_sight.insert(from_authored.keep_in_sight.end(), now.herd.begin(), now.herd.end());
        return pose_of(engine::frame_view(framing, from_authored, a), authored.rig_position, authored.rig_rotation);
    }
    from_authored.keep_in_sight = now.paddocks;
    from_authored.keep_in_sight.insert(from_authored.keep_in_sight.end(), now.herd.begin(), now.herd.end());
    from_authored.margins = day_margins;
    Pose far = pose_of(engine::frame_view(framing, from_authored, a), authored.rig_position, authored.rig_rotation);
    if (from_authored.keep_in_sight.empty()) return far;

    // Otherwise from as near as the narrowest lens would bring the authored view, backing away
    // (and shifting) just as far as the subjects need.
    engine::FramedView near_view = from_authored;
    near_view.rig_position = nearest_along_sight(authored.rig_position, authored.rig_rotation);
    Pose near = pose_of(engine::frame_view(framing, near_view, a), near_view.rig_position, authored.rig_rotation);
    // Subjects that need more than the authored standpoint shows are framed from there.
    const Vec3 ahead = authored.rig_rotation * engine::kForward;
    return glm::dot(near.position - far.position, ahead) < 0.f ? far : near;
}

Vec3 HerdFraming::nearest_along_sight(Vec3 from, Quat rotation) const {
    // The narrowest lens shows the ground it looks at this share as wide as the resting one; a
    // camera that moves along its line of sight by the rest of the way to that ground shows the
    // same.
    const Vec3 ahead = rotation * engine::kForward;
    const float focus = ahead.y < -1e-3f ? from.y / -ahead.y : 0.f;
    const float nearest = tan_half(narrowest_field_of_view) / tan_half(lens->framing.resting_field_of_view);
    return from + ahead * focus * (1.f - std::clamp(nearest, 0.f, 1.f));
}

HerdFraming::Pose HerdFraming::night_goal() const {
    // Along the line of sight the day left the camera on, as the rig is turned now: from as near
    // as the narrowest lens would bring it, backing away or shifting just as far as every sign
    // needs. A day that ended far out (a wide herd) does not leave the signs small and crowded.
    Pose now = current();
    engine::FramedView view;
    view.rig_rotation = transform().rotation();
    view.keep_in_sight = night_keep;
    view.margins = night_margins;
    view.rig_position = nearest_along_sight(now.position, view.rig_rotation);
    return pose_of(engine::frame_view(lens->framing, view, aspect()), view.rig_position, view.rig_rotation);
}

void HerdFraming::place(const Pose& p) {
    Vec3 rig = p.position;
    if (const CameraMove* m = move.get()) {
        rig.x = std::clamp(rig.x, m->minX, m->maxX);
        rig.z = std::clamp(rig.z, m->minZ, m->maxZ);
    }
    transform().set_position(rig);
    engine::FramedShot shot;
    shot.offset = glm::inverse(transform().rotation()) * (p.position - rig);
    shot.tilt = p.tilt;
    shot.tan_half_fov = p.tan_half_fov;
    lens->held = shot;
}

void HerdFraming::WatchForIdle() {
    const engine::InputState& in = engine().input;
    bool touched = in.touch_count() > 0 || in.mouse_button(engine::MouseButton::Primary) ||
                   in.mouse_button(engine::MouseButton::Secondary) || in.axis("Mouse ScrollWheel") != 0.f;
    // Real time: the pause screen stops the game's clock, not the player's hands.
    idle_ = touched ? 0.f : idle_ + clock().unscaled_delta;
    if (idle_ >= idle_before_following) paused_ = false;
}

void HerdFraming::on_late_update() {
    if (phase_ == Phase::Off || !lens || !lens->held) return;
    if (paused_) {
        WatchForIdle();
        return;
    }
    // A feed booster being set down drags over the ground: the ground must stay under the finger.
    if (!CameraMove::CanMoveCamera) return;
    if (phase_ == Phase::Night && night_settled_) return;
    const Pose goal = phase_ == Phase::Day ? day_goal() : night_goal_;
    const float dt = clock().delta;
    if (dt <= 0.f) return;
    if (engine::reduced_motion()) {
        CutTo(goal);
        return;
    }
    // The same share of the way in the same time at any frame rate.
    const float k = smoothing > 0.f ? 1.f - std::exp(-dt / smoothing) : 1.f;
    Pose now = current();
    now.position = glm::mix(now.position, goal.position, k);
    now.tilt = glm::slerp(now.tilt, goal.tilt, k);
    now.tan_half_fov = glm::mix(now.tan_half_fov, goal.tan_half_fov, k);
    place(now);
    // A pinch's zoom eases back to the resting lens the shots are framed for.
    float& fov = lens->lens.field_of_view;
    fov = glm::mix(fov, lens->framing.resting_field_of_view, k);
}

void HerdFraming::CutTo(const Pose& goal) {
    // A camera that never glides: it stays put while its subjects stay well in the picture, and
    // cuts to the new shot once they have wandered a fair share of the view away from it.
    const Pose now = current();
    const float reach = std::max(now.position.y, 1.f) * kCutShare;
    const bool drifted = glm::length(goal.position - now.position) > reach ||
                         std::abs(goal.tan_half_fov - now.tan_half_fov) > kCutShare * now.tan_half_fov ||
                         phase_ == Phase::Night;
    if (drifted) place(goal);
    lens->lens.field_of_view = lens->framing.resting_field_of_view;
}

}  // namespace farm
