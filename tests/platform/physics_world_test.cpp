#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/collision_world.h"

using namespace engine;

namespace {

// The second argument holds half extents: {2, 1, 2} makes a box 4 x 2 x 4.
VolumeDesc box_at(Vec3 position, Vec3 half, bool trigger = false, bool body = false, int layer = 0) {
    VolumeDesc d;
    d.shape = Shape::box(half);
    d.pose.position = position;
    d.is_trigger = trigger;
    d.has_body = body;
    d.layer = layer;
    return d;
}

// Has a body unless told otherwise, while box_at has none, so a trigger from box_at and a default
// capsule already make a pair that reports. Placed at y = 0 it spans y = 0 to 2, its caps centred
// at 0.5 and 1.5.
VolumeDesc capsule_at(Vec3 position, bool trigger = false, bool body = true, int layer = 0) {
    VolumeDesc d;
    d.shape = Shape::capsule(0.5f, 2.f, Vec3(0.f, 1.f, 0.f));  // standing on its position
    d.pose.position = position;
    d.is_trigger = trigger;
    d.has_body = body;
    d.layer = layer;
    return d;
}

VolumeDesc sphere_at(Vec3 position, float radius, int layer = 0) {
    VolumeDesc d;
    d.shape = Shape::sphere(radius);
    d.pose.position = position;
    d.layer = layer;
    return d;
}

Pose at(Vec3 position) {
    Pose p;
    p.position = position;
    return p;
}

std::vector<ContactReport> step(CollisionWorld& w) {
    return w.step();
}

}  // namespace

// ---- contacts ---------------------------------------------------------------------------------

struct ContactRule {
    const char* name;
    // A pair reports when at least one side is a trigger and at least one side has a body; both
    // may be the same side, as in the second row of the table.
    bool a_trigger, a_body, b_trigger, b_body;
    bool reports;
};

class ContactRules : public ::testing::TestWithParam<ContactRule> {};

// Takes one pair through its whole life: apart, inside, still inside, moved within, apart again.
// Pairs that should not report go through the same moves, so their silence is tested where the
// shapes do overlap.
TEST_P(ContactRules, EnterOnceWhileOverlappingAndLeaveWhenApart) {
    const ContactRule& r = GetParam();
    CollisionWorld w;
    VolumeId a = w.add(box_at({0, 1, 0}, {2, 1, 2}, r.a_trigger, r.a_body));
    VolumeId b = w.add(capsule_at({10, 0, 0}, r.b_trigger, r.b_body));
    EXPECT_TRUE(step(w).empty());

    w.set_pose(b, at({1, 0, 1}));
    auto enter = step(w);
    if (r.reports) {
        ASSERT_EQ(enter.size(), 1u);
        EXPECT_TRUE(enter[0].enter);
        EXPECT_EQ(enter[0].a, a) << "the older volume comes first";
        EXPECT_EQ(enter[0].b, b);
        EXPECT_TRUE(w.in_contact(a, b));
    } else {
        EXPECT_TRUE(enter.empty());
        EXPECT_FALSE(w.in_contact(a, b));
    }
    EXPECT_TRUE(step(w).empty()) << "staying inside reports nothing more";

    w.set_pose(b, at({-1, 0, -1}));  // moved, still inside
    EXPECT_TRUE(step(w).empty());

    w.set_pose(b, at({10, 0, 0}));
    auto leave = step(w);
    if (r.reports) {
        ASSERT_EQ(leave.size(), 1u);
        EXPECT_FALSE(leave[0].enter);
        EXPECT_EQ(leave[0].a, a);
    } else {
        EXPECT_TRUE(leave.empty());
    }
    // Holds for both kinds of pair: one has left, the other was never recorded.
    EXPECT_EQ(w.contact_count(), 0);
}

// The last argument names each case after its row. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Physics, ContactRules,
    ::testing::Values(ContactRule{"TriggerMeetsBody", true, false, false, true, true},
                      ContactRule{"TriggerWithBodyMeetsPlain", true, true, false, false, true},
                      ContactRule{"TriggerMeetsTriggerWithBody", true, false, true, true, true},
                      ContactRule{"TriggerMeetsPlainWithoutBody", true, false, false, false, false},
                      ContactRule{"TwoTriggersWithoutBody", true, false, true, false, false},
                      ContactRule{"TwoBodiesWithoutTrigger", false, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsContacts, ShapesAreComparedExactlyNotByTheirBroadphaseBoxes) {
    // A capsule 5 mm from a rotated, scaled trigger box is not touching it; 5 mm in, it is.
    CollisionWorld w;
    VolumeDesc gate = box_at({0, 1, 0}, {1, 1, 0.25f}, true);
    gate.pose.rotation = yaw_rotation(90.f);  // the thin side now faces x
    gate.pose.scale = Vec3(2.f, 1.f, 2.f);    // half thickness 0.5 along world x
    VolumeId g = w.add(gate);
    // The gate's face is at x = 0.25 * 2 = 0.5 and the capsule's side at 1.005 - 0.5 = 0.505.
    // Moving it to 0.995 puts the side at 0.495, 5 mm inside.
    VolumeId c = w.add(capsule_at({1.005f, 0, 0}));  // radius 0.5: surface 5 mm from the face
    step(w);
    EXPECT_FALSE(w.in_contact(g, c));
    w.set_pose(c, at({0.995f, 0, 0}));
    step(w);
    EXPECT_TRUE(w.in_contact(g, c));

    // Near the rounded top of the capsule: its cap ends 2 m above its position.
    VolumeId roof = w.add(box_at({0, 2.105f, 5}, {1, 0.1f, 1}, true));
    // The roof's underside is at 2.105 - 0.1 = 2.005, 5 mm above the cap; lowered to 2.095 it
    // comes to 1.995, 5 mm inside. At z = 5 the capsule is also clear of the gate, which ends at z
    // = 2.
    w.set_pose(c, at({0, 0, 5}));
    step(w);
    EXPECT_FALSE(w.in_contact(roof, c));
    w.set_pose(roof, at({0, 2.095f, 5}));
    step(w);
    EXPECT_TRUE(w.in_contact(roof, c));
}

TEST(PhysicsContacts, ShapesThatCrossOrHoldEachOtherTouchWhereNoCornerIsInside) {
    struct Case {
        const char* what;
        VolumeDesc a, b;
        bool touching;
    };
    auto turned = [](VolumeDesc d, Quat q) {
        d.pose.rotation = q;
        return d;
    };
    VolumeDesc through = capsule_at({0, -3, 0});  // from y = -2.5 to 0.5 between its caps' centres
    // The new shape has no centre offset, so it reaches 4 m either way from y = -3, that is from
    // -7 to 1. It passes the slab's y = -0.1 to 0.1 with both ends outside.
    through.shape = Shape::capsule(0.05f, 8.f);
    // In each row the first volume is a trigger and the second has a body, so the answer depends
    // on the geometry alone. In the last row the turned box reaches sqrt(2) * 0.5, about 0.707,
    // towards the other's face at x = 1, which leaves the 2 mm gap.
    const Case cases[] = {
        // A plus sign: every corner of each box lies outside the other.
        {"boxes crossing", box_at({0, 0, 0}, {3, 0.2f, 0.2f}, true), box_at({0, 0, 0}, {0.3f, 3, 0.5f}, false, true), true},
        {"box deep inside a box", box_at({0, 0, 0}, {3, 3, 3}, true), box_at({0.5f, 0, 0}, {0.1f, 0.1f, 0.1f}, false, true), true},
        {"thin capsule right through a slab", box_at({0, 0, 0}, {2, 0.1f, 2}, true), through, true},
        {"capsule along inside a flat box", box_at({0, 1, 0}, {3, 1, 0.6f}, true),
         turned(capsule_at({-1, 1, 0}), angle_axis(90.f, {0, 0, 1})), true},
        // A box turned 45 degrees about z, its edge 2 mm from the other's face.
        {"edge to face, apart", box_at({0, 0, 0}, {1, 1, 1}, true),
         turned(box_at({1.f + std::sqrt(2.f) * 0.5f + 0.002f, 0, 0}, {0.5f, 0.5f, 0.5f}, false, true), angle_axis(45.f, {0, 0, 1})), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each row keeps the volumes of other rows, many of them also at the
        // origin, out of the pair.
        CollisionWorld w;
        VolumeId a = w.add(c.a);
        VolumeId b = w.add(c.b);
        w.step();
        EXPECT_EQ(w.in_contact(a, b), c.touching);
    }
}

TEST(PhysicsContacts, DisablingOrRemovingDropsContactsSilentlyAndEnablingReportsAgain) {
    CollisionWorld w;
    VolumeId zone = w.add(box_at({0, 1, 0}, {2, 1, 2}, true));
    VolumeId animal = w.add(capsule_at({0, 0, 0}));
    VolumeId other = w.add(capsule_at({1, 0, 0}));
    // Two enters, both with the zone: the capsules overlap each other as well, but neither is a
    // trigger.
    ASSERT_EQ(step(w).size(), 2u);

    // Disabled: no leave now or later, even after moving away.
    w.set_enabled(animal, false);
    // The contact goes at once, without waiting for a step.
    EXPECT_FALSE(w.in_contact(zone, animal));
    EXPECT_TRUE(step(w).empty());
    w.set_pose(animal, at({10, 0, 0}));
    EXPECT_TRUE(step(w).empty());

    // Enabled far away: nothing. Moved back in: an enter.
    w.set_enabled(animal, true);
    EXPECT_TRUE(step(w).empty());
    w.set_pose(animal, at({0, 0, 0}));
    auto back = step(w);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0].enter);
    EXPECT_EQ(back[0].b, animal);

    // Switched off and on between two steps while inside: the overlap is reported afresh.
    w.set_enabled(zone, false);
    w.set_enabled(zone, true);
    auto again = step(w);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again[0].enter && again[1].enter);
    EXPECT_EQ(again[0].b, animal) << "reports follow the order the volumes were added";
    EXPECT_EQ(again[1].b, other);

    // Removed: the other side hears nothing.
    w.remove(other);
    EXPECT_TRUE(step(w).empty());
    // The zone and the first animal are still in contact.
    EXPECT_EQ(w.contact_count(), 1);
}

TEST(PhysicsContacts, LeavesComeBeforeEntersWithinOneStep) {
    CollisionWorld w;
    VolumeId left = w.add(box_at({-2, 1, 0}, {1, 1, 1}, true));
    VolumeId right = w.add(box_at({2, 1, 0}, {1, 1, 1}, true));
    VolumeId animal = w.add(capsule_at({-2, 0, 0}));
    step(w);
    // A single move takes the capsule from the left box (x = -3 to -1) to the right one (x = 1 to
    // 3), so one step has both a leave and an enter to report.
    w.set_pose(animal, at({2, 0, 0}));
    auto r = step(w);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_FALSE(r[0].enter);
    EXPECT_EQ(r[0].a, left);
    EXPECT_TRUE(r[1].enter);
    EXPECT_EQ(r[1].a, right);
    EXPECT_EQ(r[1].b, animal);
}

TEST(PhysicsContacts, PairsFollowTheLayerMatrixTriggerFlagsAndOwners) {
    CollisionWorld w;
    VolumeId zone = w.add(box_at({0, 1, 0}, {2, 1, 2}, true, false, 8));
    VolumeDesc a = capsule_at({0, 0, 0}, false, true, 3);
    VolumeId animal = w.add(a);
    w.set_layers_collide(3, 8, false);
    EXPECT_FALSE(w.layers_collide(8, 3)) << "the matrix is symmetric";
    EXPECT_TRUE(step(w).empty());

    // The layers are given in the other order here, so this also checks that either order sets the
    // same entry.
    w.set_layers_collide(8, 3, true);
    EXPECT_EQ(step(w).size(), 1u);
    // Layer 4 still meets layer 8 at this point; it is the next line that stops the pair from
    // qualifying.
    w.set_layer(animal, 4);
    w.set_layers_collide(4, 8, false);
    // Nothing has moved, yet a leave is due. This differs from disabling or removing a volume,
    // which drops its contacts without a report.
    auto r = step(w);
    ASSERT_EQ(r.size(), 1u) << "a pair that stops qualifying leaves";
    EXPECT_FALSE(r[0].enter);

    // A plain volume that becomes a trigger while overlapping a body starts reporting.
    VolumeId fence = w.add(box_at({-20, 1, 0}, {1, 1, 1}));
    VolumeId sheep = w.add(capsule_at({-20, 0, 0}));
    EXPECT_TRUE(step(w).empty());
    // The sheep already stands inside the fence, so the change of flag alone must bring the enter.
    w.set_trigger(fence, true);
    r = step(w);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].enter);
    EXPECT_EQ(r[0].b, sheep);

    // Two parts of one object never touch each other.
    int owner = 0;
    VolumeDesc part1 = box_at({20, 1, 0}, {1, 1, 1}, true);
    VolumeDesc part2 = capsule_at({20, 0, 0});
    // The owner serves as a mark of identity, so the address of any object will do. Without it
    // this trigger and this body would report, as they overlap.
    part1.owner = part2.owner = &owner;
    w.add(part1);
    w.add(part2);
    EXPECT_TRUE(step(w).empty());
    (void)zone;
}

TEST(PhysicsContacts, ContactsNowAgreeWithTheNextStepWithoutWaitingForIt) {
    // A zone with four volumes around it: one that qualifies, one whose layers do not meet, one
    // with no body on either side, one part of the zone's own object, and one far away.
    CollisionWorld w;
    int owner = 0;
    VolumeDesc zone_desc = box_at({0, 1, 0}, {2, 1, 2}, true, false, 8);
    zone_desc.owner = &owner;
    VolumeId zone = w.add(zone_desc);
    VolumeId animal = w.add(capsule_at({0, 0, 0}));
    VolumeId other_layer = w.add(capsule_at({1, 0, 0}, false, true, 3));
    VolumeId no_body = w.add(box_at({-1, 1, 0}, {0.5f, 0.5f, 0.5f}));
    VolumeDesc part = capsule_at({0, 0, 1});
    part.owner = &owner;
    w.add(part);
    VolumeId far = w.add(capsule_at({30, 0, 0}));
    w.set_layers_collide(3, 8, false);
    (void)other_layer, (void)no_body;

    EXPECT_EQ(w.contacts_now(zone), std::vector<VolumeId>{animal}) << "before any step";
    // Moved in and out without a step: the answer follows the poses of the moment.
    w.set_pose(far, Pose{{1.5f, 0, 0}});
    w.set_pose(animal, Pose{{10, 0, 0}});
    EXPECT_EQ(w.contacts_now(zone), std::vector<VolumeId>{far});
    step(w);
    EXPECT_TRUE(w.in_contact(zone, far));
    EXPECT_FALSE(w.in_contact(zone, animal));
    w.set_enabled(zone, false);
    EXPECT_TRUE(w.contacts_now(zone).empty()) << "a disabled volume touches nothing";
}

TEST(PhysicsContacts, StaleIdsNameNothingAfterTheirSlotIsReused) {
    CollisionWorld w;
    VolumeId old = w.add(box_at({0, 0, 0}, {1, 1, 1}));
    w.remove(old);
    VolumeId fresh = w.add(box_at({5, 0, 0}, {1, 1, 1}));
    // The test needs the slot to be reused: the two ids then share an index, and something other
    // than the index must tell them apart.
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_FALSE(w.contains(old));
    EXPECT_FALSE(w.set_pose(old, at({0, 0, 0})));
    // The refused set_pose must not have moved the volume that now holds the slot.
    EXPECT_EQ(w.find(fresh)->pose.position, Vec3(5, 0, 0));
    EXPECT_EQ(w.size(), 1);
    EXPECT_THROW(w.add(box_at({0, 0, 0}, {1, 1, 1}, false, false, 32)), std::out_of_range);
}

// ---- ray casts --------------------------------------------------------------------------------

class PhysicsRays : public ::testing::Test {
  protected:
    // Along +z from the origin: a sphere at 5 (layer 2), a trigger box at 10, a capsule at 15,
    // a box at 20 (layer 9). Each ray below starts at z = 0 and looks down +z.
    void SetUp() override {
        // At y = 1 a ray along +z meets the near sides at 4.5 (sphere), 9.5 (trigger), 14.5
        // (capsule) and 19 (wall). Each volume has a layer of its own, so a mask can pick out any
        // one of them.
        sphere = w.add(sphere_at({0, 1, 5}, 0.5f, kIgnoreRaycastLayer));
        VolumeDesc t = box_at({0, 1, 10}, {1, 1, 0.5f}, true);
        trigger = w.add(t);
        capsule = w.add(capsule_at({0, 0, 15}, false, true, 1));
        wall = w.add(box_at({0, 1, 20}, {3, 3, 1}, false, false, 9));
    }
    CollisionWorld w;
    VolumeId sphere, trigger, capsule, wall;
};

TEST_F(PhysicsRays, NearestHitUnderMasksAndTriggerChoice) {
    struct Case {
        const char* what;
        LayerMask mask;
        TriggerHits triggers;
        VolumeId expect;
        float distance;
    };
    const Case cases[] = {
        {"everything", kAllLayers, TriggerHits::include, sphere, 4.5f},
        {"default layers skip layer 2", kDefaultRaycastLayers, TriggerHits::include, trigger, 9.5f},
        {"triggers ignored", kDefaultRaycastLayers, TriggerHits::ignore, capsule, 14.5f},
        {"only layer 9", layer_bit(9), TriggerHits::include, wall, 19.f},
        {"only layer 2", layer_bit(2), TriggerHits::include, sphere, 4.5f},
    };
    // Every row casts the same ray, so the nearest volume is passed over only because of the mask
    // or the trigger choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = w.ray_cast({0, 1, 0}, {0, 0, 1}, 100.f, c.mask, c.triggers);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->volume, c.expect);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // The ray starts at z = 0 and runs straight along z, so the hit's z equals its distance.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
    }
    // No volume is on layer 5.
    EXPECT_FALSE(w.ray_cast({0, 1, 0}, {0, 0, 1}, 100.f, layer_bit(5)));
}

TEST_F(PhysicsRays, DefaultQueryUsesTheDefaultLayersAndAnEndlessRay) {
    // The direction has length 2 on purpose: the distance must come back in world units, 1000 +
    // 9.5, not in multiples of the direction.
    auto hit = w.ray_cast({0, 1, -1000}, {0, 0, 2});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, trigger) << "the sphere on layer 2 is passed through";
    // Floats near 1009.5 are about 0.00006 apart, hence a wider tolerance than for the short rays.
    EXPECT_NEAR(hit->distance, 1009.5f, 1e-3f);

    // The sphere's near side is at 4.5.
    EXPECT_FALSE(w.ray_cast({0, 1, 0}, {0, 0, 1}, 4.4f, kAllLayers)) << "too short to reach the sphere";
    EXPECT_FALSE(w.ray_cast({0, 1, 0}, {0, 0, 0})) << "no direction, no hit";
    EXPECT_FALSE(w.ray_cast({0, 1, 0}, {0, 0, -1}));
}

TEST_F(PhysicsRays, CurvedSurfacesDisabledVolumesAndStartingInside) {
    // Down onto the sphere, off its axis: the exact entry point and normal of a sphere.
    auto hit = w.ray_cast({0.3f, 10, 5}, {0, -1, 0}, 100.f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, sphere);
    // At 0.3 off the axis of a sphere of radius 0.5 the surface is sqrt(0.25 - 0.09) = 0.4 above
    // the centre at y = 1. The normal is the offset over the radius: 0.3 / 0.5 = 0.6 and 0.4 / 0.5
    // = 0.8.
    EXPECT_NEAR(hit->point.y, 1.4f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, 0.6f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 0.8f, 1e-3f);

    // The capsule's top cap ends 2 m above its position.
    hit = w.ray_cast({0, 10, 15}, {0, -1, 0}, 100.f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, capsule);
    EXPECT_NEAR(hit->distance, 8.f, 1e-4f);

    w.set_enabled(trigger, false);
    // The default mask passes over the sphere, so with the trigger disabled the capsule is the
    // nearest volume left.
    hit = w.ray_cast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, capsule);

    // Starting inside the wall, the ray only meets what lies beyond it.
    EXPECT_FALSE(w.ray_cast({0, 1, 20}, {0, 0, 1}, 100.f, kAllLayers));
    hit = w.ray_cast({0, 1, 15}, {0, 0, 1}, 100.f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, wall) << "a ray from inside the capsule passes out of it";
    // Heading for the centre of what it starts in, off its axis, the ray passes out of it too.
    EXPECT_FALSE(w.ray_cast({0, 1, 5.2f}, {0, 0, -1}, 100.f, kAllLayers)) << "from inside the sphere";
    // The cap is centred at (0, 1.5, 15), so the start is sqrt(0.3 * 0.3 + 0.3 * 0.3), about 0.42,
    // from it and within the radius of 0.5.
    hit = w.ray_cast({0.3f, 1.8f, 15}, {-1, -0.5f, 0}, 100.f, kAllLayers);
    EXPECT_FALSE(hit) << "from inside the capsule's top cap";
    // This start is about 0.32 from the capsule's axis, at a height between the cap centres, so it
    // lies within the straight part.
    hit = w.ray_cast({0.3f, 1, 15.1f}, {-1, 0, 0}, 100.f, kAllLayers);
    EXPECT_FALSE(hit) << "from inside the capsule's side";
}

TEST_F(PhysicsRays, PoseScaleAndRotationMoveTheSurface) {
    Pose p;
    p.position = {0, 1, 20};
    p.scale = {1, 1, 2};              // half extents 3, 3, 2 in the box's own frame
    p.rotation = yaw_rotation(90.f);  // its depth now lies along x: 2 along x, 3 along z
    w.set_pose(wall, p);
    auto hit = w.ray_cast({0, 1, 0}, {0, 0, 1}, 100.f, layer_bit(9));
    ASSERT_TRUE(hit);
    // 20 - 3 = 17 here, and 20 - 2 = 18 for the ray along x below. Without the turn the two would
    // be swapped, so the pair of checks shows that the scale applies in the box's own frame before
    // the rotation.
    EXPECT_NEAR(hit->distance, 17.f, 1e-4f);
    hit = w.ray_cast({-20, 1, 20}, {1, 0, 0}, 100.f, layer_bit(9));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 18.f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.f, 1e-3f);
}

TEST(PhysicsThinBox, EveryRayDownOntoAThinSlabMeetsItsTopWhereItCrossesIt) {
    // A slab 10 cm thick, its top the plane y = 0, looked at from high up at a slant, as the
    // farm's tap ground is seen from the camera.
    CollisionWorld w;
    // The slab reaches 34 each way and the targets stay within 33, so no ray is aimed at its rim.
    // The third eye stands outside the slab at z = -40, 3 m up, and gives the flattest rays; even
    // these clear the near edge and come in through the top.
    VolumeId slab = w.add(box_at({0, -0.05f, 0}, {34, 0.05f, 34}));
    const Vec3 eyes[] = {{-11.74f, 16.f, -14.99f}, {-22.4f, 28.9f, -22.4f}, {0.f, 3.f, -40.f}};
    int misses = 0, rays = 0;
    for (Vec3 eye : eyes)
        for (float x = -33.f; x <= 33.f; x += 0.37f)
            for (float z = -33.f; z <= 33.f; z += 0.37f) {
                Vec3 target{x, 0.f, z};
                ++rays;
                auto hit = w.ray_cast(eye, target - eye, 1000.f, kAllLayers);
                // Misses are counted rather than failed one by one, so a fault gives a single
                // total instead of thousands of messages.
                if (!hit) {
                    ++misses;
                    continue;
                }
                EXPECT_EQ(hit->volume, slab);
                // The target lies on the top plane itself, so the exact distance is the length
                // from eye to target.
                EXPECT_NEAR(hit->distance, glm::length(target - eye), 1e-3f);
                EXPECT_NEAR(hit->normal.y, 1.f, 1e-5f);
            }
    EXPECT_EQ(misses, 0) << "of " << rays << " rays";
}

// ---- sphere overlaps --------------------------------------------------------------------------

TEST(PhysicsOverlap, ReturnsEveryVolumeItTouchesOnceUnderItsMask) {
    // The probe below is a sphere of radius 2 at the origin; the volumes stop 1 cm or more inside
    // or outside its surface.
    CollisionWorld w;
    VolumeId near_box = w.add(box_at({2.49f, 0, 0}, {0.5f, 0.5f, 0.5f}));  // face at 1.99
    VolumeId just_out = w.add(box_at({0, 0, 2.51f}, {0.5f, 0.5f, 0.5f}));  // face at 2.01
    VolumeId animal = w.add(capsule_at({-2.4f, -1, 0}, false, true, 3));   // side at 1.9
    VolumeId zone = w.add(box_at({0, 0, 0}, {10, 1, 10}, true));           // contains it all
    VolumeId hidden = w.add(sphere_at({0, 1.9f, 0}, 0.2f, 3));
    // Its id is not kept, because it lies out of reach and must not turn up in any result.
    w.add(capsule_at({0, -1, -2.51f}, false, true, 3));  // side at 2.01
    w.set_enabled(hidden, false);

    // The order of the results is not part of what is tested, so both sides are sorted by index
    // before they are compared.
    auto sorted = [](std::vector<VolumeId> v) {
        std::sort(v.begin(), v.end(), [](VolumeId a, VolumeId b) { return a.index < b.index; });
        return v;
    };
    EXPECT_EQ(sorted(w.overlap_sphere({0, 0, 0}, 2.f, kAllLayers)), sorted({near_box, animal, zone}));
    EXPECT_EQ(sorted(w.overlap_sphere({0, 0, 0}, 2.f, kAllLayers, TriggerHits::ignore)),
              sorted({near_box, animal}));
    // The hidden sphere is on layer 3 and within reach, so it is missing here only because it is
    // disabled.
    EXPECT_EQ(w.overlap_sphere({0, 0, 0}, 2.f, layer_bit(3)), std::vector<VolumeId>{animal});
    // A negative radius finds nothing, even though the centre lies inside the zone.
    EXPECT_TRUE(w.overlap_sphere({0, 0, 0}, -1.f, kAllLayers).empty());

    w.set_enabled(hidden, true);
    // The animal and the sphere just enabled.
    EXPECT_EQ(w.overlap_sphere({0, 0, 0}, 2.f, layer_bit(3)).size(), 2u);
    w.set_pose(just_out, at({0, 0, 2.49f}));
    // The moved box's face is now at 1.99, so it joins near_box; the zone is on layer 0 too but is
    // left out as a trigger.
    EXPECT_EQ(w.overlap_sphere({0, 0, 0}, 2.f, layer_bit(0), TriggerHits::ignore).size(), 2u);
}
