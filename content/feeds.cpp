// The feed booster's piles, one template per kind. A pile draws its kind from a few metres
// around (about the distance one scare run covers, so a pile dropped near a straying group
// catches it), lets them eat within a metre or so of the sack, and lasts long enough to hold
// them while the player herds the others.
#include "content/feeds.h"
#include "content/farm_rooms.h"

#include <array>

#include "content/art/farm_dressing.h"
#include "herd/feed_buster.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_world.h"

namespace content {

namespace {

constexpr float kFeedLifetime = 15.f;   ///< seconds from the drop
constexpr float kFeedReach = 3.5f;      ///< radius of the volume that draws animals, metres
constexpr float kEatPointRadius = 1.3f; ///< animals eat within this distance of the sack

engine::Template make_feed(AnimalKind kind) {
    engine::Template t;
    t.name = std::string(kind_name(kind)) + "Feed";
    t.build = [kind](engine::SceneObject& root) {
        // Rays never meet a pile: a tap beside it still scares.
        root.set_layer(engine::kIgnoreRaycastLayer);
        root.tag = "Feed";
        auto& volume = root.add<engine::SphereCollider>();
        volume.is_trigger = true;
        volume.radius = kFeedReach;
        root.add<engine::PhysicsBody>();
        auto& feed = root.add<Feed_buster>();
        feed.LifeTime = kFeedLifetime;
        feed.sphereRadius = kEatPointRadius;
        feed.feedtype = Feed_buster::feed_for(kind);
        if (!root.scene().engine().headless) art::dress_feed(root);
    };
    return t;
}

}  // namespace

const engine::Template& feed_template(AnimalKind kind) {
    static const std::array<engine::Template, kKindCount> templates = [] {
        std::array<engine::Template, kKindCount> out;
        for (AnimalKind k : kAllKinds) out[kind_index(k)] = make_feed(k);
        return out;
    }();
    return templates[kind_index(kind)];
}

}  // namespace content
