// Field input: turns taps and drags in the 3D scene into purchases (manager mode), scares (day
// mode) and the placement of a feed booster.
#pragma once

#include "platform/animator.h"
#include "platform/scene.h"

class SoundController;
class Game_controller;
class Inventory_container;

class InputDetect : public engine::Component {
public:
    float sphere_radius = 3.f;
    unsigned layer = ~0u;
    engine::Ref<SoundController> _soundController;
    engine::Ref<Game_controller> _gameController;
    bool InGame = false;
    static inline bool FeedBusterIsActive = false;
    bool feedIsHiding = true;
    engine::Ref<Inventory_container> inventory;
    unsigned layerToRay = ~0u;
    engine::Ref<engine::Animator> shadowSprite;
    bool isMobileInput = false;
    bool IsMoving = false;
    engine::Vec3 startClickPosition{0.f};
    bool TutorialIsActive = false;
    bool busteTutorIsActive = false;
};
