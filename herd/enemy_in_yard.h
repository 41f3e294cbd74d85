// The yard's trigger volume. An animal that strays into the yard is an intruder: one of the first
// two dogs runs to where it came in, and the animal is sent back to the field, unscareable while
// it is in the yard.
#pragma once

#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace farm {

class Dogs_Patroling;

class EnemyInYard : public engine::Component {
  public:
    /// The yard's dogs; at least two. Only the first two are ever sent.
    std::vector<engine::Ref<Dogs_Patroling>> dogs;

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
};

}  // namespace farm
