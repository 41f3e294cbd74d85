// The scene's walk into a frame, without drawing: a particle system's bursts are in the frame,
// thinned by the quality preset, and a hidden system shows nothing.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/scene_render.h"

using namespace engine;

TEST(SceneRender, ParticleSystemsAreDrawnThinnedByQualityAndNotWhenHidden) {
    MemoryPreferenceStore prefs;
    Engine eng(prefs, 1);
    Scene scene(eng);
    auto& object = scene.create("Effects");
    auto& system = object.add<ParticleSystem>();
    RenderAssets assets;
    auto drawn = [&] { return build_render_frame(scene, assets, {}).particles.size(); };

    BurstSettings burst;
    burst.count = 20;
    std::size_t at_quality[3] = {};
    for (int q : {0, 2}) {
        eng.quality = q;
        system.effects.clear();
        scene.frame(0.01f);  // the system takes the preset's density
        system.effects.burst(Vec3(0.f), burst);
        at_quality[q] = drawn();
    }
    EXPECT_EQ(at_quality[2], 20u);
    EXPECT_GT(at_quality[0], 0u);
    EXPECT_LT(at_quality[0], at_quality[2]);

    object.set_active(false);
    EXPECT_EQ(drawn(), 0u);
}
