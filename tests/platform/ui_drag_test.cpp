// Dragging interface elements: drag events, positions in canvas space, re-parenting that keeps
// the place on the canvas, and trigger volumes of the interface in a world of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

// Turns drag and trigger callbacks into short strings. Pointer positions are in screen pixels and
// cut to whole numbers, which keeps the expected text exact.
struct Recorder : Component, ui::DragHandler {
    std::vector<std::string> events;
    void on_begin_drag(const ui::PointerEventData& d) override { events.push_back("begin"); }
    void on_drag(const ui::PointerEventData& d) override {
        events.push_back("drag " + std::to_string(int(d.position.x)) + " " +
                         std::to_string(int(d.position.y)));
    }
    void on_end_drag(const ui::PointerEventData& d) override { events.push_back("end"); }
    void on_trigger_enter(Collider& other) override { events.push_back("enter " + other.object().name); }
    void on_trigger_exit(Collider& other) override { events.push_back("exit " + other.object().name); }
};

class UiDrag : public ::testing::Test {
  protected:
    void SetUp() override {
        eng.screen_width = 1000;
        eng.screen_height = 500;
        scene.create("EventSystem").add<ui::EventSystem>();
        auto& root = scene.create("Canvas");
        auto& canvas = root.add<ui::Canvas>();
        canvas.reference_resolution = {2000.f, 1000.f};  // two canvas units a pixel
        root.add<ui::UiRect>().stretch();
        // In canvas units "left" covers x 100 to 700 and "right" 1300 to 1900, so a piece in one
        // cannot touch the other.
        left = &element(root, "left", {400.f, 500.f}, {600.f, 600.f});
        right = &element(root, "right", {1600.f, 500.f}, {600.f, 600.f});
        piece = &element(left->object(), "piece", {0.f, 0.f}, {100.f, 100.f});
        // Anchors at the parent's middle with a zero offset centre the piece, and centre it again
        // in whichever parent it is given with its offset kept.
        piece->anchor_min = piece->anchor_max = Vec2(0.5f);
        rec = &piece->object().add<Recorder>();
        piece->object().add<RectCollider>();
        piece->object().add<PhysicsBody>();
        target = &scene.create("target", &right->transform());
        // Stretched over "right", so the target's volume fills that whole panel.
        target->add<ui::UiRect>().stretch();
        target->add<RectCollider>();
    }
    ui::UiRect& element(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        auto& o = scene.create(name, &parent.transform());
        auto& r = o.add<ui::UiRect>();
        r.place(Vec2(0.f), at, size);
        o.add<ui::Image>();
        return r;
    }
    // Feeds one frame of input and runs it. A positive button_change presses, a negative one
    // releases and 0 leaves the button as it was, so a press lasts across calls. The pointer moves
    // before the button changes, so a press lands at p.
    void mouse(Vec2 p, int button_change) {
        eng.input.new_frame();
        eng.input.mouse_move(p);
        if (button_change > 0) eng.input.mouse_press(MouseButton::Primary);
        if (button_change < 0) eng.input.mouse_release(MouseButton::Primary);
        scene.frame(1.f / 60.f);
    }

    MemoryPreferenceStore prefs;
    Engine eng{prefs};
    Scene scene{eng};
    // Set by SetUp and owned by the scene; they are valid only while their objects live.
    ui::UiRect *left = nullptr, *right = nullptr, *piece = nullptr;
    SceneObject* target = nullptr;
    Recorder* rec = nullptr;
};

TEST_F(UiDrag, APressThatMovesBecomesADragUntilLetGo) {
    Vec2 start = piece->screen_rect().center();  // (200, 250)
    mouse(start, +1);
    mouse(start + Vec2(3.f, 0.f), 0);  // a wobble is not a drag yet
    EXPECT_TRUE(rec->events.empty());
    // The first move far enough from the press yields both "begin" and a "drag" in the same frame.
    // The test places the threshold somewhere between 3 and 20 pixels.
    mouse(start + Vec2(20.f, 0.f), 0);
    mouse(start + Vec2(40.f, 10.f), 0);
    // Let go where the pointer already was, so "end" follows without another "drag".
    mouse(start + Vec2(40.f, 10.f), -1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin", "drag 220 250", "drag 240 260", "end"}));
    // A tap is no drag at all.
    rec->events.clear();
    // The recorder does not move the piece, so start still lies on it.
    mouse(start, +1);
    mouse(start, -1);
    EXPECT_TRUE(rec->events.empty());
}

TEST_F(UiDrag, PositionsAreInCanvasSpaceAndReparentingKeepsThem) {
    // The piece's own offset is zero; position() answers in the space of the whole canvas, not
    // relative to the parent.
    EXPECT_EQ(piece->position(), Vec2(400.f, 500.f));  // the middle of "left"
    // Two units a pixel turn (700, 100) into (1400, 200). The result is again measured on the
    // canvas, not from "right", and may be empty, hence the ASSERT before it is read.
    auto at = ui::screen_point_to_plane(*right, Vec2(700.f, 100.f), nullptr);
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, Vec2(1400.f, 200.f));
    piece->set_position(*at);
    EXPECT_EQ(piece->screen_rect().center(), Vec2(700.f, 100.f));
    // Passing true keeps the place on the canvas: measured from the middle of "right" at (1600,
    // 500), the offset must become (-200, -300).
    piece->set_parent(&right->transform(), true);
    EXPECT_EQ(piece->transform().parent(), &right->transform());
    EXPECT_EQ(piece->position(), Vec2(1400.f, 200.f));
    // The native size comes from this table, in canvas units: the width goes from 100 to 64 while
    // the position stays. A sprite missing from the table makes set_native_size return false.
    eng.sprite_sizes["art"] = Vec2(64.f, 32.f);
    auto& img = *piece->object().get<ui::Image>();
    img.sprite = "art";
    EXPECT_TRUE(img.set_native_size());
    EXPECT_EQ(piece->canvas_rect().w, 64.f);
    EXPECT_EQ(piece->position(), Vec2(1400.f, 200.f));
    img.sprite = "unknown";
    EXPECT_FALSE(img.set_native_size());
}

TEST_F(UiDrag, InterfaceVolumesMeetEachOtherButNotTheField) {
    // With the piece still in "left", far from the target, these frames must report nothing.
    scene.frame(1.f / 60.f);
    scene.frame(1.f / 60.f);
    EXPECT_TRUE(rec->events.empty());
    // Passing false keeps the zero offset instead of the canvas place, so the piece jumps to
    // (1600, 500).
    piece->set_parent(&right->transform(), false);  // now in the middle of the target
    for (int i = 0; i < 3; ++i) scene.frame(1.f / 60.f);
    // Three frames of overlap give a single "enter", not one a frame.
    EXPECT_EQ(rec->events, std::vector<std::string>{"enter target"});
    // The same place in the field holds nothing a ray could meet.
    Physics& physics = Physics::of(scene);
    // The ray runs along z through the point where piece and target overlap on the canvas, yet
    // meets nothing: both volumes are counted in canvas_world, and the field's world stays empty.
    EXPECT_FALSE(physics.ray_cast(Vec3(1600.f, 500.f, -10.f), Vec3(0.f, 0.f, 1.f)));
    EXPECT_EQ(physics.world().size(), 0);
    EXPECT_EQ(physics.canvas_world().size(), 2);
    piece->set_parent(&left->transform(), false);
    for (int i = 0; i < 3; ++i) scene.frame(1.f / 60.f);
    EXPECT_EQ(rec->events.back(), "exit target");
}

}  // namespace
