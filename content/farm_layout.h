// Where things stand on the farm, as plain numbers: the scene is built from them and the renderer
// draws the same farm from them.
//
// The field is a square of ground around the origin. Both camera points look at it from the
// corner of negative x and z, so the paddocks line the two far sides with their gates facing the
// field: four along the far edge (+z) and four along the right-hand edge (+x). The cheapest kinds
// sit where the day view looks (near the far corner), the dearest furthest from it; the farmhouse
// yard fills the far end of the back row, and a pond lies in the open field on the left.
//
// Every position is in metres on the ground (y = 0). A paddock's own frame has its gate on +z;
// its `gate_yaw` turns that frame into the world (a positive yaw turns +z towards +x).
#pragma once

#include <array>
#include "content/farm_rooms.h"

#include "core/kinds.h"
#include "platform/math.h"

namespace content::layout {

using engine::Vec2;
using engine::Vec3;

// ---- the field ------------------------------------------------------------------------------

/// The walkable field: a square of this half size around the origin.
inline constexpr float kFieldHalf = 24.f;

/// A random-point area: a disc on the ground.
struct Area {
    Vec3 centre;
    float radius;
};

/// Where the animals graze in the field: the day's runs out of the paddocks end here, and a
/// refused animal runs back to one of them. All lie in the day view, clear of gates and water.
inline constexpr std::array<Area, 5> kFieldAreas = {{
    {{-2.f, 0.f, 4.f}, 3.5f},
    {{6.f, 0.f, 6.f}, 3.5f},
    {{0.f, 0.f, -4.f}, 3.5f},
    {{8.f, 0.f, -3.f}, 3.f},
    {{-6.f, 0.f, 9.5f}, 2.5f},
}};

/// The pond: water the animals walk around.
inline constexpr Area kPond = {{-9.f, 0.f, 2.f}, 3.f};

/// A building standing on the ground: its footprint centre, its full size and its heading.
struct Block {
    const char* name;
    Vec3 centre;
    Vec3 size;
    float yaw;
};

/// The yard around the farmhouse (open ground, where the guard dogs keep watch).
struct Rect {
    Vec2 min, max;  ///< corners in the ground plane (x, z)
};
inline constexpr Rect kYard = {{-24.f, 12.4f}, {-12.f, 24.f}};
inline constexpr std::array<Block, 1> kBuildings = {{
    {"Farmhouse", {-18.5f, 0.f, 19.5f}, {7.f, 5.f, 5.5f}, 0.f},
}};

/// The guard dogs' patrol points: the open ground of the yard in front of the farmhouse and
/// along its side, clear of the hay bales and the kennel.
inline constexpr std::array<Vec3, 5> kDogPatrol = {{
    {-19.5f, 0.f, 14.3f},
    {-16.f, 0.f, 13.8f},
    {-13.4f, 0.f, 15.2f},
    {-13.3f, 0.f, 18.5f},
    {-21.f, 0.f, 15.8f},
}};
/// Where the two dogs stand when the farm wakes: by the kennel and by the farmhouse door.
inline constexpr std::array<Vec3, 2> kDogHomes = {{
    {-14.2f, 0.f, 20.3f},
    {-18.5f, 0.f, 14.6f},
}};

/// The lane past the farm, outside the field's fence on the left: from the barn beside the yard
/// down to the edge of the world (x, z).
inline constexpr std::array<Vec2, 4> kRoad = {{
    {-29.f, 14.f}, {-28.2f, 2.f}, {-28.6f, -18.f}, {-31.f, -60.f},
}};
inline constexpr float kRoadWidth = 3.4f;

/// A fear wall: a strip of ground where an animal turns back to the field.
struct Wall {
    const char* name;
    Rect area;
};
/// How deep the fear walls reach into the field from its fence.
inline constexpr float kWallDepth = 1.2f;
/// The field's edges. The far edge runs behind the back row of paddocks and ends at the yard,
/// which the dogs keep; the left edge runs along the road.
inline constexpr std::array<Wall, 4> kEdgeWalls = {{
    {"FearWallNear", {{-kFieldHalf, -kFieldHalf}, {kFieldHalf, -kFieldHalf + kWallDepth}}},
    {"FearWallRight", {{kFieldHalf - kWallDepth, -kFieldHalf}, {kFieldHalf, kFieldHalf}}},
    {"FearWallFar", {{kYard.max.x, kFieldHalf - kWallDepth}, {kFieldHalf, kFieldHalf}}},
    {"FearWallRoad", {{-kFieldHalf, -kFieldHalf}, {-kFieldHalf + kWallDepth, kYard.min.y}}},
}};
/// How far round the pond's rim its fear wall reaches.
inline constexpr float kPondWallMargin = 1.f;

// ---- paddocks -------------------------------------------------------------------------------

struct PaddockSpot {
    AnimalKind kind;
    Vec3 centre;     ///< middle of the paddock on the ground
    float gate_yaw;  ///< heading from the paddock's centre out through its gate: 0, 90, 180 or 270
};

/// Half the side of a square paddock.
inline constexpr float kPaddockHalf = 4.f;
/// Width of a gate opening (two leaves, hinged at its sides).
inline constexpr float kGateWidth = 3.6f;
inline constexpr float kFenceThickness = 0.12f;
inline constexpr float kFenceHeight = 1.1f;
inline constexpr float kGateLeafThickness = 0.08f;
inline constexpr float kGateLeafHeight = 1.1f;
/// How far a leaf swings out into the field, degrees: a little past square, so the open leaves
/// make a funnel that leads an animal in.
inline constexpr float kGateOpenDegrees = 100.f;
/// Seconds a leaf takes to swing open or shut.
inline constexpr float kGateSwingSeconds = 0.6f;
/// How far the trigger volume stays inside the fence line: an animal outside, even a horse
/// pressed against the fence, does not touch it; one in the gateway does.
inline constexpr float kTriggerInset = 0.35f;
/// Radius of the disc around the paddock's centre where bought animals appear.
inline constexpr float kSpawnRadius = 2.4f;

/// The two inside areas of a paddock, in its own frame: the back half, away from the gate.
inline constexpr std::array<Area, 2> kInsideAreas = {{
    {{-1.6f, 0.f, -1.2f}, 1.6f},
    {{1.6f, 0.f, -1.2f}, 1.6f},
}};

/// The right-hand column starts well below the back row, so the corner paddock's gate opens onto
/// open ground. The eight gates' frontage is wider than the day view; the unlock order (chicken, goose,
/// sheep, goat, pig, ostrich, cow, horse) runs outwards from where the view looks, so the first kinds are in
/// sight and the last ones need a pan.
inline constexpr std::array<PaddockSpot, kKindCount> kPaddocks = {{
    {AnimalKind::Pig, {-7.6f, 0.f, 19.f}, 180.f},
    {AnimalKind::Goose, {0.8f, 0.f, 19.f}, 180.f},
    {AnimalKind::Chicken, {9.2f, 0.f, 19.f}, 180.f},
    {AnimalKind::Sheep, {17.6f, 0.f, 19.f}, 180.f},
    {AnimalKind::Goat, {19.f, 0.f, 6.8f}, 270.f},
    {AnimalKind::Ostrich, {19.f, 0.f, -1.6f}, 270.f},
    {AnimalKind::Cow, {19.f, 0.f, -10.f}, 270.f},
    {AnimalKind::Horse, {19.f, 0.f, -18.4f}, 270.f},
}};
static_assert(every_kind_once(kPaddocks), "every kind has one paddock place");

/// A straight run of fence between two ground points (x, z).
struct Segment {
    Vec2 from, to;
};

/// A point of a paddock's own frame (x, z) in the world. Gates face along the axes only, so
/// the turn is exact.
constexpr Vec2 to_world(const PaddockSpot& p, Vec2 local) {
    int quarter = static_cast<int>(p.gate_yaw / 90.f) % 4;
    Vec2 turned = quarter == 0   ? local
                  : quarter == 1 ? Vec2(local.y, -local.x)
                  : quarter == 2 ? Vec2(-local.x, -local.y)
                                 : Vec2(-local.y, local.x);
    return {p.centre.x + turned.x, p.centre.z + turned.y};
}

/// The paddock's fence runs in its own frame: the back, the two sides and the gate side on both
/// sides of the gate opening.
inline constexpr std::array<Segment, 5> kFenceRuns = {{
    {{-kPaddockHalf, -kPaddockHalf}, {kPaddockHalf, -kPaddockHalf}},
    {{-kPaddockHalf, -kPaddockHalf}, {-kPaddockHalf, kPaddockHalf}},
    {{kPaddockHalf, -kPaddockHalf}, {kPaddockHalf, kPaddockHalf}},
    {{-kPaddockHalf, kPaddockHalf}, {-kGateWidth * 0.5f, kPaddockHalf}},
    {{kGateWidth * 0.5f, kPaddockHalf}, {kPaddockHalf, kPaddockHalf}},
}};

/// The paddock's fence runs in the world.
constexpr std::array<Segment, 5> paddock_fences(const PaddockSpot& p) {
    std::array<Segment, 5> out{};
    for (std::size_t i = 0; i < kFenceRuns.size(); ++i)
        out[i] = {to_world(p, kFenceRuns[i].from), to_world(p, kFenceRuns[i].to)};
    return out;
}

/// One leaf of a gate: hinged at `hinge`, reaching `kGateWidth / 2` along its own +x, which
/// points along `closed_yaw + 90` when shut and `open_yaw + 90` when open (world headings).
struct GateLeaf {
    Vec3 hinge;
    float closed_yaw;
    float open_yaw;
};

/// The left and the right leaf of a paddock's gate, seen from inside looking out. In the
/// paddock's frame the left leaf hangs at x = -w/2 with heading 0, the right one at x = +w/2
/// turned round (180), and both swing out through the gate.
inline constexpr std::array<GateLeaf, 2> kLocalLeaves = {{
    {{-kGateWidth * 0.5f, 0.f, kPaddockHalf}, 0.f, -kGateOpenDegrees},
    {{kGateWidth * 0.5f, 0.f, kPaddockHalf}, 180.f, 180.f + kGateOpenDegrees},
}};

constexpr std::array<GateLeaf, 2> gate_leaves(const PaddockSpot& p) {
    std::array<GateLeaf, 2> out{};
    for (std::size_t i = 0; i < kLocalLeaves.size(); ++i) {
        const GateLeaf& l = kLocalLeaves[i];
        Vec2 h = to_world(p, {l.hinge.x, l.hinge.z});
        out[i] = {{h.x, 0.f, h.y}, l.closed_yaw + p.gate_yaw, l.open_yaw + p.gate_yaw};
    }
    return out;
}

/// The middle of a paddock's gate opening in the world.
constexpr Vec3 gate_centre(const PaddockSpot& p) {
    Vec2 g = to_world(p, {0.f, kPaddockHalf});
    return {g.x, 0.f, g.y};
}

/// Where a paddock's shop sign stands in the paddock's own frame: an arch just in front of the
/// gate, facing the field, with its board high over the gateway (it stands only at night, when
/// the gates are shut).
inline constexpr Vec3 kSignSpot{0.f, 0.f, kPaddockHalf + 0.45f};
/// The middle of the sign's board above the ground, half the board's width, and the top of the
/// sign (its name plank), metres.
inline constexpr float kSignBoardHeight = 2.9f;
inline constexpr float kSignHalfWidth = 2.4f;
inline constexpr float kSignBoardHalfHeight = 0.81f;
inline constexpr float kSignTop = 4.3f;
/// A far or small view makes a sign's board up to this much larger (its texts grow further).
inline constexpr float kSignGrowth = 1.4f;
/// The font size, in pixels, that texts in the farm never look smaller than: 17 pixels give
/// capitals 12 pixels high.
inline constexpr float kLegibleTextPixels = 17.f;
/// The font size the signs' smallest texts never look smaller than: the eight signs stand close
/// together on screen at night, and a sign's two lines must keep clear of its neighbours'.
/// 14 pixels give capitals 10 pixels high on a phone held upright; a smaller window asks less.
inline constexpr float kSignTextPixels = 14.f;
inline constexpr float kPhoneShortSide = 390.f;

/// Where a paddock's counter of animals floats in its own frame: over the back of the paddock,
/// so it shows above the sign at the gate.
inline constexpr Vec3 kCounterSpot{0.f, 2.2f, -3.2f};

/// The paddock of a kind.
constexpr const PaddockSpot& paddock_of(AnimalKind kind) {
    for (const PaddockSpot& p : kPaddocks)
        if (p.kind == kind) return p;
    return kPaddocks[0];
}

// ---- cameras --------------------------------------------------------------------------------

/// Camera points of the opening flight and of the day.
inline constexpr Vec3 kOpeningCamera{-22.4f, 28.9f, -22.4f};
inline constexpr Vec3 kDayCamera{-11.74f, 16.f, -14.99f};
/// Where each looks: the night's overview at the middle of the paddocks' L, the day's view a
/// little towards the right-hand column, so the gates spread evenly across the picture.
inline constexpr Vec3 kOpeningLookAt{7.f, 0.f, 1.f};
inline constexpr Vec3 kDayLookAt{7.f, 0.f, -1.f};

}  // namespace content::layout
