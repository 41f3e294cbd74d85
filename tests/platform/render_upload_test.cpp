// The game hands its art to the renderer and drops the CPU's copies before the frame draws: the
// frame must then draw exactly what it draws from art that kept them, at every quality.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/offscreen_gl.h"
#include "platform/camera.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

namespace {

using namespace engine;

/// A few boxes (one a mesh of parts) in the world and a picture of the interface over them.
void add_art(RenderAssets& a) {
    MeshData box;
    add_box(box, Mat4(1.f), Vec3(1.f), Vec4(0.8f, 0.5f, 0.3f, 1.f));
    a.add_mesh("box", box);
    MeshData parted;
    parted.append_part(box, true);
    parted.append_part(box, false);
    a.add_mesh("parts", std::move(parted));
    a.add_material("plain", Material{});
    Bitmap picture(16, 16, Vec4(0.2f, 0.4f, 0.9f, 1.f));
    for (int i = 0; i < 16; ++i) picture.set(i, i, Vec4(1.f, 1.f, 0.f, 0.5f));
    a.add_image_sprite("picture", std::move(picture));
}

RenderFrame scene(const RenderAssets& a) {
    RenderFrame f;
    f.camera.position = Vec3(0.f, 6.f, -12.f);
    f.camera.rotation = look_rotation(-f.camera.position);
    MaterialId plain = a.find_material("plain");
    for (int i = 0; i < 6; ++i)
        f.meshes.push_back({a.find_mesh("box"), plain, glm::translate(Mat4(1.f), Vec3(float(i) * 1.5f - 4.f, 0.f, 0.f)),
                            Vec4(1.f)});
    MeshDraw parted{a.find_mesh("parts"), plain, glm::translate(Mat4(1.f), Vec3(0.f, 0.f, 3.f)), Vec4(1.f)};
    parted.first_part = 0;
    f.part_matrices = {Mat4(1.f), glm::translate(Mat4(1.f), Vec3(0.f, 1.5f, 0.f))};
    f.meshes.push_back(parted);
    UiItem ui;
    ui.position = Vec2(10.f, 10.f);
    ui.size = Vec2(48.f, 40.f);
    ui.sprite = a.find_sprite("picture");
    f.ui.push_back(ui);
    return f;
}

TEST(RenderUpload, ArtDroppedAfterItsUploadDrawsAsArtThatKeptIt) {
    std::string error;
    auto window = test_support::open_offscreen_window(&error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    constexpr int W = 160, H = 120;
    for (int preset : {0, 1, 2}) {
        SCOPED_TRACE(preset);
        RenderAssets kept, dropped;
        add_art(kept);
        add_art(dropped);
        auto r1 = Renderer::create(&error), r2 = Renderer::create(&error);
        ASSERT_TRUE(r1 && r2) << error;
        r1->set_quality(quality_preset(preset));
        r2->set_quality(quality_preset(preset));
        r2->upload(dropped);
        dropped.release_cpu_data();
        Bitmap a, b;
        r1->render_to_image(kept, scene(kept), W, H, a);
        r2->render_to_image(dropped, scene(dropped), W, H, b);
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        EXPECT_TRUE(a.pixels == b.pixels) << "the pictures differ";
        int lit = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) lit += a.at(x, y).x > a.at(x, y).z ? 1 : 0;
        EXPECT_GT(lit, 200) << "the boxes are in view";
    }
}

}  // namespace
