// The renderer drawing offscreen: a small scene walked into a frame shows sky, ground and an
// animal; equal meshes become one instanced call; interface masks clip what they cover. Skips
// only where no GL context can be made at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <memory>

#include "support/offscreen_gl.h"
#include "content/art/farm_art.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_render.h"
#include "platform/scene.h"
#include "platform/window.h"

using namespace farm;

namespace {

using namespace engine;

// Each test gets its own window, renderer and empty asset store, so mesh and texture names never
// meet between tests. The usual path is to register meshes and materials in `assets`, fill a
// RenderFrame by hand or walk a Scene into one, draw it into a Bitmap, then judge the picture by
// counting pixels and the work done by reading RenderStats.
class RenderTest : public ::testing::Test {
  protected:
    // Both ways out stop the test body from running: a missing window marks the test skipped,
    // while a renderer that cannot be created on a working window is a failure.
    void SetUp() override {
        std::string error;
        window = test_support::open_offscreen_window(&error);
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        renderer = Renderer::create(&error);
        ASSERT_TRUE(renderer) << error;
    }

    struct Counts {
        int sky = 0, ground = 0, pink = 0, white = 0;
    };
    // Counts pixels in the half-open box from (x0, y0) to (x1, y1), with row 0 at the top of the
    // picture. The colour tests compare channels rather than match exact values, so lighting may
    // shift a colour and still count: the ground's (110, 180, 70) passes as green because 180
    // exceeds both 125 and 85. The tests are independent, so one pixel may raise two counters;
    // (160, 100, 200) is both sky and pink.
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

    // Members are destroyed from last to first, so the renderer goes before the window it was made
    // on. Keep the window declared above it.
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
    // Bakes the pose into the vertices: the pig becomes one plain mesh with no parts, so the scene
    // object below needs no part objects.
    for (std::size_t i = 0; i < model.parts.size(); ++i) pig.append(model.parts[i].mesh, pose[i]);

    SceneObject& cam = scene.create("camera");
    // In front of the pig (it faces +z), low enough to see the horizon.
    Vec3 eye(1.2f, 1.1f, 3.f);
    cam.transform().set_position(eye);
    // The rotation comes from a direction, target minus eye: here (-1.2, -0.3, -3), slightly
    // downwards at the pig's body.
    cam.transform().set_rotation(look_rotation(Vec3(0.f, 0.8f, 0.f) - eye));
    cam.add<Camera>();
    SceneObject& sun = scene.create("sun");
    sun.transform().set_rotation(look_rotation(Vec3(0.3f, -1.f, 0.4f)));
    sun.add<Light>().type = Light::Type::Directional;
    SceneObject& g = scene.create("ground");
    // Lowered by half the slab's thickness of 0.2, so that its top lies at y = 0, where the
    // animals' feet stand.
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
    // Fatal on purpose: the colour counts below mean nothing unless both the ground and the pig
    // reached the frame.
    ASSERT_EQ(frame.meshes.size(), 2u);

    // One frame serves both presets, since quality belongs to the renderer and not to the frame.
    // The limits are loose enough to hold for either.
    for (int preset : {0, 2}) {
        renderer->set_quality(quality_preset(preset));
        Bitmap img;
        RenderStats st = renderer->render_to_image(assets, frame, 320, 240, img);
        ASSERT_EQ(img.width, 320);
        // With the variable set, both rounds write to the same path, so the picture left at the
        // end is the one of preset 2. The result of the write does not affect the test.
        if (const char* dump = std::getenv("PASTURINE_RENDER_TEST_DUMP")) write_png(img, dump);
        EXPECT_GE(st.triangles, long(pig.triangle_count() + ground.triangle_count()));
        // The top 30 rows hold 9600 pixels and more than 6400 must be sky; the bottom 40 hold
        // 12800 and more than 9600 must be ground. The pig has to fill over 1500 of the 16800
        // pixels in the middle.
        EXPECT_GT(classify(img, 0, 0, 320, 30).sky, 320 * 20) << "preset " << preset;
        EXPECT_GT(classify(img, 0, 200, 320, 240).ground, 320 * 30) << "preset " << preset;
        EXPECT_GT(classify(img, 100, 60, 220, 200).pink, 1500) << "preset " << preset;
    }
}

TEST_F(RenderTest, EqualMeshAndMaterialDrawAsOneInstancedCall) {
    MeshData box;
    add_box(box, Mat4(1.f), Vec3(1.f), rgb(200, 120, 60));
    // Two ids for the same geometry, and two for equal materials: batches go by id, not by
    // content, which is why four are expected below and not one.
    MeshId a = assets.add_mesh("a", box), b = assets.add_mesh("b", box);
    MaterialId m1 = assets.add_material("m1", Material{}), m2 = assets.add_material("m2", Material{});
    RenderFrame frame;
    frame.camera.position = Vec3(0.f, 10.f, -30.f);
    frame.camera.rotation = look_rotation(-frame.camera.position);
    // Interleaved on purpose: grouping must not depend on the order of the list.
    for (int i = 0; i < 60; ++i) {
        // Ten boxes a row, two metres apart: i = 0 stands at (-9, 0, 0) and i = 59 at (9, 0, 10).
        // All must stay in the camera's view, or the triangle count below falls short.
        Mat4 at = glm::translate(Mat4(1.f), Vec3(float(i % 10) * 2.f - 9.f, 0.f, float(i / 10) * 2.f));
        // The pairs repeat every six boxes, and neighbours in the list always differ in material,
        // so joining only adjacent equal draws would give 60 batches. Over the list, (b, m1) and
        // (b, m2) get 10 boxes each, (a, m1) and (a, m2) get 20 each.
        frame.meshes.push_back({i % 3 == 0 ? b : a, i % 2 ? m2 : m1, at, Vec4(1.f)});
    }
    Bitmap img;
    RenderStats st = renderer->render_to_image(assets, frame, 160, 120, img);
    EXPECT_EQ(st.mesh_draws, 60);
    EXPECT_EQ(st.mesh_batches, 4);  // {a, b} x {m1, m2}
    // A box has six faces of two triangles, so the boxes give 720; the frame draws one more
    // triangle besides them, 721 in all.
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
    // The end repeats the rectangle and level of the beginning; only the kind differs.
    UiItem end = mask;
    end.kind = UiItem::Kind::MaskEnd;
    UiItem after;  // after the mask ends, level 0 draws anywhere
    after.position = Vec2(140.f, 0.f);
    after.size = Vec2(20.f, 120.f);
    // The order matters: an item is clipped by the masks opened before it in the list and not yet
    // ended.
    frame.ui = {mask, inside, end, after};
    Bitmap img;
    renderer->render_to_image(assets, frame, 160, 120, img);
    EXPECT_EQ(classify(img, 0, 0, 80, 120).white, 80 * 120);
    // This strip stays free of white only if `inside` is clipped; the strip after it is white only
    // if the mask no longer holds once ended. No colour is set on the items, and the default draws
    // white.
    EXPECT_EQ(classify(img, 80, 0, 140, 120).white, 0);
    EXPECT_EQ(classify(img, 140, 0, 160, 120).white, 20 * 120);
}

// An inverted mask test cuts its image away inside the mask and keeps it outside (a spotlight).
TEST_F(RenderTest, AnInvertedMaskTestDrawsOnlyOutsideTheMask) {
    RenderFrame frame;
    UiItem hole;
    hole.kind = UiItem::Kind::MaskBegin;
    hole.position = Vec2(40.f, 30.f);
    // The hole spans x 40 to 120 and y 30 to 90. It is centred in the height of 120, so its rows
    // are the same counted from the top or from the bottom.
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

// Pixels where two pictures of one size differ by more than `tolerance` in any channel.
int differing_pixels(const Bitmap& a, const Bitmap& b, int tolerance) {
    // Both pictures must have the same size, as offsets taken from `a` index `b` too. Alpha is
    // ignored, and a difference of exactly `tolerance` still counts as equal.
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            if (std::abs(int(a.pixels[i + std::size_t(k)]) - int(b.pixels[i + std::size_t(k)])) > tolerance) {
                ++n;
                // Leaves the channel loop, so a pixel differing in several channels counts once.
                break;
            }
    return n;
}

// A mesh of rigid parts, walked from a scene whose part objects stand in three different poses,
// draws as one instanced call and looks just like its parts drawn one by one: every instance
// finds its own matrices, and only the part that casts a shadow casts one.
TEST_F(RenderTest, PartedMeshLooksLikeItsPartsDrawnOneByOne) {
    MemoryPreferenceStore prefs;
    Engine eng(prefs);
    Scene scene(eng);
    Material casts, no_shadow;
    // A parted mesh says part by part what casts a shadow, but a separate mesh can say so only
    // through its material; hence a second material, equal but for the shadow.
    no_shadow.cast_shadows = false;
    MaterialId flat = assets.add_material("flat", casts);
    MaterialId flat_no_shadow = assets.add_material("flat, no shadow", no_shadow);
    MeshData ground;
    add_box(ground, Mat4(1.f), Vec3(40.f, 0.2f, 40.f), rgb(110, 180, 70));
    MeshId ground_mesh = assets.add_mesh("ground", ground);

    art::AnimalModel model = art::build_animal(AnimalKind::Pig);
    MeshData all;
    std::vector<MeshId> one_by_one;
    for (const art::AnimalPart& part : model.parts) {
        // The flag makes the body the only part that casts a shadow. The order of appending sets
        // each part's index, which the part objects and matrices below must follow.
        all.append_part(part.mesh, part.name == "body");
        one_by_one.push_back(assets.add_mesh("pig/" + part.name, part.mesh));
    }
    ASSERT_EQ(all.part_count, model.parts.size());
    MeshId pig = assets.add_mesh("pig", all);

    SceneObject& cam = scene.create("camera");
    Vec3 eye(2.5f, 3.f, 6.f);
    cam.transform().set_position(eye);
    cam.transform().set_rotation(look_rotation(Vec3(0.f, 0.5f, 0.f) - eye));
    cam.add<Camera>();
    SceneObject& sun = scene.create("sun");
    sun.transform().set_rotation(look_rotation(Vec3(0.5f, -1.f, 0.3f)));
    sun.add<Light>().type = Light::Type::Directional;
    SceneObject& g = scene.create("ground");
    g.transform().set_position(Vec3(0.f, -0.1f, 0.f));
    auto& gr = g.add<MeshRenderer>();
    gr.mesh = ground_mesh;
    gr.material = flat;
    const art::Motion motions[] = {art::Motion::Idle, art::Motion::Walk, art::Motion::Eat};
    for (int i = 0; i < 3; ++i) {
        SceneObject& root = scene.create("pig");
        // Place, turn (0, 50 and 100 degrees), scale (1, 1.2 and 1.4) and motion all differ
        // between the pigs, so an instance reading another's matrices would show in the picture.
        root.transform().set_position(Vec3(float(i) * 1.6f - 1.6f, 0.f, float(i % 2)));
        root.transform().set_rotation(yaw_rotation(float(i) * 50.f));
        SceneObject& body = scene.create("Model", &root.transform());
        body.transform().local_scale = Vec3(1.f + 0.2f * float(i));
        auto& r = body.add<MeshRenderer>();
        r.mesh = pig;
        r.material = flat;
        auto pose = art::pose_animal(model, motions[i], 0.7f);
        for (std::size_t k = 0; k < model.parts.size(); ++k) {
            SceneObject& part = scene.create(model.parts[k].name, &body.transform());
            // Splits the pose matrix into its translation, the fourth column, and a rotation from
            // the upper 3x3. This loses nothing only while a pose neither scales nor shears its
            // part.
            part.transform().local_position = Vec3(pose[k][3]);
            part.transform().local_rotation = glm::quat_cast(glm::mat3(pose[k]));
            r.parts.push_back(&part.transform());
        }
    }
    SceneRenderOptions opt;
    opt.screen = Vec2(200.f, 150.f);
    RenderFrame whole = build_render_frame(scene, assets, opt);
    ASSERT_EQ(whole.meshes.size(), 4u);
    ASSERT_EQ(whole.part_matrices.size(), 3 * model.parts.size());

    RenderFrame parts = whole;
    // The copy keeps the camera, light and surroundings of `whole`; only the draws and their
    // matrices are replaced.
    parts.meshes.clear();
    parts.part_matrices.clear();
    long body_triangles = 0;
    for (const MeshDraw& d : whole.meshes) {
        if (d.mesh != pig) {
            parts.meshes.push_back(d);
            continue;
        }
        for (std::size_t k = 0; k < model.parts.size(); ++k) {
            bool body = model.parts[k].name == "body";
            if (body) body_triangles = long(model.parts[k].mesh.triangle_count());
            // Part matrices are relative to the mesh's own model matrix, and all pigs share one
            // array, so part k of this pig is found at first_part + k. The product is the part's
            // full placement as a mesh of its own.
            parts.meshes.push_back({one_by_one[k], body ? flat : flat_no_shadow,
                                    d.model * whole.part_matrices[std::size_t(d.first_part) + k], d.tint});
        }
    }
    renderer->set_quality(quality_preset(2));
    Bitmap a, b;
    RenderStats sa = renderer->render_to_image(assets, whole, 200, 150, a);
    RenderStats sb = renderer->render_to_image(assets, parts, 200, 150, b);
    EXPECT_EQ(sa.mesh_batches, 2);  // the ground and the three pigs
    EXPECT_EQ(sa.triangles, sb.triangles);
    // The ground casts with all its triangles, each pig with its body alone.
    EXPECT_EQ(sa.shadow_triangles, long(ground.triangle_count()) + 3 * body_triangles);
    EXPECT_EQ(sa.shadow_triangles, sb.shadow_triangles);
    EXPECT_GT(classify(a, 0, 0, 200, 150).pink, 600) << "the pigs are drawn";
    // The matrices multiply in another order on the graphics card: edges may round apart.
    EXPECT_LE(differing_pixels(a, b, 24), 20);
}

// A font moved into a sprite sheet draws its text exactly as from its own atlas, and the
// interface's pictures, plain rectangles and texts then share one call.
TEST_F(RenderTest, FontInTheSpriteSheetDrawsTheSameText) {
    std::string error;
    auto loaded = Font::load(std::string(PASTURINE_FONT_DIR) + "/DejaVuSans-Bold.ttf", 48.f, &error);
    ASSERT_TRUE(loaded) << error;
    FontId font = assets.add_font("bold", std::move(loaded));
    SpriteSheet small;
    // Filled by a single small picture, this sheet cannot take the font's atlas, so the refusal is
    // tested before the real move.
    small.add("small", Bitmap(40, 40));
    small.build(assets, "small");
    EXPECT_FALSE(small.add_font(assets, font)) << "no room: the font keeps its own atlas";
    EXPECT_NE(assets.font_texture(font), assets.find_texture("small"));
    SpriteSheet sheet;
    sheet.add("dot", Bitmap(40, 40, Vec4(0.9f, 0.2f, 0.3f, 1.f)));
    sheet.add("bar", Bitmap(1100, 24, Vec4(0.2f, 0.3f, 0.9f, 1.f)));  // a sheet of 2048 texels
    sheet.build(assets, "sheet");

    RenderFrame frame;
    UiItem dot;
    dot.sprite = assets.find_sprite("dot");
    dot.position = Vec2(8.f, 8.f);
    dot.size = Vec2(40.f);
    UiItem plain;
    plain.position = Vec2(60.f, 8.f);
    plain.size = Vec2(60.f, 30.f);
    plain.colour = Vec4(1.f, 1.f, 0.f, 1.f);
    frame.ui = {dot, plain};
    for (float size : {13.f, 22.f, 40.f}) {
        UiItem text;
        text.kind = UiItem::Kind::Text;
        text.font = font;
        text.text = "Gold 1250 Ёж";
        text.font_size = size;
        text.position = Vec2(130.f, size * 2.f);
        text.size = Vec2(300.f, size * 1.5f);
        // The text at size 13 has no outline, those at 22 and 40 have one of 2, so both ways of
        // drawing are compared.
        text.outline = size > 20.f ? 2.f : 0.f;
        text.outline_colour = Vec4(0.f, 0.f, 0.f, 1.f);
        frame.ui.push_back(text);
    }
    Bitmap before, after;
    // Must be drawn before the font moves. The frame holds only the font's id, so the same frame
    // drawn again afterwards picks up the new texture.
    RenderStats s0 = renderer->render_to_image(assets, frame, 440, 160, before);
    ASSERT_TRUE(sheet.add_font(assets, font));
    EXPECT_EQ(assets.font_texture(font), assets.find_texture("sheet"));
    RenderStats s1 = renderer->render_to_image(assets, frame, 440, 160, after);
    EXPECT_EQ(s0.ui_draw_calls, 2);  // the sheet, then the font's own atlas
    EXPECT_EQ(s1.ui_draw_calls, 1);
    EXPECT_EQ(differing_pixels(before, after, 2), 0);
    // The plain rectangle takes its colour from the sheet's white patch.
    Vec4 c = after.at(90, 160 - 23) * 255.f;
    EXPECT_GT(c.x, 250.f);
    EXPECT_GT(c.y, 250.f);
    EXPECT_LT(c.z, 5.f);
}

// Every animal is made of rigid parts a motion can turn, and stands on the ground.
TEST(AnimalArt, PartsStandOnTheGround) {
    std::vector<art::AnimalModel> models;
    for (AnimalKind k : kAllKinds) models.push_back(art::build_animal(k));
    models.push_back(art::build_dog());
    for (const art::AnimalModel& m : models) {
        SCOPED_TRACE(m.name);
        // part() gives an index, and a negative one means the model has no part of that name.
        EXPECT_GE(m.part("body"), 0);
        EXPECT_GE(m.part("head"), 0);
        int legs = 0;
        for (const auto& p : m.parts) {
            EXPECT_FALSE(p.mesh.empty()) << p.name;
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for the prefix "leg".
            if (p.name.rfind("leg", 0) == 0) ++legs;
        }
        EXPECT_TRUE(legs == 2 || legs == 4) << legs;
        float lowest = 1e9f, highest = -1e9f;
        auto pose = art::pose_animal(m, art::Motion::Idle, 0.f);
        for (std::size_t i = 0; i < m.parts.size(); ++i)
            for (const Vertex& v : m.parts[i].mesh.vertices) {
                // The fourth component of 1 lets the pose's translation apply to the vertex.
                Vec3 w = Vec3(pose[i] * Vec4(v.position, 1.f));
                lowest = std::min(lowest, w.y);
                highest = std::max(highest, w.y);
            }
        EXPECT_NEAR(lowest, 0.f, 0.05f);
        // The stated height may be off by a quarter either way: a model with height 1 may reach
        // from 0.75 to 1.25 in its idle pose.
        EXPECT_NEAR(highest, m.height, m.height * 0.25f);
    }
}

}  // namespace
