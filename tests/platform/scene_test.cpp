/*
 * Runs a Scene by hand, frame by frame and with nothing drawn, to pin down its lifecycle order,
 * sequences, destruction, world poses and version counters. Small components record what the scene
 * calls on them, either as lines in one shared list or as counts, and the tests compare those
 * records with exact expectations. Objects are hidden, reparented or destroyed between frames, and
 * destruction takes effect only at a frame's end or an explicit flush. The two version tests walk
 * a table of steps in which each step builds on the state the last one left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"

using namespace engine;

namespace {

// One list for every Probe, so it shows the order of hooks across objects. It outlives a test,
// hence the clearing in SetUp.
std::vector<std::string> g_events;

struct Probe : Component {
    explicit Probe(std::string tag, int order = 0) : tag(std::move(tag)), order(order) {}
    std::string tag;
    int order;
    int creation_order() const override { return order; }
    void on_create() override { g_events.push_back(tag + ".create"); }
    void on_enable() override { g_events.push_back(tag + ".enable"); }
    void on_start() override { g_events.push_back(tag + ".start"); }
    void on_update() override { g_events.push_back(tag + ".update"); }
    void on_disable() override { g_events.push_back(tag + ".disable"); }
    void on_destroy() override { g_events.push_back(tag + ".destroy"); }
};

// The sequence uses its component again after each wait, so it must never be resumed once that
// component is destroyed.
struct Waiter : Component {
    std::vector<double> woke;
    Task run() {
        co_await wait(1.0);
        woke.push_back(clock().time);
        co_await wait(0.5);
        woke.push_back(clock().time);
    }
};

// The scene is built on the engine and the engine on the store, so the members must stay declared
// in this order.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    MemoryPreferenceStore prefs;
    Engine engine{prefs};
    Scene scene{engine};
};

}  // namespace

TEST_F(SceneTest, BuildCreatesInCreationOrderThenRunsTheFixedLifecycle) {
    scene.begin_build();
    scene.create("late").add<Probe>("controller", 0);
    scene.create("early").add<Probe>("save", -100);
    EXPECT_TRUE(g_events.empty()) << "nothing is created before the build finishes";
    scene.finish_build();
    scene.frame(1.f / 60.f);
    // The creation order governs only create and enable, which run as a pair for each component:
    // -100 goes before 0. Start and update follow the order the objects were made in, so the
    // controller leads there.
    std::vector<std::string> expected{"save.create",       "save.enable",  "controller.create",
                                      "controller.enable", "controller.start", "save.start",
                                      "controller.update", "save.update"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(SceneTest, InactiveObjectsAreCreatedWhenFirstShownAndStopTheirSequencesWhenHidden) {
    SceneObject& panel = scene.create("panel");
    panel.set_active(false);
    panel.add<Probe>("panel");
    EXPECT_TRUE(g_events.empty());
    // Showing the object runs both hooks at once, before any frame.
    panel.set_active(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"panel.create", "panel.enable"}));

    auto& w = panel.add<Waiter>();
    w.start_sequence(w.run());
    panel.set_active(false);
    // These frames add up to two seconds, more than both waits together (1.5), so a sequence still
    // running would have woken.
    for (int i = 0; i < 120; ++i) scene.frame(1.f / 60.f);
    EXPECT_TRUE(w.woke.empty()) << "a hidden object's sequences are dropped";
}

TEST_F(SceneTest, SequencesWaitScaledSecondsAndEndWithTheirOwner) {
    SceneObject& o = scene.create("o");
    auto& w = o.add<Waiter>();
    w.start_sequence(w.run());
    scene.clock().time_scale = 0.5f;  // two real seconds make one game second
    // The limit ends the loop if the sequence never wakes; at(0) below then throws instead of
    // reading an empty vector.
    int frames = 0;
    while (w.woke.empty() && frames < 1000) {
        scene.frame(0.02f);
        ++frames;
    }
    EXPECT_GE(w.woke.at(0), 1.0);
    // Each frame adds 0.02 * 0.5 = 0.01 game seconds, so the one-second wait takes about 100
    // frames. The tolerance allows one frame more for rounding.
    EXPECT_NEAR(frames * 0.02, 2.0, 0.03);

    auto& w2 = scene.create("o2").add<Waiter>();
    w2.start_sequence(w2.run());
    Ref<Waiter> ref(w2);
    scene.destroy(w2.object());
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    scene.frame(0.02f);
    EXPECT_FALSE(ref);
    // Still at half speed, this is three game seconds, well past the first wait, so a sequence
    // left behind would come due here.
    for (int i = 0; i < 300; ++i) scene.frame(0.02f);  // must not resume a dead owner
}

TEST_F(SceneTest, DestroyRunsDisableAndDestroyChildrenFirst) {
    SceneObject& parent = scene.create("parent");
    parent.add<Probe>("parent");
    scene.create("child", &parent.transform()).add<Probe>("child");
    scene.frame(0.02f);
    // Drops the lines of creation and the first frame, leaving only those of the destruction.
    g_events.clear();
    scene.destroy(parent);
    scene.flush_end_of_frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"child.disable", "child.destroy", "parent.disable",
                                                  "parent.destroy"}));
    EXPECT_EQ(scene.find("child"), nullptr);
}

TEST_F(SceneTest, TransformsComposeWorldPoses) {
    SceneObject& parent = scene.create("parent");
    parent.transform().local_position = {10.f, 0.f, 0.f};
    parent.transform().local_rotation = yaw_rotation(90.f);
    SceneObject& child = scene.create("child", &parent.transform());
    child.transform().local_position = {0.f, 0.f, 1.f};
    // A yaw of +90 turns +z towards +x.
    Vec3 p = child.transform().position();
    // The child's offset (0, 0, 1) turns to (1, 0, 0), and the parent's 10 is added to it.
    EXPECT_NEAR(p.x, 11.f, 1e-5f);
    EXPECT_NEAR(p.z, 0.f, 1e-5f);
    // A world position is given here, so the local one has to become (0, 0, -10) to cancel the
    // parent's turn and offset.
    child.transform().set_position({0.f, 0.f, 0.f});
    EXPECT_NEAR(glm::length(child.transform().position()), 0.f, 1e-5f);
    // Without a second argument the world pose is kept; the steps further down pass false to keep
    // the local values instead.
    child.transform().set_parent(nullptr);
    EXPECT_NEAR(glm::length(child.transform().position()), 0.f, 1e-5f);
    EXPECT_EQ(scene.roots().size(), 2u);
}

namespace {

/// The world matrix composed afresh up the chain with the maths library's own products, the way
/// the kept one must come out.
Mat4 composed(const Transform& t) {
    // A point is scaled, then turned, then moved. The comparison is by bits, so the order of the
    // products matters even where the mathematics would allow another.
    Mat4 local = glm::translate(Mat4(1.f), t.local_position);
    local *= glm::mat4_cast(t.local_rotation);
    local = glm::scale(local, t.local_scale);
    return t.parent() ? composed(*t.parent()) * local : local;
}

// Unlike ==, this tells 0 from -0.
bool same_bits(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }

}  // namespace

TEST_F(SceneTest, KeptWorldMatricesFollowEveryChangeUpTheChain) {
    SceneObject& root = scene.create("root");
    SceneObject& mid = scene.create("mid", &root.transform());
    SceneObject& leaf = scene.create("leaf", &mid.transform());
    SceneObject& other = scene.create("other");
    root.transform().local_position = {3.f, 0.5f, -2.f};
    mid.transform().local_rotation = yaw_rotation(30.f);
    leaf.transform().local_position = {0.f, 1.f, 2.f};
    Transform& t = leaf.transform();
    // Read before the matrix: the "nothing" step expects the same number afterwards, so asking for
    // the version must already take in the poses set above.
    std::uint64_t version = t.world_version();
    ASSERT_TRUE(same_bits(t.world_matrix(), composed(t)));

    struct Step {
        const char* what;
        std::function<void()> change;
        bool moves;  // whether the leaf's world matrix changes
    };
    // Most steps write plain fields, with no setter to announce the change, so it has to be
    // noticed on reading. The order matters: the old parent's move counts for nothing only because
    // the leaf has just left it.
    const std::vector<Step> steps = {
        {"nothing", [] {}, false},
        {"the leaf's own position", [&] { t.local_position.x += 0.25f; }, true},
        {"the leaf's scale", [&] { t.local_scale = {2.f, 1.f, 0.5f}; }, true},
        {"the grandparent's rotation", [&] { root.transform().local_rotation = angle_axis(20.f, kRight); }, true},
        {"the parent's scale", [&] { mid.transform().local_scale = Vec3(1.5f); }, true},
        {"a coordinate set to zero", [&] { t.local_position.y = 0.f; }, true},
        {"the zero turned negative", [&] { t.local_position.y = -0.f; }, true},
        {"a new parent", [&] { t.set_parent(&other.transform(), false); }, true},
        {"the old parent moves", [&] { mid.transform().local_position.z += 4.f; }, false},
        {"the new parent moves", [&] { other.transform().local_position.y -= 1.f; }, true},
        {"out to the root", [&] { t.set_parent(nullptr, false); }, true},
        {"the same pose written again", [&] { t.local_rotation = Quat(t.local_rotation); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_TRUE(same_bits(t.world_matrix(), composed(t)));
        EXPECT_EQ(t.world_version() != version, s.moves);
        // Carried forward so that each step is judged against the one before it, not against the
        // start.
        version = t.world_version();
    }
}

TEST_F(SceneTest, StructureVersionMovesWithWhatTheSceneHolds) {
    SceneObject& a = scene.create("a");
    SceneObject& b = scene.create("b");
    Probe& probe = a.add<Probe>("p");
    std::uint64_t v = scene.structure_version();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // Hiding twice moves the version once. By the end both a and c hang under b, and marking b and
    // removing it count as two separate changes.
    const std::vector<Step> steps = {
        {"a pose", [&] { a.transform().local_position.x = 3.f; }, false},
        {"a name", [&] { a.name = "renamed"; }, false},
        {"hidden", [&] { a.set_active(false); }, true},
        {"hidden again", [&] { a.set_active(false); }, false},
        {"shown", [&] { a.set_active(true); }, true},
        {"disabled", [&] { probe.set_enabled(false); }, true},
        {"enabled", [&] { probe.set_enabled(true); }, true},
        {"a component", [&] { b.add<Probe>("q"); }, true},
        {"an object", [&] { scene.create("c", &b.transform()); }, true},
        {"a parent", [&] { a.transform().set_parent(&b.transform()); }, true},
        {"a sibling place", [&] { a.transform().set_sibling_index(0); }, true},
        {"marked for destruction", [&] { scene.destroy(b); }, true},
        {"destroyed", [&] { scene.flush_end_of_frame(); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(scene.structure_version() != v, s.moves);
        v = scene.structure_version();
    }
}

namespace {

// Each overrides one per-frame hook; the last inherits its parent's and overrides nothing.
struct FixedOnly : Component {
    int runs = 0;
    void on_fixed_update() override { ++runs; }
};
struct UpdateOnly : Component {
    int runs = 0;
    void on_update() override { ++runs; }
};
struct LateOnly : Component {
    int runs = 0;
    void on_late_update() override { ++runs; }
};
// Guards against looking for an override in the component's own class alone, which would leave
// this one out of the late pass.
struct InheritsLate : LateOnly {};

}  // namespace

// The frame's passes leave out the hooks a component does not override; every hook that is
// overridden, here or in a parent class, still runs on every frame, also after a pause.
TEST_F(SceneTest, EveryOverriddenPerFrameHookRunsEachFrameBesideOnesLeftEmpty) {
    scene.begin_build();
    SceneObject& o = scene.create("herd");
    auto& fixed = o.add<FixedOnly>();
    auto& update = o.add<UpdateOnly>();
    auto& late = o.add<LateOnly>();
    auto& inherits = o.add<InheritsLate>();
    scene.finish_build();
    // Frames of exactly one fixed step give one fixed update each, so all the counts can be
    // compared with the number of frames.
    const float step = scene.clock().fixed_delta;
    for (int i = 0; i < 3; ++i) scene.frame(step);
    update.set_enabled(false);
    scene.frame(step);
    update.set_enabled(true);
    scene.frame(step);
    EXPECT_EQ(fixed.runs, 5);
    // Three frames, none while disabled, then one more; the others ran in all five.
    EXPECT_EQ(update.runs, 4);
    EXPECT_EQ(late.runs, 5);
    EXPECT_EQ(inherits.runs, 5);
}
