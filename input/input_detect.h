// Field input: turns the player's taps and drags in the 3D scene into game actions. In the
// manager mode a tap on a shop sign buys (anywhere over the sign as the player sees it, see
// `ScreenTapTarget`); in the day a tap on the ground scares every animal
// within `sphere_radius` of the tapped point; while a feed booster is being placed, the drag
// moves it and the release drops it (or cancels it over the interface). In either mode a tap
// that the interface takes, where it began or where it ends, stays on the interface.
//
// The component sits on the tap marker, which each scare moves to the scared point.
#pragma once

#include "core/feed_placement.h"
#include "core/field_taps.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/physics/collision_world.h"
#include "platform/scene.h"
#include "save/farm_core.h"

namespace farm {

class SoundController;

class InputDetect : public engine::Component {
public:
    float sphere_radius = 3.f;
    engine::Ref<engine::Camera> camera;
    /// Layers searched for animals in the scare sphere.
    engine::LayerMask layer = ~0u;
    engine::Ref<SoundController> _soundController;
    /// What a tap hands up to the shop signs and the booster walkthrough; filled in by the scene's builder.
    FieldTaps taps;
    bool InGame = false;
    static inline bool FeedBusterIsActive = false;
    bool feedIsHiding = true;
    engine::Ref<FeedPlacement> inventory;
    /// Layers the tap and feed rays may hit (ground, gates).
    engine::LayerMask layerToRay = ~0u;
    engine::Ref<engine::Animator> shadowSprite;
    bool isMobileInput = false;
    bool IsMoving = false;
    engine::Vec3 startClickPosition{0.f};
    bool TutorialIsActive = false;
    /// The farm whose first days' script may hold the field back; set by the scene's author.
    FarmCore* core = nullptr;
    /// Follows the farm on `core`: taps are handled as the manager mode's once the day has ended
    /// (the day-start flight turns day mode on). Called once by the scene's author.
    void listen();
    /// The field takes no input: a page or the pause screen freezes it, or a day's panel of the
    /// first days' script holds it.
    bool ignores_input() const {
        return TutorialIsActive || (core && core->first_days().holds(FirstDays::Hold::Field));
    }
    /// The booster walkthrough holds scaring back: day-mode taps scare nothing (feeds are still
    /// placed). The first days' script says at which of its pages.
    bool busteTutorIsActive() const { return core && core->first_days().holds(FirstDays::Hold::Scaring); }
    /// The interface lay under the pointer when the current press or touch began. A tap it
    /// took, there or where it ends, never reaches the field.
    bool pressBeganOnUi = false;

    void on_update() override;

    bool IsMouseOverUiWithIgnores();
    void CheckAnimals(engine::Vec3 position);
    void DisplayShadowClick();

    /// How many scares this component has made (for tests and the snapshot).
    int scares = 0;

private:
    void HandleTouch();
    void HandleMouse();
    void TapStep(engine::Vec2 p);
    void Scare(engine::Vec3 hit);
    void FeedDrag();
    void FeedRelease();
    std::optional<engine::Vec3> RayToField(engine::Vec2 p);

private:
    Subscription day_ended_;
};

}  // namespace farm
