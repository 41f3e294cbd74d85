// The farm itself: the field with its grazing areas, the water and the farmhouse, and the eight
// paddocks with their fences and gates.
#include "content/farm.h"
#include "content/farm_rooms.h"

#include <cmath>
#include <string>

#include "content/art/sprites.h"
#include "content/layers.h"
#include "game/container.h"
#include "game/game_controller.h"
#include "herd/animal_paddock.h"
#include "herd/dogs_patroling.h"
#include "herd/door.h"
#include "herd/enemy_in_yard.h"
#include "herd/gate_leaf_swing.h"
#include "herd/paddock_counter_view.h"
#include "herd/random_point.h"
#include "herd/wall_fear.h"
#include "content/scenes.h"
#include "platform/animator.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics.h"
#include "platform/screen_size_floor.h"
#include "platform/sprite.h"
#include "platform/ui/ui.h"

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

/// A blocker box standing on the ground: `size` is its full extent, `centre` its footprint
/// centre in the parent's frame.
engine::SceneObject& blocker(engine::Scene& s, const std::string& name, engine::Transform* parent,
                             Vec3 centre, Vec3 size, float yaw = 0.f) {
    auto& o = s.create(name, parent);
    o.transform().local_position = {centre.x, size.y * 0.5f, centre.z};
    o.transform().local_rotation = engine::yaw_rotation(yaw);
    o.add<engine::NavSource>().size = size;
    return o;
}

/// The pond as a low solid drum: the ground under its lid has no headroom, so none of it is
/// walkable, and the mesh keeps the usual clearance around its rim.
void build_pond(engine::Scene& s, engine::Transform& parent) {
    auto& pond = s.create("Pond", &parent);
    pond.transform().local_position = layout::kPond.centre;
    auto& src = pond.add<engine::NavSource>();
    constexpr int kSides = 16;
    constexpr float kBottom = -0.2f, kLid = 0.6f;
    const float r = layout::kPond.radius;
    for (int i = 0; i < kSides; ++i) {
        float a = 2.f * 3.14159265f * static_cast<float>(i) / kSides;
        Vec3 rim(std::sin(a) * r, 0.f, std::cos(a) * r);
        src.vertices.push_back(rim + Vec3(0.f, kBottom, 0.f));
        src.vertices.push_back(rim + Vec3(0.f, kLid, 0.f));
    }
    src.vertices.emplace_back(0.f, kLid, 0.f);
    const int centre = 2 * kSides;
    for (int i = 0; i < kSides; ++i) {
        int b0 = 2 * i, t0 = b0 + 1, b1 = 2 * ((i + 1) % kSides), t1 = b1 + 1;
        src.indices.insert(src.indices.end(), {b0, b1, t1, b0, t1, t0, t0, t1, centre});
    }
}

void build_areas(engine::Scene& s, engine::Transform& parent, const std::string& prefix, const auto& areas,
                 std::vector<engine::Ref<RandomPoint>>& out) {
    int i = 0;
    for (const layout::Area& a : areas) {
        auto& o = s.create(prefix + std::to_string(i++), &parent);
        o.transform().local_position = a.centre;
        auto& point = o.add<RandomPoint>();
        point.SphereRadius = a.radius;
        out.push_back(&point);
    }
}

/// One fence run of a paddock, in the paddock's frame.
void build_fence(engine::Scene& s, engine::Transform& paddock, const std::string& name,
                 const layout::Segment& run) {
    Vec2 mid = (run.from + run.to) * 0.5f;
    Vec2 d = run.to - run.from;
    bool along_x = std::abs(d.x) > std::abs(d.y);
    float length = std::abs(along_x ? d.x : d.y) + layout::kFenceThickness;
    Vec3 size = along_x ? Vec3(length, layout::kFenceHeight, layout::kFenceThickness)
                        : Vec3(layout::kFenceThickness, layout::kFenceHeight, length);
    blocker(s, name, &paddock, {mid.x, 0.f, mid.y}, size);
}

/// One gate leaf: a box hinged at its object's origin, reaching half the opening along +x. It
/// is a carving obstacle for the animals and a collider that catches taps on the gate.
engine::Animator& build_leaf(engine::Scene& s, engine::Transform& gate, const std::string& name,
                             const layout::GateLeaf& spot) {
    auto& leaf = s.create(name, &gate);
    leaf.tag = "Gate";
    leaf.set_layer(layers::kGateResting);
    leaf.transform().local_position = {spot.hinge.x, 0.f, 0.f};
    leaf.transform().local_rotation = engine::yaw_rotation(spot.closed_yaw);
    const float reach = layout::kGateWidth * 0.5f;
    const Vec3 centre(reach * 0.5f, layout::kGateLeafHeight * 0.5f, 0.f);
    const Vec3 size(reach, layout::kGateLeafHeight, layout::kGateLeafThickness);
    auto& animator = leaf.add<engine::Animator>();
    auto& obstacle = leaf.add<engine::NavObstacle>();
    obstacle.center = centre;
    obstacle.size = size;
    auto& box = leaf.add<engine::BoxCollider>();
    box.center = centre;
    box.size = size;
    auto& swing = leaf.add<GateLeafSwing>();
    swing.animator = &animator;
    swing.closed_yaw = spot.closed_yaw;
    swing.open_yaw = spot.open_yaw;
    swing.seconds = layout::kGateSwingSeconds;
    return animator;
}

/// A trigger volume over a rectangle of the ground, out of the taps' rays.
engine::SceneObject& trigger_strip(engine::Scene& s, const std::string& name, engine::Transform& parent,
                                   const layout::Rect& area) {
    auto& o = s.create(name, &parent);
    o.set_layer(engine::kIgnoreRaycastLayer);
    Vec2 mid = (area.min + area.max) * 0.5f, size = area.max - area.min;
    o.transform().local_position = {mid.x, 0.f, mid.y};
    auto& box = o.add<engine::BoxCollider>();
    box.is_trigger = true;
    box.center = {0.f, 1.f, 0.f};
    box.size = {size.x, 2.f, size.y};
    return o;
}

/// The kind's home mark just before the counter's number, so that the counter pairs up with the
/// marks over its animals. It hangs under the counter's object: whatever hides the counter hides
/// it too, and it grows with the counter's text.
void add_counter_mark(engine::Scene& s, engine::SceneObject& label, AnimalKind kind) {
    constexpr float kSide = 1.4f, kGap = 0.12f;
    auto* text = label.get<engine::ui::WorldText>();
    // The number starts just after the mark, however many digits it has.
    text->align = engine::ui::TextAlign::Left;
    text->facing_offset = {kGap * 0.5f, 0.f};
    auto& mark = s.create(label.name + "Mark", &label.transform());
    auto& badge = mark.add<engine::SpriteRenderer>();
    badge.sprite = art::home_mark_sprite(index_of(kind));
    badge.size = Vec2(kSide);
    badge.billboard = true;
    badge.on_top = true;
    badge.facing_offset = {-(kSide + kGap) * 0.5f, 0.f};
}

}  // namespace

std::vector<Dogs_Patroling*> build_guard_dogs(engine::Scene& s, const engine::Template& dog) {
    std::vector<Dogs_Patroling*> dogs;
    engine::SceneObject* yard = s.find("Yard");
    if (!yard) return dogs;
    auto& points = s.create("DogPatrolPoints", &yard->transform());
    std::vector<engine::Ref<engine::Transform>> patrol;
    int i = 0;
    for (Vec3 at : layout::kDogPatrol) {
        auto& p = s.create("DogPatrolPoint" + std::to_string(i++), &points.transform());
        p.transform().set_position(at);
        patrol.emplace_back(p.transform());
    }
    auto* watch = yard->get<EnemyInYard>();
    i = 0;
    for (Vec3 home : layout::kDogHomes) {
        float yaw = i == 0 ? 200.f : 160.f;
        auto& o = s.instantiate(dog, home, engine::yaw_rotation(yaw));
        o.name = "Dog" + std::to_string(++i);
        auto* guard = o.get<Dogs_Patroling>();
        guard->patroling_zone = patrol;
        dogs.push_back(guard);
        if (watch) watch->dogs.emplace_back(*guard);
    }
    return dogs;
}

engine::NavSettings farm_nav_settings() {
    engine::NavSettings n;
    n.cell_size = 0.1f;
    n.agent_radius = 0.4f;
    n.agent_height = 1.2f;
    n.max_agents = 160;
    n.max_obstacles = 64;
    return n;
}

engine::SceneObject& build_ground(engine::Scene& s, float half) {
    auto& ground = s.create("Field");
    ground.add<engine::NavSurface>().settings = farm_nav_settings();
    auto& source = ground.add<engine::NavSource>();
    source.role = engine::NavSource::Role::Ground;
    source.center = {0.f, -0.05f, 0.f};
    source.size = {half * 2.f, 0.1f, half * 2.f};
    return ground;
}

void build_field(engine::Scene& s, Container& c) {
    // Physics first, navigation second: every fixed step's trigger reports come before the
    // frame's walk, and both systems exist before anything on the farm looks for them.
    engine::Physics::of(s);
    engine::NavSystem::of(s);

    auto& field = build_ground(s, layout::kFieldHalf);
    auto& areas = s.create("FieldAreas", &field.transform());
    build_areas(s, areas.transform(), "FieldArea", layout::kFieldAreas, c.RandomPoints);
    build_pond(s, field.transform());

    // The yard: an animal that strays in is chased out by the dogs (`build_guard_dogs`).
    auto& yard = trigger_strip(s, "Yard", field.transform(), layout::kYard);
    yard.add<EnemyInYard>();
    // Fear walls where the field must not be left: along its edges and round the pond.
    for (const layout::Wall& w : layout::kEdgeWalls) trigger_strip(s, w.name, field.transform(), w.area).add<Wall_fear>();
    auto& pond_wall = s.create("FearWallPond", &field.transform());
    pond_wall.set_layer(engine::kIgnoreRaycastLayer);
    pond_wall.transform().local_position = layout::kPond.centre;
    auto& ring = pond_wall.add<engine::SphereCollider>();
    ring.is_trigger = true;
    ring.radius = layout::kPond.radius + layout::kPondWallMargin;
    pond_wall.add<Wall_fear>();
    for (const layout::Block& b : layout::kBuildings)
        blocker(s, b.name, &field.transform(), b.centre, b.size, b.yaw);

    auto& zone = s.create("ZoneToWalk", &field.transform());
    c.zone_to_walk = &zone.transform();
    auto& animals = s.create("Animals");
    c.AnimalsParrent = &animals.transform();
}

AnimalPaddock& build_paddock(engine::Scene& s, const layout::PaddockSpot& spot, Game_controller& gc) {
    std::string kind(kind_name(spot.kind));
    auto& root = s.create(kind + "Paddock");
    root.transform().local_position = spot.centre;
    root.transform().local_rotation = engine::yaw_rotation(spot.gate_yaw);
    // The trigger volume stays out of the taps' rays.
    root.set_layer(engine::kIgnoreRaycastLayer);
    auto& paddock = root.add<AnimalPaddock>();
    paddock.type = spot.kind;
    paddock.spawnRaduis = layout::kSpawnRadius;
    // Through a reference that lapses with the controller, as the paddock's own one did.
    engine::Ref<Game_controller> owner(&gc);
    paddock._gameController = {[owner] { return owner && owner->DayIsActive; },
                               [owner] {
                                   if (owner) owner->CheckClosedPaddocks();
                               }};
    paddock.gateTouchableLayer = layers::kGateTouchable;
    paddock.gateRestingLayer = layers::kGateResting;

    // The volume that counts the animals in and out covers the inside, a little within the
    // fence line, and the gateway.
    auto& volume = root.add<engine::BoxCollider>();
    volume.is_trigger = true;
    const float inner = 2.f * (layout::kPaddockHalf - layout::kTriggerInset);
    volume.center = {0.f, 1.f, 0.f};
    volume.size = {inner, 2.f, inner};

    const char* runs[] = {"FenceBack", "FenceLeft", "FenceRight", "FenceFrontLeft", "FenceFrontRight"};
    for (std::size_t i = 0; i < layout::kFenceRuns.size(); ++i)
        build_fence(s, root.transform(), kind + runs[i], layout::kFenceRuns[i]);

    build_areas(s, root.transform(), kind + "InsideArea", layout::kInsideAreas, paddock.randomZoneInSide);

    // The gate: its object switches layers (with its leaves); each leaf has its own controller.
    auto& gate = s.create(kind + "Gate", &root.transform());
    gate.transform().local_position = {0.f, 0.f, layout::kPaddockHalf};
    gate.tag = "Gate";
    gate.set_layer(layers::kGateResting);
    auto& door = gate.add<Door>();
    door.MainDoor = &gate;
    door.anim.push_back(&build_leaf(s, gate.transform(), kind + "GateLeafLeft", layout::kLocalLeaves[0]));
    door.anim.push_back(&build_leaf(s, gate.transform(), kind + "GateLeafRight", layout::kLocalLeaves[1]));
    paddock.door = &door;

    auto& label = s.create(kind + "CountLabel", &root.transform());
    label.transform().local_position = layout::kCounterSpot;
    paddock.animals_count = &label.add<engine::ui::WorldText>();
    paddock.animals_count->height = 0.75f;
    // Readable from the farthest view, and shown only for a bought paddock.
    auto& grow = label.add<engine::ScreenSizeFloor>();
    grow.reference_height = paddock.animals_count->height;
    grow.min_pixels = layout::kLegibleTextPixels;
    auto& view = label.add<PaddockCounterView>();
    view.paddock = &paddock;
    view.counter = paddock.animals_count;
    add_counter_mark(s, label, spot.kind);
    return paddock;
}

}  // namespace content
