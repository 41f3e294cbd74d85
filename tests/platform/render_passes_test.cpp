// The renderer's passes doing less without drawing anything else: a backdrop over the whole
// screen hides the world, instances no view sees and casters whose shadow cannot be seen stay
// out of the GL, a large mesh draws only its pieces in view, every kind of material gets a
// program that draws, and each pass can be measured and switched off alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_chunks.h"
#include "platform/render/renderer.h"
#include "support/offscreen_gl.h"

namespace {

using namespace engine;

constexpr int kW = 160, kH = 120;

int differing_pixels(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4)
        if (a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] || a.pixels[i + 2] != b.pixels[i + 2])
            ++n;
    return n;
}

/// A flat grid of `n` x `n` squares of one metre, from (x0, z0), two triangles a square.
MeshData grid(int n, float x0, float z0) {
    MeshData m;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const Vec4 c = (x + z) % 2 ? rgb(90, 160, 70) : rgb(120, 180, 80);
            const float ax = x0 + float(x), az = z0 + float(z);
            m.add_face({Vec3(ax, 0.f, az), Vec3(ax + 1.f, 0.f, az), Vec3(ax + 1.f, 0.f, az + 1.f), Vec3(ax, 0.f, az + 1.f)},
                       kUp, c);
        }
    return m;
}

class RenderPassesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        window = test_support::open_offscreen_window(&error);
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        renderer = Renderer::create(&error);
        ASSERT_TRUE(renderer) << error;
        MeshData cube;
        add_box(cube, Mat4(1.f), Vec3(1.f), rgb(200, 120, 60));
        box = assets.add_mesh("box", cube);
        matte = assets.add_material("matte", Material{});
        ground = assets.add_mesh("ground", grid(40, -20.f, -20.f));
    }

    /// A camera over a field of grass, looking down at the middle.
    RenderFrame field() const {
        RenderFrame f;
        f.camera.position = Vec3(0.f, 10.f, -20.f);
        f.camera.rotation = look_rotation(-f.camera.position);
        f.meshes.push_back({ground, matte, Mat4(1.f), Vec4(1.f)});
        return f;
    }
    MeshDraw box_at(Vec3 at, Vec3 scale = Vec3(1.f)) const {
        return {box, matte, glm::scale(glm::translate(Mat4(1.f), at), scale), Vec4(1.f)};
    }
    Bitmap draw(const RenderFrame& f, RenderStats* stats = nullptr) {
        Bitmap img;
        RenderStats st = renderer->render_to_image(assets, f, kW, kH, img);
        if (stats) *stats = st;
        return img;
    }
    bool ran(const std::string& pass) const {
        for (const PassCost& p : renderer->pass_costs())
            if (p.name == pass) return p.ran;
        return false;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    RenderAssets assets;
    MeshId box = 0, ground = 0;
    MaterialId matte = 0;
};

TEST_F(RenderPassesTest, OnlyAnOpaquePlainRectangleOverTheWholeScreenHidesTheWorld) {
    UiItem cover;
    cover.position = Vec2(0.f);
    cover.size = Vec2(float(kW), float(kH) - 0.0001f);  // a layout's rounding short of the edge
    cover.colour = Vec4(0.2f, 0.4f, 0.6f, 1.f);
    UiItem badge;
    badge.position = Vec2(10.f);
    badge.size = Vec2(20.f);
    badge.colour = Vec4(1.f, 0.f, 0.f, 1.f);
    UiItem mask = badge;
    mask.kind = UiItem::Kind::MaskBegin;
    mask.mask_level = 1;
    struct Case {
        const char* what;
        void (*change)(UiItem&);
        bool before_it_a_mask_opens;
        bool hides;
    };
    const Case cases[] = {
        {"covering", [](UiItem&) {}, false, true},
        {"two pixels short", [](UiItem& c) { c.size.y -= 2.f; }, false, false},
        {"see-through", [](UiItem& c) { c.colour.w = 0.99f; }, false, false},
        {"turned", [](UiItem& c) { c.rotation = 1.f; }, false, false},
        {"greyed", [](UiItem& c) { c.grey = 0.5f; }, false, false},
        {"inside an open mask", [](UiItem&) {}, true, false},
    };
    renderer->set_quality(quality_preset(1));
    ASSERT_TRUE(renderer->set_measuring(true)) << "the desktop GL counts pixels";
    for (const Case& c : cases) {
        RenderFrame f = field();
        UiItem item = cover;
        c.change(item);
        if (c.before_it_a_mask_opens) f.ui.push_back(mask);
        f.ui.push_back(item);
        f.ui.push_back(badge);
        const Bitmap img = draw(f);
        EXPECT_EQ(!ran("opaque") && !ran("batches") && !ran("resolve"), c.hides) << c.what;
        EXPECT_EQ(ran("backdrop"), c.hides) << c.what;
        if (!c.hides) continue;
        // The cleared backdrop shows exactly the rectangle's colour; what stands on it still draws.
        Vec4 top = img.at(kW / 2, 5) * 255.f;
        EXPECT_NEAR(top.x, 0.2f * 255.f, 0.51f);
        EXPECT_NEAR(top.y, 0.4f * 255.f, 0.51f);
        EXPECT_NEAR(top.z, 0.6f * 255.f, 0.51f);
        EXPECT_GT(img.at(20, kH - 20).x, 0.99f) << "the badge over the backdrop";
    }
    renderer->set_measuring(false);
}

TEST_F(RenderPassesTest, WhatNoViewSeesStaysOutOfTheGlAndOutOfThePicture) {
    renderer->set_quality(quality_preset(2));
    RenderFrame f = field();
    f.environment.sun_direction = glm::normalize(Vec3(1.f, -1.f, 0.f));  // sunlight travels to +x
    f.meshes.push_back(box_at(Vec3(0.f, 0.5f, 0.f)));
    // Off to the sun's side, tall: its shadow falls across the middle of the picture.
    const MeshDraw pole = box_at(Vec3(-24.f, 10.f, 4.f), Vec3(1.f, 20.f, 1.f));
    // Out of view on the far side from the sun, and behind the camera (both inside the shadow
    // map's box): nothing of them or of their shadows is seen.
    const MeshDraw away = box_at(Vec3(40.f, 1.5f, 4.f), Vec3(3.f));
    const MeshDraw behind = box_at(Vec3(0.f, 1.5f, -40.f), Vec3(3.f));

    RenderStats seen, with_pole, with_all;
    const Bitmap plain = draw(f, &seen);
    f.meshes.push_back(pole);
    const Bitmap shadowed = draw(f, &with_pole);
    f.meshes.push_back(away);
    f.meshes.push_back(behind);
    const Bitmap all = draw(f, &with_all);

    EXPECT_GT(differing_pixels(plain, shadowed), 100) << "the fixture: the pole's shadow is in view";
    EXPECT_EQ(differing_pixels(shadowed, all), 0);
    EXPECT_EQ(with_all.triangles, with_pole.triangles) << "the camera draws neither box out of view";
    EXPECT_EQ(with_all.shadow_triangles, with_pole.shadow_triangles) << "only the pole casts into view";
    EXPECT_EQ(with_pole.shadow_triangles, seen.shadow_triangles + 12);
    EXPECT_EQ(with_all.mesh_draws, 5) << "every draw is still counted";

    // A mesh of parts (an animal) out of view, its parts moved away from where they were modelled:
    // left out too, and seen again when its parts reach into the view.
    MeshData limb;
    add_box(limb, Mat4(1.f), Vec3(1.f), rgb(240, 240, 240));
    MeshData animal;
    animal.append_part(limb);
    animal.append_part(limb);
    const MeshId parted = assets.add_mesh("animal", animal);
    MeshDraw stray{parted, matte, glm::translate(Mat4(1.f), Vec3(0.f, 1.f, -40.f)), Vec4(1.f)};
    stray.first_part = int(f.part_matrices.size());
    f.part_matrices.push_back(Mat4(1.f));
    f.part_matrices.push_back(glm::translate(Mat4(1.f), Vec3(0.f, 0.f, 2.f)));
    f.meshes.push_back(stray);
    RenderStats with_stray;
    EXPECT_EQ(differing_pixels(all, draw(f, &with_stray)), 0);
    EXPECT_EQ(with_stray.triangles, with_all.triangles);
    f.part_matrices.back() = glm::translate(Mat4(1.f), Vec3(0.f, 0.f, 40.f));  // a part in the middle of the view
    RenderStats reaching;
    EXPECT_GT(differing_pixels(all, draw(f, &reaching)), 20);
    EXPECT_EQ(reaching.triangles, with_all.triangles + 24);
}

TEST_F(RenderPassesTest, ALargeMeshDrawsOnlyItsPiecesInViewAndLooksAsIfWhole) {
    // The same field once as one mesh of 20000 triangles and once as four meshes of a quarter
    // each, too small to be cut: the same picture, from fewer triangles.
    const MeshId whole = assets.add_mesh("whole", grid(100, -50.f, -50.f));
    RenderFrame one, four;
    for (RenderFrame* f : {&one, &four}) {
        f->camera.position = Vec3(0.f, 6.f, -12.f);
        f->camera.rotation = look_rotation(Vec3(0.f, -6.f, 12.f));
    }
    one.meshes.push_back({whole, matte, Mat4(1.f), Vec4(1.f)});
    for (int q = 0; q < 4; ++q) {
        const MeshId part = assets.add_mesh("quarter" + std::to_string(q),
                                            grid(50, -50.f + 50.f * float(q % 2), -50.f + 50.f * float(q / 2)));
        four.meshes.push_back({part, matte, Mat4(1.f), Vec4(1.f)});
    }
    renderer->set_quality(quality_preset(1));
    RenderStats s1;
    const Bitmap a = draw(one, &s1), b = draw(four);
    EXPECT_EQ(differing_pixels(a, b), 0);
    EXPECT_LT(s1.triangles, 20000 / 2) << "most of the field is behind the camera or beside the view";
    EXPECT_GT(s1.triangles, 100);
}

TEST(MeshChunks, KeepEveryTriangleOnceInOrderWithinItsPieceInsideItsSphere) {
    const MeshData m = grid(100, -50.f, -50.f);
    std::vector<std::uint32_t> sorted;
    const std::vector<MeshChunk> chunks = chunk_mesh(m, &sorted);
    ASSERT_GT(chunks.size(), 16u);
    ASSERT_EQ(sorted.size(), m.indices.size());
    std::uint32_t next = 0;
    std::multiset<std::array<std::uint32_t, 3>> before, after;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) before.insert({m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    for (const MeshChunk& c : chunks) {
        EXPECT_EQ(c.first, next) << "the pieces tile the index buffer";
        next = c.first + c.count;
        for (std::uint32_t i = c.first; i < c.first + c.count; ++i)
            EXPECT_LE(glm::length(m.vertices[sorted[i]].position - c.centre), c.radius + 1e-4f);
        for (std::uint32_t i = c.first; i < c.first + c.count; i += 3) after.insert({sorted[i], sorted[i + 1], sorted[i + 2]});
    }
    EXPECT_EQ(next, sorted.size());
    EXPECT_EQ(before, after);
    // Within a piece the triangles keep the mesh's order (coplanar pieces drawn later still win).
    for (const MeshChunk& c : chunks)
        for (std::uint32_t i = c.first + 3; i < c.first + c.count; i += 3)
            EXPECT_LE(sorted[i - 3], sorted[i]) << "the grid's vertices grow with its triangles";
    EXPECT_TRUE(chunk_mesh(grid(20, 0.f, 0.f), &sorted).empty()) << "a small mesh stays whole";
}

TEST_F(RenderPassesTest, EveryKindOfMaterialHasAProgramThatDraws) {
    struct Kind {
        const char* what;
        Material m;
    };
    auto with = [](auto change) {
        Material m;
        change(m);
        return m;
    };
    const Kind kinds[] = {
        {"smooth", with([](Material& m) { m.flat_shading = false; })},
        {"unlit", with([](Material& m) { m.unlit = true; })},
        {"specular", with([](Material& m) { m.specular = 0.8f; })},
        {"rim", with([](Material& m) { m.rim = 0.6f; })},
        {"in no shadow", with([](Material& m) { m.receive_shadows = false; })},
        {"everything", with([](Material& m) {
             m.flat_shading = false;
             m.specular = 0.5f;
             m.rim = 0.5f;
             m.emission = 0.3f;
         })},
    };
    for (const Kind& k : kinds)
        for (int preset : {0, 1, 2}) {
            renderer->set_quality(quality_preset(preset));
            RenderFrame f = field();
            f.meshes.clear();
            const Bitmap empty = draw(f);
            MeshDraw d = box_at(Vec3(0.f, 0.f, 0.f), Vec3(6.f));
            d.material = assets.add_material(std::string("m") + k.what, k.m);
            f.meshes.push_back(d);
            EXPECT_GT(differing_pixels(empty, draw(f)), 500) << k.what << " at preset " << preset;
        }
}

TEST_F(RenderPassesTest, EachPassCanBeMeasuredAndSwitchedOffAlone) {
    const std::vector<std::string> names = renderer->pass_names();
    EXPECT_EQ(names, (std::vector<std::string>{"batches", "shadows", "opaque", "transparent", "resolve", "backdrop",
                                               "interface"}));
    EXPECT_FALSE(renderer->set_pass_enabled("no such pass", false));

    RenderFrame f;
    f.world = false;
    f.environment.fog_colour = Vec3(0.f, 0.f, 1.f);
    UiItem half;  // a red rectangle over the left half
    half.size = Vec2(kW / 2.f, float(kH));
    half.colour = Vec4(1.f, 0.f, 0.f, 1.f);
    f.ui.push_back(half);
    ASSERT_TRUE(renderer->set_measuring(true));
    Bitmap img = draw(f);
    double picture = 0.0;
    for (const PassCost& p : renderer->pass_costs())
        if (p.ran && p.in_picture) picture += p.pixels;
    EXPECT_DOUBLE_EQ(picture, double(kW / 2) * kH) << "each pixel of the left half written once";
    EXPECT_GT(img.at(10, 10).x, 0.99f);

    ASSERT_TRUE(renderer->set_pass_enabled("interface", false));
    img = draw(f);
    EXPECT_LT(img.at(10, 10).x, 0.01f) << "no interface: the backdrop shows";
    EXPECT_GT(img.at(10, 10).z, 0.99f);
    EXPECT_FALSE(ran("interface"));
    renderer->set_pass_enabled("interface", true);
    renderer->set_measuring(false);
    EXPECT_GT(draw(f).at(10, 10).x, 0.99f);
}

}  // namespace
