#include "input/input_detect.h"

#include <limits>

#include "audio/sound_controller.h"
#include "herd/player.h"
#include "input/camera_move.h"
#include "input/ignore_raycast_ui.h"
#include "input/screen_tap_target.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/sprite.h"
#include "platform/ui/ui.h"

namespace farm {

namespace {
constexpr float kTapSlopPixels = 10.f;
constexpr float kUnlimited = std::numeric_limits<float>::infinity();
}  // namespace

void InputDetect::listen() {
    if (!core) return;
    day_ended_ = core->events.subscribe<ModeChanged>([this](const ModeChanged& e) {
        if (e.mode == FarmMode::Finish) InGame = false;
    });
}

void InputDetect::on_update() {
    // Where a press came down is judged as it comes down, even while a page keeps the field
    // still: the button lifted off may close its page or panel before a touch's tap is seen, and
    // what stood behind it must not take the tap.
    const engine::InputState& now = engine().input;
    if (isMobileInput ? now.touch_count() >= 1 && now.touch(0).phase == engine::TouchPhase::Began
                      : now.mouse_button_down(engine::MouseButton::Primary))
        pressBeganOnUi = IsMouseOverUiWithIgnores();
    if (ignores_input()) return;
    if (isMobileInput)
        HandleTouch();
    else
        HandleMouse();
    // Closing step: a lifted single finger ends its drag.
    const engine::InputState& in = engine().input;
    if (in.touch_count() == 1 && in.touch(0).phase == engine::TouchPhase::Ended) IsMoving = false;
}

void InputDetect::HandleTouch() {
    const engine::InputState& in = engine().input;
    if (in.touch_count() != 1) return;
    const engine::Touch& t = in.touch(0);
    engine::Vec3 here{t.position.x, t.position.y, 0.f};
    if (t.phase == engine::TouchPhase::Began) startClickPosition = here;
    // From a start at (100, 100), a finger at (108, 106) is exactly 10 pixels away and still a
    // tap, while (109, 106) makes it a drag. Moving back afterwards does not turn it into a tap
    // again.
    if (t.phase == engine::TouchPhase::Moved && glm::distance(here, startClickPosition) > kTapSlopPixels)
        IsMoving = true;
    if (t.phase == engine::TouchPhase::Ended && !IsMoving) {
        // A feed button tapped rather than dragged from: the feed is taken back, so the placement
        // does not hang on with the camera held.
        if (FeedBusterIsActive && inventory)
            inventory->CancelPlacement();
        else
            TapStep(t.position);
    } else if (t.phase == engine::TouchPhase::Moved && FeedBusterIsActive) {
        // This needs no slop: the feed follows even the smallest motion, though a release within
        // the slop still counts as a tap and cancels the placement.
        CameraMove::CanMoveCamera = false;
        FeedDrag();
    } else if (t.phase == engine::TouchPhase::Ended && FeedBusterIsActive) {
        FeedBusterIsActive = false;
        CameraMove::CanMoveCamera = true;
        FeedRelease();
    }
}

void InputDetect::HandleMouse() {
    const engine::InputState& in = engine().input;
    using engine::MouseButton;
    // A mouse tap counts on the press, without the slop test a touch gets. Dragging the feed
    // begins in a later frame, while the button is still held.
    if (in.mouse_button_down(MouseButton::Primary)) {
        TapStep(in.mouse_position());
    } else if (in.mouse_button(MouseButton::Primary) && FeedBusterIsActive) {
        engine::log_line("ACTIVE");
        FeedDrag();
    } else if (in.mouse_button_up(MouseButton::Primary) && FeedBusterIsActive) {
        FeedBusterIsActive = false;
        engine::log_line("UP");
        FeedRelease();
    }
}

void InputDetect::TapStep(engine::Vec2 p) {
    if (!camera) return;
    engine::Physics& physics = engine::Physics::of(scene());
    // A press the interface takes stays there, at night as by day: a sign behind an open panel
    // is not bought through it. What takes no pointer (a hint's finger, a note) shields nothing.
    if (pressBeganOnUi || IsMouseOverUiWithIgnores()) return;
    engine::Ray ray = camera->screen_point_to_ray(p);
    if (!InGame) {
        // A target is taken anywhere over what the player sees of it; what has no such box
        // still takes a press that the ray meets.
        engine::SceneObject* tapped = nullptr;
        if (ScreenTapTarget* target = pick_screen_target(scene(), *camera, p))
            tapped = &target->object();
        else if (auto hit = physics.ray_cast(ray.origin, ray.direction, kUnlimited))
            tapped = &hit->collider->object();
        if (tapped && taps.TappedInManagerMode) taps.TappedInManagerMode(*tapped);
        return;
    }
    auto hit = physics.ray_cast(ray.origin, ray.direction, kUnlimited, layerToRay);
    if (!hit) return;
    if (hit->collider->object().tag == "Gate") return;
    if (busteTutorIsActive()) return;
    Scare(hit->point);
}

void InputDetect::Scare(engine::Vec3 hit) {
    transform().set_position({hit.x, 0.f, hit.z});
    if (shadowSprite) {
        engine::SceneObject& marker = shadowSprite->object();
        if (auto* sprite = marker.get<engine::SpriteRenderer>()) sprite->color = {1.f, 1.f, 1.f, 0.f};
        // Hiding and showing the marker restarts its fade.
        marker.set_active(false);
        marker.set_active(true);
    }
    DisplayShadowClick();
    CheckAnimals(transform().position());
    if (core) core->events.publish(ScareTapped{});
}

void InputDetect::CheckAnimals(engine::Vec3 position) {
    // The count and the sound go with every scare, even when no animal is in range.
    ++scares;
    if (_soundController) _soundController->Fearing();
    auto found = engine::Physics::of(scene()).overlap_sphere(position, sphere_radius, layer);
    for (engine::Collider* c : found) {
        Player* animal = c->object().get<Player>();
        if (!animal) continue;
        animal->FearAnimal(transform());
        animal->PlaySound();
    }
}

void InputDetect::DisplayShadowClick() {
    if (shadowSprite) shadowSprite->set_trigger("Shadow");
}

bool InputDetect::IsMouseOverUiWithIgnores() {
    auto hits = engine::ui::hit_test(scene(), engine().input.pointer_position());
    // The index stays put after an erase, because the next hit has slid into its place. Marked
    // elements are only dropped from the list, so a hint lying over a button still leaves the
    // button to block the tap.
    for (std::size_t i = 0; i < hits.size();) {
        if (hits[i]->object().get<IgnoreRaycastUI>())
            hits.erase(hits.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return !hits.empty();
}

// Gives the ground point under a screen point, with height forced to 0 whatever was hit, or
// nothing when there is no camera or the ray misses.
std::optional<engine::Vec3> InputDetect::RayToField(engine::Vec2 p) {
    if (!camera) return std::nullopt;
    engine::Ray ray = camera->screen_point_to_ray(p);
    auto hit = engine::Physics::of(scene()).ray_cast(ray.origin, ray.direction, kUnlimited, layerToRay);
    if (!hit) return std::nullopt;
    return engine::Vec3{hit->point.x, 0.f, hit->point.z};
}

void InputDetect::FeedDrag() {
    if (IsMouseOverUiWithIgnores()) {
        // The flag limits the visibility calls to the moments when the pointer crosses onto the
        // interface or back.
        if (!feedIsHiding) {
            if (inventory) inventory->SetFeedVisible(false);
            feedIsHiding = true;
        }
        return;
    }
    if (!isMobileInput) engine::log_line("ASD");
    auto at = RayToField(engine().input.pointer_position());
    // On a miss the feed stays where it was, and stays hidden if it was hidden.
    if (!at) return;
    if (inventory) inventory->MovePrefab(*at);
    // Shown only after the move, so it reappears under the pointer and not where it vanished.
    if (feedIsHiding) {
        if (inventory) inventory->SetFeedVisible(true);
        feedIsHiding = false;
    }
}

void InputDetect::FeedRelease() {
    if (auto at = RayToField(engine().input.pointer_position()); at && inventory) inventory->MovePrefab_test(*at);
    if (IsMouseOverUiWithIgnores()) {
        if (inventory) inventory->DestroyPrefab();
        return;
    }
    if (inventory) inventory->AddingFeedBusterToList();
    if (taps.FeedPlaced) taps.FeedPlaced();
}

}  // namespace farm
