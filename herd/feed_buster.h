// A pile of feed the player drops in the field during a day. For its lifetime it draws the animals
// of one kind that come within its sphere volume and keeps them eating around it, so they stay put
// and are easier to herd; in its last second it lets them all go, and then it removes itself.
//
// While the player still drags it, it is inert: its volume is off until `AciveFeedBuster`.
#pragma once

#include <vector>

#include "herd/player.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace farm {

class Feed_buster : public engine::Component {
  public:
    /// The feed's own order of the kinds (the kind table's feed column).
    enum class FeedType : int {
        Goose = kind_row(AnimalKind::Goose).feed_place,
        Pig = kind_row(AnimalKind::Pig).feed_place,
        Chicken = kind_row(AnimalKind::Chicken).feed_place,
        Goat = kind_row(AnimalKind::Goat).feed_place,
        Sheep = kind_row(AnimalKind::Sheep).feed_place,
        Ostrich = kind_row(AnimalKind::Ostrich).feed_place,
        Cow = kind_row(AnimalKind::Cow).feed_place,
        horse = kind_row(AnimalKind::Horse).feed_place
    };

    float LifeTime = 20.f;  ///< seconds from the drop until the feed removes itself (template)
    float timer = 0.f;      ///< seconds since the drop
    engine::Ref<engine::SphereCollider> collider;
    bool isActive = false;  ///< dropped and counting down
    std::vector<engine::Ref<Player>> eatingAnimals;
    float sphereRadius = 1.f;  ///< radius of the disc the eat points are drawn from (template)
    FeedType feedtype = FeedType::Goose;

    void on_start() override;
    void on_update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    /// Starts the feed: it is on the ground now and draws its animals.
    void AciveFeedBuster();
    /// Lets every drawn animal go (they stop eating where they stand).
    void EatingFinished();
    /// A random eat point on the ground within `sphereRadius` of the feed.
    engine::Vec3 SpawnPos();
    /// Whether the feed draws animals of `type`.
    bool checkFeedType(Player::AnimalType type) const;

    /// The animals' kind this feed type draws.
    static Player::AnimalType kind_of(FeedType type);
    /// The feed type that draws `type`.
    static FeedType feed_for(Player::AnimalType type);
};

}  // namespace farm
