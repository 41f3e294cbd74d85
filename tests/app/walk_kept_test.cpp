// The frame walk's kept lists: on the staged full farm, a frame walked from the lists kept since
// earlier walks is, bit for bit, the frame of a walk that collects everything afresh, after the
// game plays on and after objects move, appear, disappear, hide, change parents and after the
// interface's buttons, greying, pictures, texts and canvas order change.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/staged_game.h"
#include "content/art/farm_dressing.h"
#include "platform/camera.h"
#include "platform/render/scene_render.h"
#include "platform/sprite.h"
#include "platform/ui/ui.h"

using namespace farm;

namespace {

using namespace engine;

// Compares the stored bytes, which is stricter than == on floats: 0.0 and -0.0 differ here, while
// a NaN matches an identical NaN. It suits plain values held in place, such as vectors and
// matrices; for a type like std::string it would compare internal pointers instead of the text.
template <class T>
bool bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A failed ASSERT returns from this function only, so the calling loop still goes on to its next
// step. Failed EXPECTs let the remaining comparisons run.
void expect_same(const RenderFrame& kept, const RenderFrame& fresh) {
    EXPECT_TRUE(bits(kept.camera.position, fresh.camera.position) && bits(kept.camera.rotation, fresh.camera.rotation) &&
                kept.camera.fov_y == fresh.camera.fov_y);
    EXPECT_TRUE(bits(kept.environment.sun_direction, fresh.environment.sun_direction));
    // The sizes have to match before the loop, which indexes both lists by the kept one's length
    // and would otherwise read past the end of a shorter fresh list. The same guard stands before
    // the other lists below.
    ASSERT_EQ(kept.meshes.size(), fresh.meshes.size());
    // Draws are paired by index, so the same draws in another order also fail.
    for (std::size_t i = 0; i < kept.meshes.size(); ++i) {
        const MeshDraw &a = kept.meshes[i], &b = fresh.meshes[i];
        ASSERT_TRUE(a.mesh == b.mesh && a.material == b.material && bits(a.model, b.model) && bits(a.tint, b.tint) &&
                    a.first_part == b.first_part)
            << "mesh draw " << i;
    }
    // The animals' parts move every frame: their matrices come fresh from the kept lists too.
    ASSERT_EQ(kept.part_matrices.size(), fresh.part_matrices.size());
    for (std::size_t i = 0; i < kept.part_matrices.size(); ++i)
        ASSERT_TRUE(bits(kept.part_matrices[i], fresh.part_matrices[i])) << "part matrix " << i;
    EXPECT_EQ(kept.world, fresh.world);
    ASSERT_EQ(kept.lights.size(), fresh.lights.size());
    for (std::size_t i = 0; i < kept.lights.size(); ++i)
        EXPECT_TRUE(bits(kept.lights[i].position, fresh.lights[i].position)) << "light " << i;
    ASSERT_EQ(kept.sprites.size(), fresh.sprites.size());
    for (std::size_t i = 0; i < kept.sprites.size(); ++i) {
        const SpriteDraw &a = kept.sprites[i], &b = fresh.sprites[i];
        EXPECT_TRUE(a.sprite == b.sprite && bits(a.position, b.position) && bits(a.size, b.size) &&
                    bits(a.tint, b.tint) && bits(a.rotation, b.rotation))
            << "sprite " << i;
    }
    ASSERT_EQ(kept.texts.size(), fresh.texts.size());
    for (std::size_t i = 0; i < kept.texts.size(); ++i) {
        const TextDraw &a = kept.texts[i], &b = fresh.texts[i];
        EXPECT_TRUE(a.text == b.text && a.font == b.font && bits(a.position, b.position) && a.size == b.size &&
                    bits(a.colour, b.colour) && bits(a.rotation, b.rotation))
            << "text " << i;
    }
    // Particles are held to the same number, not compared one by one.
    ASSERT_EQ(kept.particles.size(), fresh.particles.size());
    ASSERT_EQ(kept.ui.size(), fresh.ui.size());
    for (std::size_t i = 0; i < kept.ui.size(); ++i) {
        const UiItem &a = kept.ui[i], &b = fresh.ui[i];
        ASSERT_TRUE(a.kind == b.kind && bits(a.position, b.position) && bits(a.size, b.size) &&
                    bits(a.colour, b.colour) && a.sprite == b.sprite && a.border_scale == b.border_scale &&
                    a.fill == b.fill && a.mask_level == b.mask_level && a.outside_mask == b.outside_mask &&
                    a.grey == b.grey && a.text == b.text && a.font == b.font && a.font_size == b.font_size &&
                    a.rotation == b.rotation)
            << "interface item " << i << " (" << a.text << " / " << b.text << ")";
    }
}

// Finds the first active and enabled component that passes the test, in the order the scene lists
// them. T must be named at the call, since it can't be deduced from a lambda. The reference points
// into the scene, so it holds only as long as that component lives.
template <class T>
T& first(Scene& scene, const std::function<bool(const T&)>& fits = [](const T&) { return true; }) {
    for (T* c : scene.find_all<T>(false))
        if (c->is_active_and_enabled() && fits(*c)) return *c;
    // Thrown inside a test body, this fails the test with a message instead of letting it run on
    // with nothing to change.
    throw std::runtime_error("the staged farm has nothing to change here");
}

}  // namespace

TEST(WalkKept, KeptListsDrawWhatAFreshWalkDrawsWhileTheSceneChanges) {
    app::StagedGame game(720, 1280, false);
    Scene& scene = game.scene();
    const RenderAssets& assets = art::game_assets_so_far();
    SceneRenderOptions kept, fresh;
    kept.screen = fresh.screen = Vec2(720.f, 1280.f);
    // The one setting in which the two walks differ.
    fresh.reuse_lists = false;

    MeshRenderer& mesh = first<MeshRenderer>(scene);
    ui::Button& button = first<ui::Button>(scene);
    // It needs a sprite because a later step lends it to the added object before another step
    // swaps it.
    ui::Image& image = first<ui::Image>(scene, [](const ui::Image& i) { return !i.sprite.empty(); });
    ui::Text& label = first<ui::Text>(scene, [](const ui::Text& t) { return !t.text.empty(); });
    // The canvas drawn last, and the one drawn first.
    ui::Canvas* top = nullptr;
    ui::Canvas* bottom = nullptr;
    // Strict comparisons keep the canvas found first on a tie: with orders 0, 5, 5, bottom is the
    // 0 and top the first 5.
    for (ui::Canvas* c : scene.find_all<ui::Canvas>(false)) {
        if (!c->is_active_and_enabled()) continue;
        if (!top || c->sort_order > top->sort_order) top = c;
        if (!bottom || c->sort_order < bottom->sort_order) bottom = c;
    }
    // Also stops the test when both are null, or when all active canvases share one order, since
    // the steps below dereference both and swap their order. With bottom at 0, top later goes to
    // -1 and so sorts before it.
    ASSERT_NE(top, bottom);
    // Stays null until the "objects added" step fills it. The lambdas capture it by reference, so
    // later steps see the object; none uses it after "destroyed".
    SceneObject* added = nullptr;
    // A part of a moving tree: an object with a parent and a mesh.
    MeshRenderer& part = first<MeshRenderer>(scene, [](const MeshRenderer& r) {
        // Both levels are checked because one step turns the grandparent and another moves the
        // parent without testing for null.
        return r.transform().parent() && r.transform().parent()->parent();
    });

    // The changes pile up on one scene, so their order matters: "re-parented" needs the object
    // added before it, and marking and destroying are separate steps so that a walk falls between
    // them. Each lambda runs only when the loop below reaches it.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as staged", [] {}},
        {"a frame played", [&] { game.runner.frame(); }},
        {"a mesh moves", [&] { mesh.transform().local_position.x += 0.5f; }},
        {"a grandparent turns", [&] { part.transform().parent()->parent()->local_rotation *= yaw_rotation(15.f); }},
        {"a mesh hidden", [&] { mesh.object().set_active(false); }},
        {"and shown", [&] { mesh.object().set_active(true); }},
        {"a renderer disabled", [&] { part.set_enabled(false); }},
        {"a mesh taken away", [&] { part.mesh = 0; }},
        {"objects added",
         [&] {
             // Created without a parent, so that re-parenting it later is a real change. It
             // carries a mesh, a text and a sprite, which makes one object touch three kinds of
             // draw.
             added = &scene.create("Added");
             auto& r = added->add<MeshRenderer>();
             r.mesh = mesh.mesh;
             r.material = mesh.material;
             added->add<ui::WorldText>().text = "Added";
             added->add<SpriteRenderer>().sprite = image.sprite;
         }},
        {"a panel on the top canvas",
         [&] {
             SceneObject& panel = scene.create("AddedPanel", &top->transform());
             panel.add<ui::UiRect>().stretch(10.f, 10.f, 10.f, 10.f);
             panel.add<ui::Image>().corner_radius = 12.f;
         }},
        {"re-parented", [&] { added->transform().set_parent(&part.transform()); }},
        {"moved with its new parent", [&] { part.transform().parent()->local_position.z -= 1.f; }},
        {"marked for destruction", [&] { scene.destroy(*added); }},
        {"destroyed", [&] { scene.flush_end_of_frame(); }},
        {"a button that cannot act", [&] { button.interactable = false; }},
        {"a greyed picture", [&] { image.greyed = true; }},
        {"another picture", [&] { image.sprite = "ui/rounded"; }},
        {"a changed label", [&] { label.text += " and more"; }},
        {"the top canvas drawn first", [&] { top->sort_order = bottom->sort_order - 1; }},
        {"a narrower screen", [&] { game.engine.screen_width = 600; }},
        {"the game plays on",
         [&] {
             // No walk happens during these 90 frames, so the kept lists have to catch up with all
             // their changes at once.
             for (int i = 0; i < 90; ++i) game.runner.frame();
         }},
    };
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change();
        // Nothing alters the scene between the two walks, so a difference comes from the walks
        // themselves.
        RenderFrame a = build_render_frame(scene, assets, kept);
        RenderFrame b = build_render_frame(scene, assets, fresh);
        // Two empty frames would match without proving anything.
        ASSERT_FALSE(b.meshes.empty());
        ASSERT_FALSE(b.ui.empty());
        expect_same(a, b);
    }
}
