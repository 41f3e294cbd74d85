// The path test scene: an 18 x 18 m field with a wall across it (a gap at its right end) and a
// shed behind it, six agents in a row at the near edge, four stand-alone animals in the middle,
// and three buttons.
#include "content/path_test_scene.h"
#include "content/farm_rooms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/animal_settings.h"
#include "content/art/farm_art.h"
#include "content/art/farm_dressing.h"
#include "content/farm.h"
#include "content/layers.h"
#include "content/ui_kit.h"
#include "game/container.h"
#include "herd/animation_animal.h"
#include "herd/random_point.h"
#include "path_test/ai_control.h"
#include "path_test/animal.h"
#include "path_test/path_test_report.h"
#include "path_test/wtf.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ground_framing.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/render/scene_render.h"

namespace content {

namespace {

using engine::Vec3;

// Half of one side in metres, so the field runs from -9 to 9 on both axes. The ground, its drawn
// box and the camera framing all derive from it, but the blocks, areas and start places below are
// fixed numbers and must be checked by hand if it changes.
constexpr float kFieldHalf = 9.f;

// An obstacle, placed by its centre relative to the ground, with full sizes rather than halves. To
// stand on the ground its centre height must be half its own height (0.75 for the 1.5 m shed). The
// name also becomes part of the mesh's cache key, so blocks of different sizes need different
// names.
struct Block {
    const char* name;
    Vec3 centre;
    Vec3 size;
};
/// The wall leaves a 4 m gap at the right; the shed stands behind it, so the way to the far
/// right corner bends twice.
constexpr std::array<Block, 2> kBlocks = {{
    {"Wall", {-2.f, 0.5f, 0.f}, {14.f, 1.f, 0.4f}},
    {"Shed", {3.5f, 0.75f, 4.5f}, {3.f, 1.5f, 2.f}},
}};

// A round patch of ground; the same radius goes to the `RandomPoint` and to the drawn disc, so the
// disc shows the real extent.
struct Area {
    Vec3 centre;
    float radius;
};
// The first two areas lie behind the wall (positive z) and the third in front of it, so a path
// from the agents' row may or may not have to go through the gap.
constexpr std::array<Area, 3> kAreas = {{{{-6.f, 0.f, 5.5f}, 1.8f}, {{6.5f, 0.f, 6.5f}, 1.5f}, {{-1.f, 0.f, -3.5f}, 1.5f}}};

/// The agents' row at the near edge, and their kinds (for their looks only).
constexpr float kRowZ = -7.5f;
// The length of this list also sets how many agents are built.
constexpr std::array<AnimalKind, 6> kAgentKinds = {AnimalKind::Sheep, AnimalKind::Pig,   AnimalKind::Goat,
                                                   AnimalKind::Goose, AnimalKind::Cow,   AnimalKind::Horse};

// The kind sets the animal's type and weight as well as its looks, unlike the kinds of the agents'
// row.
struct Wanderer {
    AnimalKind kind;
    Vec3 at;
};
/// The stand-alone animals start close enough to meet soon.
constexpr std::array<Wanderer, 4> kWanderers = {{{AnimalKind::Cow, {-4.f, 0.f, -2.f}},
                                                 {AnimalKind::Sheep, {-2.5f, 0.f, -1.5f}},
                                                 {AnimalKind::Sheep, {-3.f, 0.f, -4.f}},
                                                 {AnimalKind::Goose, {1.f, 0.f, -2.5f}}}};

// Kept at namespace scope because each stand-alone animal holds a pointer to it; a local in the
// build function would be gone while the animals still used it.
const AnimalSettings kSettings = animal_settings();

// --- looks (only a run that draws has them) -----------------------------------------------------

void draw_box(engine::SceneObject& o, const std::string& mesh_name, Vec3 size, engine::Vec4 colour) {
    engine::RenderAssets& a = art::game_assets();
    // Meshes are shared by name. Once a name is known, the size and colour passed in are ignored
    // and the first mesh is used again, so a different box needs a different name.
    engine::MeshId mesh = a.find_mesh(mesh_name);
    if (!mesh) {
        engine::MeshData data;
        engine::add_box(data, engine::place(Vec3(0.f)), size, colour);
        mesh = a.add_mesh(mesh_name, std::move(data));
    }
    auto& r = o.add<engine::MeshRenderer>();
    r.mesh = mesh;
    r.material = a.find_material(art::kMatFlat);
}

void draw_disc(engine::SceneObject& o, const std::string& mesh_name, float radius, engine::Vec4 colour) {
    engine::RenderAssets& a = art::game_assets();
    // Cached by name like the boxes, which is why each area passes a name with its own number:
    // their radii differ (1.8 and 1.5).
    engine::MeshId mesh = a.find_mesh(mesh_name);
    if (!mesh) {
        engine::MeshData data;
        engine::add_disc(data, engine::place(Vec3(0.f, 0.02f, 0.f)), radius, 32, colour);
        mesh = a.add_mesh(mesh_name, std::move(data));
    }
    auto& r = o.add<engine::MeshRenderer>();
    r.mesh = mesh;
    r.material = a.find_material(art::kMatFlat);
}

// --- the field ------------------------------------------------------------------------------

void build_field(engine::Scene& s, Container& c, bool looks) {
    // Both results are dropped; the calls are made for their effect on the scene, before the
    // ground, obstacles and agents are added.
    engine::Physics::of(s);
    engine::NavSystem::of(s);
    auto& ground = build_ground(s, kFieldHalf);
    if (looks)
        draw_box(ground, "path_test/ground", {kFieldHalf * 2.f, 0.1f, kFieldHalf * 2.f}, engine::rgb(118, 170, 84));
    for (const Block& b : kBlocks) {
        auto& o = s.create(b.name, &ground.transform());
        o.transform().local_position = b.centre;
        // Added whether or not the scene is drawn, and with the drawn box's size, so a headless
        // run has the same obstacles as a visible one.
        o.add<engine::NavSource>().size = b.size;
        if (looks) draw_box(o, std::string("path_test/") + b.name, b.size, engine::rgb(150, 104, 70));
    }
    auto& areas = s.create("FieldAreas", &ground.transform());
    int n = 0;
    for (const Area& a : kAreas) {
        auto& o = s.create("FieldArea" + std::to_string(n), &areas.transform());
        o.transform().local_position = a.centre;
        auto& point = o.add<RandomPoint>();
        point.SphereRadius = a.radius;
        // The wanderers and `AiControl` are later given this list, so the field has to be built
        // before either of them is set up.
        c.RandomPoints.push_back(&point);
        if (looks) draw_disc(o, "path_test/area" + std::to_string(n), a.radius, engine::rgb(236, 214, 120));
        ++n;
    }
}

std::vector<engine::Ref<engine::NavAgent>> build_agents(engine::Scene& s, bool looks) {
    std::vector<engine::Ref<engine::NavAgent>> out;
    auto& row = s.create("PathAgents");
    for (std::size_t i = 0; i < kAgentKinds.size(); ++i) {
        // Spaced 3 m apart and centred on the field: six agents stand at -7.5, -4.5 and so on up
        // to 7.5. A seventh would land at 10.5, beyond the field's edge at 9.
        float x = -7.5f + 3.f * static_cast<float>(i);
        auto& o = s.create("PathAgent" + std::to_string(i), &row.transform());
        o.transform().local_position = {x, 0.f, kRowZ};
        auto& agent = o.add<engine::NavAgent>();
        agent.speed = 2.f;
        agent.radius = 0.35f;
        agent.height = 1.f;
        agent.acceleration = 6.f;
        agent.angular_speed = 360.f;
        agent.avoidance = engine::NavAvoidance::Medium;
        if (looks) art::dress_animal(o, kAgentKinds[i]);
        out.push_back(&agent);
    }
    return out;
}

std::vector<engine::Ref<Animal>> build_wanderers(engine::Scene& s, const Container& c, bool looks) {
    std::vector<engine::Ref<Animal>> out;
    auto& herd = s.create("StandAloneAnimals");
    int n = 0;
    for (const Wanderer& w : kWanderers) {
        auto& o = s.create("Animal" + std::to_string(n++), &herd.transform());
        o.set_layer(layers::kAnimals);
        o.transform().local_position = w.at;
        // `n` was already raised when the name was made, so Animal0 is turned by 60 degrees,
        // Animal1 by 120, and the last by 240.
        o.transform().local_rotation = engine::yaw_rotation(60.f * static_cast<float>(n));
        // A child of the animal, 3 m along its own z axis, so the point it is given to run to
        // turns and moves with it.
        auto& flee = s.create("FleePoint", &o.transform());
        flee.transform().local_position = {0.f, 0.f, 3.f};

        auto& agent = o.add<engine::NavAgent>();
        agent.radius = 0.35f;
        agent.height = 1.f;
        agent.acceleration = 6.f;
        agent.angular_speed = 360.f;
        agent.avoidance = engine::NavAvoidance::Medium;
        // The trigger volume is the body: two animals meet when they touch.
        auto& body = o.add<engine::SphereCollider>();
        body.is_trigger = true;
        // Wider than the agent's 0.35, so two animals' triggers touch at 1.2 m between centres,
        // before their agent radii would at 0.7 m. The closest pair starts about 1.58 m apart, so
        // none are touching at the start.
        body.radius = 0.6f;
        body.center = {0.f, 0.5f, 0.f};
        o.add<engine::PhysicsBody>();
        auto& animator = o.add<engine::Animator>();
        o.add<Animation_animal>()._animator = &animator;

        auto& a = o.add<Animal>();
        a.animalType = w.kind;
        a.Weight = animal_weight(w.kind);
        a.animalSettings = &kSettings;
        a.state = Animal::State::stay;
        a.priority = 40;
        a.rotateSpeed = 0.12f;
        a.patrol_Sphere_Raduis = 3.f;
        a.zone_to_run = &flee.transform();
        a.active = true;
        a.rngPointList = c.RandomPoints;
        if (looks) art::dress_animal(o, w.kind);
        out.push_back(&a);
    }
    return out;
}

// The camera keeps the field in view between the report at the top and the buttons.
void build_camera_and_light(engine::Scene& s, engine::ui::Canvas& canvas, bool looks) {
    auto& rig = s.create("CameraRig");
    rig.add<engine::Camera>().field_of_view = 40.f;
    auto& framing = rig.add<engine::GroundFraming>();
    // A metre of margin on each side, but a metre less than the field in depth; the 8 m that
    // remain still take in the agents' row at -7.5.
    framing.half_across = kFieldHalf + 1.f;
    framing.half_along = kFieldHalf - 1.f;
    framing.canvas = &canvas;
    // The bands match the controls: the report panel, 250 high and centred 150 below the top, ends
    // at 275, and the buttons, 120 high and centred at 110, reach up to 170. Moving or resizing
    // either means changing these too.
    framing.top_band = 300.f;
    framing.bottom_band = 190.f;
    // The camera and its framing are set up even in a headless run; only the light is left out.
    if (!looks) return;
    auto& sun = s.create("Sun");
    sun.transform().local_rotation = engine::euler_degrees(50.f, 30.f);
    auto& light = sun.add<engine::Light>();
    light.type = engine::Light::Type::Directional;
    light.colour = {1.f, 0.96f, 0.88f};
}

// Builds the canvas, gives the report the three text lines it writes to, and wires the buttons.
// The canvas is returned because the camera framing needs it. `ai`, `go` and `report` are captured
// by reference, so they must live as long as the buttons; here all are components of the same
// scene.
engine::ui::Canvas& build_controls(engine::Scene& s, PathTestReport& report, AiControl& ai, wtf& go,
                                   const std::vector<engine::Ref<Animal>>& herd) {
    s.create("EventSystem").add<engine::ui::EventSystem>();
    engine::ui::Canvas& canvas = ui_canvas(s, "Canvas");
    engine::Transform& root = canvas.transform();

    auto& top = ui_panel(s, root, "ReportPanel", {0.5f, 1.f}, {0.f, -150.f}, {900.f, 250.f}, palette::kPanelDark,
                         "", 36.f);
    top.raycast_target = false;
    ui_text(s, top.transform(), "PathTestTitle", {0.5f, 1.f}, {0.f, -45.f}, {860.f, 70.f}, "PATH TEST", 56.f,
            palette::kGold);
    report.paths = &ui_text(s, top.transform(), "PathReport", {0.5f, 1.f}, {0.f, -105.f}, {860.f, 50.f},
                            "paths not checked yet", 38.f, palette::kTextLight, false);
    report.agents = &ui_text(s, top.transform(), "AgentsReport", {0.5f, 1.f}, {0.f, -153.f}, {860.f, 50.f}, "",
                             38.f, palette::kTextLight, false);
    report.animals = &ui_text(s, top.transform(), "AnimalsReport", {0.5f, 1.f}, {0.f, -201.f}, {860.f, 50.f}, "",
                              38.f, palette::kTextLight, false);

    ui_button(s, root, "CheckPathsButton", {0.5f, 0.f}, {-310.f, 110.f}, {300.f, 120.f}, "CHECK PATHS",
              [&ai, &report] {
                  // The paths have to be planned first, since the report reads its result from the
                  // same `AiControl`.
                  ai.ChechPath();
                  report.ShowPaths();
              },
              palette::kButtonAlt);
    ui_button(s, root, "StartAgentsButton", {0.5f, 0.f}, {0.f, 110.f}, {260.f, 120.f}, "GO",
              [&ai, &go] {
                  // Both components hold the same six agents, so the order matters: where both
                  // give an agent a destination, the later call has the last word.
                  ai.StartAgents();
                  go.StartAgents();
              },
              palette::kButton);
    ui_button(s, root, "WanderButton", {0.5f, 0.f}, {310.f, 110.f}, {300.f, 120.f}, "NEW POINTS",
              [herd] {
                  for (const auto& a : herd)
                      if (a) a->NewPoint();
              },
              palette::kButtonBlue);
    return canvas;
}

}  // namespace

void build_path_test_scene(engine::Scene& s) {
    // Decides only on meshes, animal dressing and the sun; navigation, triggers, controls and
    // camera are built either way.
    const bool looks = !s.engine().headless;
    auto& registry = s.create("Container");
    Container& c = registry.add<Container>();
    build_field(s, c, looks);
    std::vector<engine::Ref<engine::NavAgent>> walkers = build_agents(s, looks);
    std::vector<engine::Ref<Animal>> herd = build_wanderers(s, c, looks);

    auto& ai = s.create("AiControl").add<AiControl>();
    ai._agents = walkers;
    ai.RandomPoints = c.RandomPoints;
    auto& go = s.create("wtf").add<wtf>();
    go.agents = walkers;

    auto& report = s.create("PathTestReport").add<PathTestReport>();
    report.ai = &ai;
    report.walkers = walkers;
    report.herd = herd;
    // `build_controls` runs first, as an argument, so the canvas exists before the camera is
    // framed to it. It also needs `ai`, `go` and `report` to be there already, and until it has
    // run the report has no text lines.
    build_camera_and_light(s, build_controls(s, report, ai, go, herd), looks);
}

void register_path_test_scene(engine::SceneManager& scenes) {
    scenes.register_scene(kPathTestScene, "path_test", build_path_test_scene);
}

}  // namespace content
