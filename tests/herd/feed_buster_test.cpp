// The feed pile in the field: it draws only its own kind, and only animals out in the field; an
// animal that leaves its volume stops eating; the last second lets every animal go; then it goes.
#include <gtest/gtest.h>

#include "herd/feed_buster.h"
#include "herd_scene.h"
#include "platform/physics/collider.h"

using namespace farm;

namespace herd_testing {
namespace {

class FeedTest : public HerdScene {
  protected:
    /// A feed of `kind` dropped at `at`, drawing within `reach` metres for `life` seconds.
    Feed_buster& drop(AnimalKind kind, Vec3 at, float life = 6.f, float reach = 3.f) {
        scene.begin_build();
        auto& o = scene.create("Feed");
        o.transform().local_position = at;
        auto& volume = o.add<engine::SphereCollider>();
        volume.is_trigger = true;
        volume.radius = reach;
        o.add<engine::PhysicsBody>();
        auto& feed = o.add<Feed_buster>();
        feed.LifeTime = life;
        feed.sphereRadius = 1.f;
        feed.feedtype = Feed_buster::feed_for(kind);
        scene.finish_build();
        frames(1);  // its first run switches the volume off until it is dropped
        EXPECT_FALSE(volume.enabled());
        feed.AciveFeedBuster();
        return feed;
    }
};

TEST(FeedKinds, EachFeedDrawsTheKindOfItsName) {
    struct Case {
        Feed_buster::FeedType feed;
        AnimalKind kind;
    } cases[] = {{Feed_buster::FeedType::Goose, AnimalKind::Goose},   {Feed_buster::FeedType::Pig, AnimalKind::Pig},
                 {Feed_buster::FeedType::Chicken, AnimalKind::Chicken}, {Feed_buster::FeedType::Goat, AnimalKind::Goat},
                 {Feed_buster::FeedType::Sheep, AnimalKind::Sheep},   {Feed_buster::FeedType::Ostrich, AnimalKind::Ostrich},
                 {Feed_buster::FeedType::Cow, AnimalKind::Cow},       {Feed_buster::FeedType::horse, AnimalKind::Horse}};
    for (const Case& c : cases) {
        Feed_buster feed;
        feed.feedtype = c.feed;
        for (AnimalKind k : kAllKinds) EXPECT_EQ(feed.checkFeedType(k), k == c.kind) << kind_name(k);
        EXPECT_EQ(Feed_buster::feed_for(c.kind), c.feed);
    }
}

TEST_F(FeedTest, DrawsOnlyItsKindOutInTheFieldAndLetsThemGoAtTheEnd) {
    Player& chicken = place(AnimalKind::Chicken, {0.f, 0.f, -4.f});
    Player& goose = place(AnimalKind::Goose, {1.f, 0.f, -4.f});
    Player& home = buy_chicken();  // inside its paddock: not drawn
    frames(5);
    Feed_buster& feed = drop(AnimalKind::Chicken, {0.f, 0.f, -4.f});
    engine::Ref<engine::SceneObject> pile(&feed.object());
    drop(AnimalKind::Chicken, home.transform().position(), 30.f);  // a pile at home draws nobody
    seconds(1.f);
    EXPECT_TRUE(chicken.IsEating);
    EXPECT_FALSE(goose.IsEating) << "another kind";
    EXPECT_FALSE(home.IsEating) << "an animal at home";
    ASSERT_EQ(feed.eatingAnimals.size(), 1u);

    // The last second: the volume is off and the drawn animals stop eating.
    seconds(4.3f);
    EXPECT_FALSE(feed.collider->enabled());
    EXPECT_FALSE(chicken.IsEating);
    EXPECT_TRUE(engine::Log::instance().contains("EatEnded"));
    seconds(1.f);
    EXPECT_FALSE(pile) << "gone at the end of its lifetime";
}

TEST_F(FeedTest, AnAnimalThatLeavesTheVolumeStopsEating) {
    Player& chicken = place(AnimalKind::Chicken, {0.f, 0.f, -4.f});
    frames(5);
    Feed_buster& feed = drop(AnimalKind::Chicken, {0.f, 0.f, -4.f}, 30.f, 2.f);
    seconds(0.5f);
    ASSERT_TRUE(chicken.IsEating);
    chicken.transform().set_position({10.f, 0.f, -10.f});  // carried far off
    seconds(0.2f);
    EXPECT_FALSE(chicken.IsEating);
    EXPECT_TRUE(feed.eatingAnimals.empty());
}

}  // namespace
}  // namespace herd_testing
