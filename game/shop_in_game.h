// The tappable part of a shop sign: a tap in the manager mode buys the paddock or an animal.
#pragma once

#include "core/kinds.h"
#include "platform/scene.h"

namespace farm {

class Game_controller;

class ShopInGame : public engine::Component {
public:
    using Type = AnimalKind;
    engine::Ref<Game_controller> gameController;
    bool isPaddock = false;
    Type type = Type::Goose;

    void BuyAnimal();
};

}  // namespace farm
