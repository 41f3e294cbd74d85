// The real game scene, dressed and drawn offscreen: after sunrise, from beside the pig pen, the
// picture shows sky, grass and pigs, at the lowest and at a shadowed quality. Skips only where no
// GL context can be made at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/offscreen_gl.h"
#include "app/game_frame.h"
#include "app/runner.h"
#include "content/art/farm_dressing.h"
#include "content/scenes.h"
#include "game/sun.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_render.h"
#include "platform/scene_manager.h"
#include "platform/virtual_camera.h"
#include "platform/window.h"

using namespace farm;

namespace {

using namespace engine;

struct Counts {
    int sky = 0, grass = 0, pink = 0;
};

Counts classify(const Bitmap& img, int y0, int y1) {
    Counts c;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x) {
            Vec4 p = img.at(x, y) * 255.f;
            if (p.z > p.x + 25.f && p.z > p.y) ++c.sky;
            if (p.y > p.x + 15.f && p.y > p.z + 15.f) ++c.grass;
            if (p.x > p.y + 35.f && p.x > 150.f && p.z > p.y) ++c.pink;
        }
    return c;
}

TEST(GameRender, TheDressedFarmShowsSkyGrassAndItsAnimals) {
    std::string error;
    auto window = test_support::open_offscreen_window(&error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    auto renderer = Renderer::create(&error);
    ASSERT_TRUE(renderer) << error;

    constexpr int W = 480, H = 270;
    MemoryPreferenceStore prefs;
    prefs.set_int("Pig_paddock", 1);
    prefs.set_int("Pig_count", 4);
    Engine eng(prefs, 3);
    eng.headless = false;  // a run that draws: the scene is dressed
    eng.screen_width = W;
    eng.screen_height = H;
    SceneManager scenes(eng);
    eng.scenes = &scenes;
    content::register_scenes(scenes);
    scenes.load(content::kGameScene);
    app::Runner runner(eng, scenes);
    for (int i = 0; i < 60; ++i) runner.frame();
    ASSERT_NE(Sun::_instance, nullptr);
    Sun::_instance->SunStart();
    for (int i = 0; i < 240; ++i) runner.frame();

    // Stand in the field before the pig pen's gate, looking in over the fence towards the trees,
    // with the shop signs away as in the day (at night the pen's sign arches over the gate).
    Scene& scene = *runner.scene();
    if (SceneObject* signs = scene.find("ManagerPanel")) signs->set_active(false);
    SceneObject* pen = scene.find("PigPaddock");
    SceneObject* rig = scene.find("CameraRig");
    ASSERT_TRUE(pen && rig);
    Vec3 centre = pen->transform().position();
    Vec3 out = pen->transform().forward();
    Vec3 eye = centre + out * 14.f + Vec3(0.f, 3.5f, 0.f);
    rig->transform().set_position(eye);
    rig->transform().set_rotation(look_rotation(centre + Vec3(0.f, 0.5f, 0.f) - eye));
    rig->get<VirtualCamera>()->lens.field_of_view = 60.f;
    // The camera hangs below the rig; drawn at once, it stands at the rig itself.
    Camera* camera = rig->get_in_children<Camera>();
    ASSERT_TRUE(camera);
    camera->field_of_view = 60.f;
    camera->transform().local_position = Vec3(0.f);

    RenderFrame frame = app::game_frame(scene, W, H, false);  // the welcome panel would hide the pen
    EXPECT_GT(frame.meshes.size(), 200u) << "the farm is dressed";
    for (int preset : {0, 1}) {
        SCOPED_TRACE(preset);
        renderer->set_quality(quality_preset(preset));
        Bitmap img;
        renderer->render_to_image(art::game_assets(), frame, W, H, img);
        if (const char* dump = std::getenv("PASTURINE_RENDER_TEST_DUMP")) write_png(img, dump);
        Counts top = classify(img, 0, H / 8), bottom = classify(img, H * 3 / 4, H),
               middle = classify(img, H / 4, H * 3 / 4);
        EXPECT_GT(top.sky, W * (H / 8) / 3);
        EXPECT_GT(bottom.grass, W * (H / 4) / 2);
        // Four pigs wandering in the pen, some half behind the sign or each other, still give many
        // times the few pink pixels the scenery has without them.
        EXPECT_GT(middle.pink, 60);
    }
}

}  // namespace
