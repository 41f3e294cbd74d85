// The renderer drawing offscreen: a small scene walked into a frame shows sky, ground and an
// animal; equal meshes become one instanced call; interface masks clip what they cover. Skips
// only where no GL context can be made at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "content/art/farm_art.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_render.h"
#include "platform/scene.h"
#include "platform/window.h"

namespace {

using namespace engine;

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WindowOptions wo;
        wo.offscreen = true;
        wo.width = 64;
        wo.height = 64;
        std::string error;
        window = Window::open(wo, &error);
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        renderer = Renderer::create(&error);
        ASSERT_TRUE(renderer) << error;
    }

    struct Counts {
        int sky = 0, ground = 0, pink = 0, white = 0;
    };
    static Counts classify(const Bitmap& img, int x0, int y0, int x1, int y1) {
        Counts c;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Vec4 p = img.at(x, y) * 255.f;
                if (p.z > p.x + 25.f && p.z > p.y) ++c.sky;
                if (p.y > p.x + 15.f && p.y > p.z + 15.f) ++c.ground;
                if (p.x > p.y + 35.f && p.x > 150.f && p.z > p.y) ++c.pink;
                if (p.x > 240.f && p.y > 240.f && p.z > 240.f) ++c.white;
            }
        return c;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    RenderAssets assets;
};

TEST_F(RenderTest, SceneShowsSkyGroundAndAnimal) {
    MemoryPreferenceStore prefs;
    Engine eng(prefs);
    eng.screen_width = 320;
    eng.screen_height = 240;
    Scene scene(eng);

    MaterialId flat = assets.add_material("flat", Material{});
    MeshData ground;
    add_box(ground, Mat4(1.f), Vec3(40.f, 0.2f, 40.f), rgb(110, 180, 70));
    MeshData pig;
    art::AnimalModel model = art::build_animal(AnimalKind::Pig);
    auto pose = art::pose_animal(model, art::Motion::Idle, 0.f);
    for (std::size_t i = 0; i < model.parts.size(); ++i) pig.append(model.parts[i].mesh, pose[i]);

    SceneObject& cam = scene.create("camera");
    // In front of the pig (it faces +z), low enough to see the horizon.
    Vec3 eye(1.2f, 1.1f, 3.f);
    cam.transform().set_position(eye);
    cam.transform().set_rotation(look_rotation(Vec3(0.f, 0.8f, 0.f) - eye));
    cam.add<Camera>();
    SceneObject& sun = scene.create("sun");
    sun.transform().set_rotation(look_rotation(Vec3(0.3f, -1.f, 0.4f)));
    sun.add<Light>().type = Light::Type::Directional;
    SceneObject& g = scene.create("ground");
    g.transform().set_position(Vec3(0.f, -0.1f, 0.f));
    auto& gr = g.add<MeshRenderer>();
    gr.mesh = assets.add_mesh("ground", ground);
    gr.material = flat;
    SceneObject& p = scene.create("pig");
    auto& pr = p.add<MeshRenderer>();
    pr.mesh = assets.add_mesh("pig", pig);
    pr.material = flat;

    SceneRenderOptions opt;
    opt.screen = Vec2(320.f, 240.f);
    RenderFrame frame = build_render_frame(scene, assets, opt);
    ASSERT_EQ(frame.meshes.size(), 2u);

    for (int preset : {0, 2}) {
        renderer->set_quality(quality_preset(preset));
        Bitmap img;
        RenderStats st = renderer->render_to_image(assets, frame, 320, 240, img);
        ASSERT_EQ(img.width, 320);
        if (const char* dump = std::getenv("PASTURINE_RENDER_TEST_DUMP")) write_png(img, dump);
        EXPECT_GE(st.triangles, long(pig.triangle_count() + ground.triangle_count()));
        EXPECT_GT(classify(img, 0, 0, 320, 30).sky, 320 * 20) << "preset " << preset;
        EXPECT_GT(classify(img, 0, 200, 320, 240).ground, 320 * 30) << "preset " << preset;
        EXPECT_GT(classify(img, 100, 60, 220, 200).pink, 1500) << "preset " << preset;
    }
}

TEST_F(RenderTest, EqualMeshAndMaterialDrawAsOneInstancedCall) {
    MeshData box;
    add_box(box, Mat4(1.f), Vec3(1.f), rgb(200, 120, 60));
    MeshId a = assets.add_mesh("a", box), b = assets.add_mesh("b", box);
    MaterialId m1 = assets.add_material("m1", Material{}), m2 = assets.add_material("m2", Material{});
    RenderFrame frame;
    frame.camera.position = Vec3(0.f, 10.f, -30.f);
    frame.camera.rotation = look_rotation(-frame.camera.position);
    // Interleaved on purpose: grouping must not depend on the order of the list.
    for (int i = 0; i < 60; ++i) {
        Mat4 at = glm::translate(Mat4(1.f), Vec3(float(i % 10) * 2.f - 9.f, 0.f, float(i / 10) * 2.f));
        frame.meshes.push_back({i % 3 == 0 ? b : a, i % 2 ? m2 : m1, at, Vec4(1.f)});
    }
    Bitmap img;
    RenderStats st = renderer->render_to_image(assets, frame, 160, 120, img);
    EXPECT_EQ(st.mesh_draws, 60);
    EXPECT_EQ(st.mesh_batches, 4);  // {a, b} x {m1, m2}
    EXPECT_EQ(st.triangles, 1 + 60 * 12);
}

TEST_F(RenderTest, InterfaceMaskClipsWhatItCovers) {
    RenderFrame frame;  // sky only behind the interface
    UiItem mask;
    mask.kind = UiItem::Kind::MaskBegin;
    mask.position = Vec2(0.f, 0.f);
    mask.size = Vec2(80.f, 120.f);  // the left half
    mask.mask_level = 1;
    UiItem inside;
    inside.size = Vec2(160.f, 120.f);  // covers everything, but only inside the mask
    inside.mask_level = 1;
    UiItem end = mask;
    end.kind = UiItem::Kind::MaskEnd;
    UiItem after;  // after the mask ends, level 0 draws anywhere
    after.position = Vec2(140.f, 0.f);
    after.size = Vec2(20.f, 120.f);
    frame.ui = {mask, inside, end, after};
    Bitmap img;
    renderer->render_to_image(assets, frame, 160, 120, img);
    EXPECT_EQ(classify(img, 0, 0, 80, 120).white, 80 * 120);
    EXPECT_EQ(classify(img, 80, 0, 140, 120).white, 0);
    EXPECT_EQ(classify(img, 140, 0, 160, 120).white, 20 * 120);
}

// An inverted mask test cuts its image away inside the mask and keeps it outside (a spotlight).
TEST_F(RenderTest, AnInvertedMaskTestDrawsOnlyOutsideTheMask) {
    RenderFrame frame;
    UiItem hole;
    hole.kind = UiItem::Kind::MaskBegin;
    hole.position = Vec2(40.f, 30.f);
    hole.size = Vec2(80.f, 60.f);
    hole.mask_level = 1;
    UiItem shade;
    shade.size = Vec2(160.f, 120.f);
    shade.mask_level = 1;
    shade.outside_mask = true;
    UiItem end = hole;
    end.kind = UiItem::Kind::MaskEnd;
    frame.ui = {hole, shade, end};
    Bitmap img;
    renderer->render_to_image(assets, frame, 160, 120, img);
    EXPECT_EQ(classify(img, 40, 30, 120, 90).white, 0) << "cut away inside the mask";
    EXPECT_EQ(classify(img, 0, 0, 40, 120).white, 40 * 120) << "drawn outside it";
    EXPECT_EQ(classify(img, 120, 0, 160, 120).white, 40 * 120);
}

// Every animal is made of rigid parts a motion can turn, and stands on the ground.
TEST(AnimalArt, PartsStandOnTheGround) {
    std::vector<art::AnimalModel> models;
    for (AnimalKind k : kAllKinds) models.push_back(art::build_animal(k));
    models.push_back(art::build_dog());
    for (const art::AnimalModel& m : models) {
        SCOPED_TRACE(m.name);
        EXPECT_GE(m.part("body"), 0);
        EXPECT_GE(m.part("head"), 0);
        int legs = 0;
        for (const auto& p : m.parts) {
            EXPECT_FALSE(p.mesh.empty()) << p.name;
            if (p.name.rfind("leg", 0) == 0) ++legs;
        }
        EXPECT_TRUE(legs == 2 || legs == 4) << legs;
        float lowest = 1e9f, highest = -1e9f;
        auto pose = art::pose_animal(m, art::Motion::Idle, 0.f);
        for (std::size_t i = 0; i < m.parts.size(); ++i)
            for (const Vertex& v : m.parts[i].mesh.vertices) {
                Vec3 w = Vec3(pose[i] * Vec4(v.position, 1.f));
                lowest = std::min(lowest, w.y);
                highest = std::max(highest, w.y);
            }
        EXPECT_NEAR(lowest, 0.f, 0.05f);
        EXPECT_NEAR(highest, m.height, m.height * 0.25f);
    }
}

}  // namespace
