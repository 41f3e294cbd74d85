// Dropping the CPU's copies of the art once the GL holds it: the storage itself goes, and what
// the renderer still reads (names, ids, sizes, sprites) stays.
#include <gtest/gtest.h>

#include "platform/render/assets.h"
#include "platform/render/mesh.h"

namespace {

using namespace engine;

TEST(RenderAssetsRelease, TheCopiesGiveBackTheirStorageAndKeepTheirShapes) {
    RenderAssets assets;
    MeshData box;
    add_box(box, Mat4(1.f), Vec3(1.f), Vec4(1.f));
    MeshData parted;
    parted.append_part(box, true);
    parted.append_part(box, false);
    MeshId plain = assets.add_mesh("box", box), parts = assets.add_mesh("parts", std::move(parted));
    SpriteId sprite = assets.add_image_sprite("picture", Bitmap(64, 32, Vec4(1.f)));
    TextureId texture = assets.find_texture("picture");
    ASSERT_GT(assets.mesh(parts)->parts.capacity(), 0u);

    assets.release_cpu_data();

    EXPECT_TRUE(assets.cpu_data_released());
    for (MeshId id : {plain, parts}) {
        SCOPED_TRACE(id);
        const MeshData& m = *assets.mesh(id);
        // Emptied is not enough: a vector that keeps its capacity keeps its memory.
        EXPECT_EQ(m.vertices.capacity(), 0u);
        EXPECT_EQ(m.indices.capacity(), 0u);
        EXPECT_EQ(m.parts.capacity(), 0u);
    }
    EXPECT_EQ(assets.mesh(parts)->part_count, 2u) << "the renderer's counts stay";
    const TextureInfo& t = *assets.texture(texture);
    EXPECT_EQ(t.image.pixels.capacity(), 0u);
    EXPECT_EQ(t.image.width, 64);
    EXPECT_EQ(t.image.height, 32);
    EXPECT_EQ(assets.sprite(sprite)->size, Vec2(64.f, 32.f));
    EXPECT_EQ(assets.find_mesh("parts"), parts);
}

}  // namespace
