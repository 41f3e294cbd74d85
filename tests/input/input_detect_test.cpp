/*
 * Touches and mouse clicks are fed into a small running scene, and the outcome is read back from
 * the scare counter, the fear clips heard, the marker's position and the particles drawn. The
 * fixture builds the scene, turns world points into screen points and plays each input step in a
 * frame of its own. Touch and mouse take separate paths, so the helpers set isMobileInput before
 * they feed anything. Each test gets a fresh fixture, which is why most of them compare the
 * counter with a plain number.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/sound_controller.h"
#include "game/game_controller.h"
#include "game/shop_in_game.h"
#include "input/ignore_raycast_ui.h"
#include "input/input_detect.h"
#include "input/scare_effects.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/scene_render.h"
#include "platform/ui/ui.h"
#include "support/audio.h"
#include "support/bare_farm.h"

using namespace farm;

using namespace engine;

namespace {

// A camera above a strip of ground, a gate standing on the ground ahead, and field input.
// The fixture is also a farm whose first days' script the field asks; its walkthrough pages are
// set per test.
class FieldInput : public ::testing::Test, protected BareFarm {
protected:
    void SetUp() override {
        auto& cam = scene.create("Camera");
        cam.transform().local_position = {0.f, 10.f, -10.f};
        cam.transform().local_rotation = look_rotation(Vec3(0.f) - cam.transform().local_position);
        camera = &cam.add<Camera>();

        auto& ground = scene.create("Ground");
        ground.set_layer(10);
        ground.transform().local_position = {0.f, -0.05f, 0.f};  // its top is the plane y = 0
        ground.add<BoxCollider>().size = {60.f, 0.1f, 60.f};

        gate = &scene.create("Gate");
        gate->tag = "Gate";
        gate->set_layer(8);
        gate->transform().local_position = {6.f, 1.f, 0.f};
        gate->add<BoxCollider>().size = {2.f, 2.f, 0.3f};

        auto& sound_object = scene.create("Sounds");
        sounds = &sound_object.add<SoundController>();
        sounds->_audioSource = &sound_object.add<AudioSource>();
        sounds->Fear = testing_support::named_clip("Fear");

        auto& marker = scene.create("TapMarker");
        input = &marker.add<InputDetect>();
        input->camera = camera;
        input->_soundController = sounds;
        // The mask holds the ground's layer 10 and the gate's layer 8, so a collider on another
        // layer, such as 3, is passed over by the tap's ray.
        input->layerToRay = (1u << 10) | (1u << 8);
        input->sphere_radius = 3.f;
        input->InGame = true;

        auto& canvas = scene.create("Canvas");
        canvas.add<ui::Canvas>().reference_resolution = {1280.f, 720.f};
        canvas.add<ui::UiRect>().stretch();
        auto& panel = scene.create("Panel", &canvas.transform());
        // The interface tests press at (100, 100), so the panel has to cover that point.
        panel.add<ui::UiRect>().place({0.f, 0.f}, {50.f, 50.f}, {100.f, 100.f});
        panel_image = &panel.add<ui::Image>();
        // One frame runs before any input, so a test's first press does not fall in the scene's
        // very first frame.
        scene.frame(1.f / 60.f);
    }

    // The point must be one the camera can project: the result is an optional and is read without
    // a check.
    Vec2 screen_of(Vec3 world) { return *camera->world_to_screen(world); }

    // Each step is one frame: the input state is turned over first, then fed, then the scene runs
    // on it. Events fed in one step therefore arrive together, and events that must be seen apart
    // need separate steps.
    void touch_frames(std::initializer_list<std::function<void(InputState&)>> steps) {
        for (auto& step : steps) {
            engine.input.new_frame();
            step(engine.input);
            scene.frame(1.f / 60.f);
        }
    }
    // Presses, slides right by the given pixels, lifts, then runs one frame with no new events, so
    // whatever follows the lift has happened before a test looks.
    void touch_tap(Vec2 at, float moved) {
        input->isMobileInput = true;
        touch_frames({[=](InputState& in) { in.touch_down(0, at); },
                      [=](InputState& in) { in.touch_move(0, at + Vec2(moved, 0.f)); },
                      [](InputState& in) { in.touch_up(0); }, [](InputState&) {}});
    }
    // The pointer moves and presses in the same frame, so the press already lands at the given
    // point; the release comes a frame later.
    void mouse_click(Vec2 at) {
        input->isMobileInput = false;
        touch_frames({[=](InputState& in) {
                          in.mouse_move(at);
                          in.mouse_press(MouseButton::Primary);
                      },
                      [](InputState& in) { in.mouse_release(MouseButton::Primary); }});
    }
    int fear_sounds() const { return testing_support::heard(engine.null_audio(), sounds->Fear); }

    MemoryPreferenceStore prefs;
    Engine engine{prefs};
    Scene scene{engine};
    Camera* camera = nullptr;
    SceneObject* gate = nullptr;
    SoundController* sounds = nullptr;
    InputDetect* input = nullptr;
    ui::Image* panel_image = nullptr;
};

}  // namespace

TEST_F(FieldInput, ATouchIsATapOnlyWithinTenPixelsOfWhereItBegan) {
    struct Case {
        float moved;
        int scares;
    } cases[] = {{0.f, 1}, {10.f, 1}, {11.f, 0}};
    for (const Case& c : cases) {
        // The counter keeps growing through the loop, so each case is judged by the difference.
        int before = input->scares;
        touch_tap(screen_of({-2.f, 0.f, 2.f}), c.moved);
        EXPECT_EQ(input->scares - before, c.scares) << "moved " << c.moved;
        EXPECT_FALSE(input->IsMoving) << "the lifted finger ends its drag";
    }
}

TEST_F(FieldInput, TwoFingersNeverTap) {
    input->isMobileInput = true;
    Vec2 p = screen_of({-2.f, 0.f, 2.f});
    // Both fingers land in one frame and lift in one frame, so there is no moment when a single
    // finger could pass for a tap.
    touch_frames({[=](InputState& in) {
                      in.touch_down(0, p);
                      in.touch_down(1, p + Vec2(200.f, 0.f));
                  },
                  [](InputState& in) {
                      in.touch_up(0);
                      in.touch_up(1);
                  },
                  [](InputState&) {}});
    EXPECT_EQ(input->scares, 0);
}

TEST_F(FieldInput, AMouseClickScaresAtThePressAndPlaysTheFearSoundWithNoAnimalNear) {
    Vec3 ground{-3.f, 0.f, 4.f};
    mouse_click(screen_of(ground));
    EXPECT_EQ(input->scares, 1);
    EXPECT_EQ(fear_sounds(), 1);
    // The detector sits on the marker object, so its own position tells where the scare landed.
    Vec3 marker = input->transform().position();
    EXPECT_NEAR(marker.x, ground.x, 0.05f);
    EXPECT_NEAR(marker.z, ground.z, 0.05f);
    EXPECT_EQ(marker.y, 0.f);
}

TEST_F(FieldInput, NoScareOnAGateUnderTheInterfaceInATutorialOrDuringTheBoosterTutorial) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Vec3 at;
    } cases[] = {
        {"gate", [] {}, {6.f, 1.f, 0.f}},
        {"interface", [] {}, {0.f, 0.f, 0.f}},
        {"tutorial page", [this] { input->TutorialIsActive = true; }, {-2.f, 0.f, 2.f}},
        // The booster walkthrough's first page asks for the booster panel before any scare.
        {"booster tutorial", [this] { core.shown_pages = [] { return FirstDays::Pages{-1, 0}; }; },
         {-2.f, 0.f, 2.f}},
        // A day's panel of the first days holds the whole field.
        {"day panel", [this] { core.shown_pages = [] { return FirstDays::Pages{-1, -1, 0}; }; }, {-2.f, 0.f, 2.f}},
    };
    input->core = &core;
    for (const Case& c : cases) {
        // Whatever the previous case arranged is undone first; a page left showing could block the
        // scare and hide a failure in the next case.
        input->TutorialIsActive = false;
        core.shown_pages = nullptr;
        c.arrange();
        // The interface case ignores its world point and presses on the panel's pixels instead.
        Vec2 p = std::string(c.what) == "interface" ? Vec2(100.f, 100.f) : screen_of(c.at);
        mouse_click(p);
        EXPECT_EQ(input->scares, 0) << c.what;
        EXPECT_EQ(fear_sounds(), 0) << c.what;
    }
}

TEST_F(FieldInput, AShutGateOffTheRayMaskLetsTheTapThroughToTheGround) {
    // Layer 3 is outside the mask. The ray from (0, 10, -10) through (6, 1, 0) goes on past the
    // gate and meets the ground near (6.7, 0, 1.1), well inside the 60 by 60 strip.
    gate->set_layer(3);
    mouse_click(screen_of({6.f, 1.f, 0.f}));
    EXPECT_EQ(input->scares, 1);
}

TEST_F(FieldInput, IgnoredInterfaceElementsDoNotBlockTaps) {
    panel_image->object().add<IgnoreRaycastUI>();
    EXPECT_FALSE(input->IsMouseOverUiWithIgnores());
    // The same press is stopped by the panel in the interface case above, so the added component
    // alone makes the difference.
    mouse_click({100.f, 100.f});
    EXPECT_EQ(input->scares, 1) << "the tap passes the ignored panel and lands on the ground";
}

TEST_F(FieldInput, InTheManagerModeATapOnAShopSignDoesNotScare) {
    input->InGame = false;
    auto& sign = scene.create("Sign");
    sign.transform().local_position = {0.f, 0.5f, 0.f};
    sign.add<BoxCollider>().size = {2.f, 1.f, 0.5f};
    auto& shop = sign.add<ShopInGame>();
    (void)shop;
    // No controller is wired, so the purchase itself does nothing; the tap must still find the sign
    // and must not scare.
    mouse_click(screen_of({0.f, 0.5f, 0.f}));
    EXPECT_EQ(input->scares, 0);
    EXPECT_EQ(fear_sounds(), 0);
}

TEST_F(FieldInput, ATouchThatCameDownOnTheInterfaceDoesNotScareWhenItsPanelClosesAsItLifts) {
    input->isMobileInput = true;
    SceneObject& panel = panel_image->object();
    touch_frames({[](InputState& in) { in.touch_down(0, {100.f, 100.f}); },
                  [&panel](InputState& in) {
                      // The panel goes before the lift within the same step, so at the lift
                      // nothing covers the point. Only where the touch began can still rule the
                      // scare out.
                      panel.set_active(false);  // the control lifted off closed it
                      in.touch_up(0);
                  },
                  [](InputState&) {}});
    EXPECT_EQ(input->scares, 0);
    // The next tap there, on the bare ground, scares.
    touch_tap({100.f, 100.f}, 0.f);
    EXPECT_EQ(input->scares, 1);
}

TEST_F(FieldInput, AScareThrowsSparklesAndDustWhereTheTapLanded) {
    input->object().add<ScareEffects>();
    input->object().add<ParticleSystem>();
    scene.frame(1.f / 60.f);
    RenderAssets assets;
    auto particles = [&] { return build_render_frame(scene, assets, {}).particles; };
    EXPECT_TRUE(particles().empty());

    Vec3 tapped(-2.f, 0.f, 3.f);
    mouse_click(screen_of(tapped));
    ASSERT_EQ(input->scares, 1);
    auto thrown = particles();
    // This must stop the test, since the loop below would pass on an empty list.
    ASSERT_FALSE(thrown.empty());
    // The click takes two frames, a thirtieth of a second, so the particles are still close to
    // where they were thrown.
    for (const Particle& p : thrown) EXPECT_LT(glm::distance(p.position, tapped), 1.5f);
}
