#include "content/camera_rig.h"
#include "content/farm_rooms.h"

#include <algorithm>
#include <optional>

#include "audio/sound_controller.h"
#include "content/farm_layout.h"
#include "content/layers.h"
#include "game/container.h"
#include "game/game_controller.h"
#include "game/shop_in_game.h"
#include "herd/animal_paddock.h"
#include "input/camera_animation.h"
#include "input/camera_move.h"
#include "input/herd_framing.h"
#include "input/input_detect.h"
#include "platform/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/motion.h"
#include "platform/physics/physics.h"
#include "platform/sprite.h"
#include "platform/virtual_camera.h"
#include "ui/inventory_container.h"

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

/// The opening flight starts high and far, then sweeps in to the overview.
constexpr Vec3 kOpeningFrom{-46.f, 52.f, -38.f};
constexpr float kOpeningSeconds = 2.4f;
constexpr float kDayFlightSeconds = 1.6f;
/// The lens's field of view when the scene starts, degrees, and the screen shape it is meant for.
constexpr float kFieldOfView = 42.f;
constexpr float kAuthoredAspect = 16.f / 9.f;
/// On a narrow screen the camera opens no wider than this before it backs away instead.
constexpr float kWidestFieldOfView = 62.f;
/// Room kept clear along the picture's edges for the interface (left, bottom, right, top).
const engine::Vec4 kNightMargins{0.03f, 0.13f, 0.03f, 0.1f};
const engine::Vec4 kDayMargins{0.03f, 0.1f, 0.03f, 0.15f};
/// Following the herd keeps wider sides clear: an animal running for the edge stays in the
/// picture while the camera catches up with it, and the bottom clear of the booster bag's
/// button in the corner, so no animal hides under it (and a tap behind one reaches the field).
const engine::Vec4 kFollowingMargins{0.08f, 0.19f, 0.08f, 0.15f};
/// The night after a day keeps its signs clear of the night's buttons along the bottom, and as
/// much room on the left (where each sign's picture stands) as on the right.
const engine::Vec4 kAfterDayMargins{0.045f, 0.22f, 0.045f, 0.12f};

engine::Quat looking_at(Vec3 from, Vec3 to) { return engine::look_rotation(to - from); }

/// The corners of a paddock's sign as large as it may grow for a far view.
std::vector<Vec3> sign_corners(const layout::PaddockSpot& p) {
    std::vector<Vec3> out;
    for (float side : {-1.f, 1.f}) {
        const Vec3& s = layout::kSignSpot;
        Vec2 w = layout::to_world(p, {s.x + side * layout::kSignHalfWidth * layout::kSignGrowth, s.z});
        out.push_back({w.x, 0.f, w.y});
        out.push_back({w.x, layout::kSignTop * layout::kSignGrowth, w.y});
    }
    return out;
}

/// What the day's view must show: every gate with its open leaves, the grazing ground between
/// the gates, every paddock's counter, and (for the nights after the first, seen from here) every
/// sign.
std::vector<Vec3> day_subjects() {
    std::vector<Vec3> out;
    for (const layout::PaddockSpot& p : layout::kPaddocks) {
        for (float x : {-layout::kGateWidth * 0.5f, 0.f, layout::kGateWidth * 0.5f}) {
            Vec2 w = layout::to_world(p, {x, layout::kPaddockHalf + (x == 0.f ? 1.6f : 0.f)});
            out.push_back({w.x, 0.f, w.y});
            out.push_back({w.x, layout::kGateLeafHeight, w.y});
        }
    }
    for (const layout::Area& a : layout::kFieldAreas) out.push_back(a.centre);
    // Each paddock's counter, clear of the day's timer at the top, and its sign: the camera stays
    // here for the nights after the first.
    for (const layout::PaddockSpot& p : layout::kPaddocks) {
        const Vec3& c = layout::kCounterSpot;
        Vec2 w = layout::to_world(p, {c.x, c.z});
        out.push_back({w.x, c.y + 0.8f, w.y});
        for (Vec3 corner : sign_corners(p)) out.push_back(corner);
    }
    return out;
}

/// What the day keeps in sight of one bought paddock: the paddock on the ground, so the player
/// sees where the herd goes home, its gate with both leaves swung open into the field, and its
/// counter over the back of the paddock.
std::vector<Vec3> paddock_day_subjects(const layout::PaddockSpot& p) {
    std::vector<Vec3> out;
    const float w = layout::kGateWidth * 0.5f, h = layout::kPaddockHalf;
    for (Vec2 corner : {Vec2(-h, -h), Vec2(h, -h), Vec2(-h, h), Vec2(h, h)}) {
        Vec2 at = layout::to_world(p, corner);
        out.push_back({at.x, 0.f, at.y});
    }
    // An open leaf swings a little past square, so its tip stands about a leaf's length out.
    for (Vec2 local : {Vec2(-w - 0.4f, h), Vec2(w + 0.4f, h), Vec2(-w - 0.4f, h + w + 0.2f),
                       Vec2(w + 0.4f, h + w + 0.2f), Vec2(0.f, h + 1.6f)}) {
        Vec2 at = layout::to_world(p, local);
        out.push_back({at.x, 0.f, at.y});
        out.push_back({at.x, layout::kGateLeafHeight, at.y});
    }
    const Vec3& c = layout::kCounterSpot;
    Vec2 counter = layout::to_world(p, {c.x, c.z});
    out.push_back({counter.x, c.y + 0.8f, counter.y});
    return out;
}

/// What the nights after a day keep in sight: every paddock's sign, from where the day left the
/// camera, so the next paddock can always be bought.
std::vector<Vec3> every_sign() {
    std::vector<Vec3> out;
    for (const layout::PaddockSpot& p : layout::kPaddocks)
        for (Vec3 corner : sign_corners(p)) out.push_back(corner);
    return out;
}

/// A clip that moves `rig` from one point to another, turning it from looking at one point to
/// looking at another. With reduced motion the clip keeps its length (the day starts at its end)
/// but the rig never stands between the two shots: it holds the first for half the clip, then
/// cuts to the last.
engine::AnimationClip flight(const std::string& name, engine::Transform& rig, Vec3 from, Vec3 to, Vec3 look_from,
                             Vec3 look_to, float seconds) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.duration = seconds;
    engine::VectorKeys move;
    move.keys = {{0.f, from}, {seconds, to}};
    engine::Quat a = looking_at(from, look_from), b = looking_at(to, look_to);
    engine::Ref<engine::Transform> target(&rig);
    clip.curves.push_back([target, move, a, b, seconds](float t) {
        if (!target) return;
        float u = seconds > 0.f ? std::clamp(t / seconds, 0.f, 1.f) : 1.f;
        if (engine::reduced_motion()) {
            const bool landed = u >= 0.5f;
            target->local_position = landed ? move.keys.back().second : move.keys.front().second;
            target->local_rotation = landed ? b : a;
            return;
        }
        target->local_position = move.sample(t);
        u = u * u * (3.f - 2.f * u);
        target->local_rotation = engine::blend(a, b, u);
    });
    return clip;
}

}  // namespace

CameraAnimation& build_camera(engine::Scene& s, Container& c, Game_controller& gc) {
    auto& rig = s.create("CameraRig");
    // It stands where the opening flight starts, so the first frame shows what the flight does.
    rig.transform().local_position = kOpeningFrom;
    rig.transform().local_rotation = looking_at(kOpeningFrom, layout::kOpeningLookAt);
    // The camera hangs below the rig: on a screen of another shape than the authored one it
    // stands back from the rig as far as keeps the view's subjects in the picture.
    auto& lens_object = s.create("MainCamera", &rig.transform());
    auto& cam = lens_object.add<engine::Camera>();
    cam.field_of_view = kFieldOfView;
    // In the day the camera follows the herd; it places the rig before the lens reads it.
    auto& framing = rig.add<HerdFraming>();
    // The rig is steered by its lens; a zoom step glides over a few frames.
    auto& lens = rig.add<engine::VirtualCamera>();
    lens.lens.field_of_view = kFieldOfView;
    lens.damping = 0.08f;
    lens.target = &cam;
    lens.framing.reference_aspect = kAuthoredAspect;
    lens.framing.widest_field_of_view = kWidestFieldOfView;
    lens.framing.resting_field_of_view = kFieldOfView;
    lens.framing.steepest_tilt = 20.f;
    lens.framing.views = {
        {layout::kOpeningCamera, looking_at(layout::kOpeningCamera, layout::kOpeningLookAt), every_sign(),
         kNightMargins},
        {layout::kDayCamera, looking_at(layout::kDayCamera, layout::kDayLookAt), day_subjects(), kDayMargins},
    };

    // The audio listener hangs over the field; zooming in lowers it towards the animals.
    auto& listener = s.create("AudioListener");
    listener.transform().local_position = {layout::kOpeningLookAt.x, 20.f, layout::kOpeningLookAt.z};
    // It faces the way the camera looks, so a sound on the right of the screen is heard on the right.
    listener.transform().local_rotation = engine::yaw_rotation(engine::yaw_of(rig.transform().local_rotation));
    listener.add<engine::AudioListener>();

    auto& move = rig.add<CameraMove>();
    // A finger moved one pixel drags the ground by about one pixel at the day view.
    move.speed = 1.8f;
    // The rig may wander as far as keeps the field and the paddocks in sight.
    move.minX = -32.f;
    move.maxX = -4.f;
    move.minZ = -33.f;
    move.maxZ = -6.f;
    move.ZoomMin = 10.f;
    move.ZoomMax = 70.f;
    move.isMobileInput = s.engine().touch_input;
    move.AudioListener = &listener;
    move.fingerSwipe_tutorial = gc.fingerSwipe_tutorial;
    move.finger_tutorial = gc.finger_tutorial;

    move.following = &framing;

    for (AnimalPaddock* p : c.paddocks())
        framing.paddocks.push_back({p, paddock_day_subjects(layout::paddock_of(p->type))});
    framing.night_keep = every_sign();
    framing.day_margins = kFollowingMargins;
    framing.night_margins = kAfterDayMargins;
    framing.day_view = 1;
    framing.narrowest_field_of_view = move.ZoomMin;
    framing.lens = &lens;
    framing.move = &move;
    framing.core = &gc.core();
    framing.listen();

    auto& flights = rig.add<engine::Animator>();
    auto& anim = rig.add<CameraAnimation>();
    for (AnimalPaddock* p : c.paddocks()) anim.paddocks.push_back(p);
    anim.inputMouse = c.inputMouse;
    // Through references that lapse with their owners, as the camera's own ones did.
    engine::Ref<Game_controller> controller(&gc);
    anim.opening.AcivateFingerTutorial = [controller] {
        if (controller) controller->AcivateFingerTutorial();
    };
    anim.opening.first_days = [controller]() -> std::optional<FirstDays> {
        if (!controller) return std::nullopt;
        return controller->first_days();
    };
    anim.opening.StartDayTimer = [controller] {
        if (controller) controller->DayIsActive = true;
    };
    anim.animation = &flights;
    anim.framing = &framing;

    engine::Transform& t = rig.transform();
    engine::AnimationClip idle;
    idle.name = "Idle";
    idle.duration = 0.f;
    flights.add_state("Idle", idle);
    engine::AnimationClip opening = flight("Opening", t, kOpeningFrom, layout::kOpeningCamera, layout::kOpeningLookAt,
                                           layout::kOpeningLookAt, kOpeningSeconds);
    engine::Ref<CameraAnimation> owner(&anim);
    opening.on_end = [owner] {
        if (owner) owner->EndStartGameAnimation();
    };
    flights.add_state("Opening", opening);
    engine::AnimationClip day = flight("DayStart", t, layout::kOpeningCamera, layout::kDayCamera,
                                       layout::kOpeningLookAt, layout::kDayLookAt, kDayFlightSeconds);
    day.on_end = [owner] {
        if (owner) owner->AnimationEded();
    };
    flights.add_state("DayStart", day);
    flights.add_transition({.to = "Opening", .trigger = "StartGame"});
    flights.add_transition({.to = "DayStart", .trigger = "StartCameraMove"});
    flights.set_enabled(false);
    return anim;
}

InputDetect& build_tap_marker(engine::Scene& s, Container& c, Game_controller& gc) {
    auto& marker = s.create("TapMarker");
    auto& input = marker.add<InputDetect>();
    input.taps.TappedInManagerMode = [](engine::SceneObject& tapped) {
        if (ShopInGame* shop = tapped.get<ShopInGame>()) shop->BuyAnimal();
    };
    // On the walkthrough day that teaches the boosters, setting the feed down is its next step
    // (the walkthrough hears it).
    engine::Ref<Game_controller> controller(&gc);
    input.taps.FeedPlaced = [controller] {
        if (controller) controller->core().events.publish(FeedDropped{});
    };
    input._soundController = c._soundController;
    input.inventory = c.Inventory_ui;
    input.sphere_radius = 3.2f;
    input.layer = layers::kScareSphere;
    input.layerToRay = layers::kTapRay;
    input.isMobileInput = s.engine().touch_input;
    c.inputMouse = &input;

    // The marker's sprite flashes and fades each time a tap scares.
    auto& shadow = s.create("TapShadow", &marker.transform());
    shadow.transform().local_position = {0.f, 0.05f, 0.f};
    auto& sprite = shadow.add<engine::SpriteRenderer>();
    sprite.sprite = "tap_ring";
    sprite.size = {2.f * input.sphere_radius, 2.f * input.sphere_radius};
    sprite.color = {1.f, 1.f, 1.f, 0.f};
    auto& fade = shadow.add<engine::Animator>();
    engine::AnimationClip rest;
    rest.duration = 0.f;
    fade.add_state("Rest", rest);
    engine::AnimationClip flash;
    flash.name = "Shadow";
    flash.duration = 0.6f;
    engine::Ref<engine::SpriteRenderer> sr(&sprite);
    flash.curves.push_back([sr](float t) {
        if (!sr) return;
        float u = t / 0.6f;
        sr->color.w = u < 0.2f ? u / 0.2f * 0.85f : 0.85f * (1.f - (u - 0.2f) / 0.8f);
        // The ring grows as it flashes, unless the player asked for less motion: then it only fades.
        float grow = engine::reduced_motion() ? 1.f : 0.6f + 0.4f * std::min(1.f, u * 2.f);
        sr->object().transform().local_scale = engine::Vec3(grow);
    });
    fade.add_state("Shadow", flash);
    fade.add_transition({.to = "Shadow", .trigger = "Shadow"});
    fade.add_transition({.from = "Shadow", .to = "Rest", .after_end = true});
    input.shadowSprite = &fade;
    return input;
}

void build_tap_ground(engine::Scene& s) {
    auto& ground = s.create("TapGround");
    ground.set_layer(layers::kGround);
    ground.transform().local_position = {0.f, -0.05f, 0.f};
    auto& box = ground.add<engine::BoxCollider>();
    box.size = {layout::kFieldHalf * 2.f + 20.f, 0.1f, layout::kFieldHalf * 2.f + 20.f};
}

}  // namespace content
