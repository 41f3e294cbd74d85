// Cost of the collision world under a day's load: a herd of moving capsules with bodies in a
// field of static trigger volumes (paddocks, yard zones, shop signs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"

using namespace engine;

namespace {

constexpr int kAnimals = 100;
constexpr int kTriggers = 30;
constexpr float kField = 100.f;  // the herd roams a square of this side

// Trigger i sits on a 6 x 5 grid across the field; paddock-sized boxes and a few spheres.
Vec3 trigger_position(int i) {
    return {(i % 6) * 16.f - 40.f, 0.f, (i / 6) * 20.f - 40.f};
}

// Animal i walks a circle of its own, so that it crosses trigger boundaries now and then.
Vec3 animal_position(int i, int tick) {
    float phase = tick * 0.02f * 0.25f + i;
    float r = 6.f + (i % 7);
    Vec3 home{std::fmod(i * 37.f, kField) - kField / 2, 0.f, std::fmod(i * 53.f, kField) - kField / 2};
    return home + Vec3(std::cos(phase) * r, 0.f, std::sin(phase) * r);
}

void BM_WorldStep(benchmark::State& state) {
    CollisionWorld w;
    for (int i = 0; i < kTriggers; ++i) {
        VolumeDesc d;
        d.shape = i % 5 == 4 ? Shape::sphere(3.f) : Shape::box({5.f, 1.f, 5.f}, {0.f, 1.f, 0.f});
        d.pose.position = trigger_position(i);
        d.is_trigger = true;
        w.add(d);
    }
    std::vector<VolumeId> herd;
    for (int i = 0; i < kAnimals; ++i) {
        VolumeDesc d;
        d.shape = Shape::capsule(0.4f, 1.6f, {0.f, 0.8f, 0.f});
        d.pose.position = animal_position(i, 0);
        d.has_body = true;
        d.layer = 3;
        herd.push_back(w.add(d));
    }
    int tick = 0;
    std::size_t reports = 0;
    for (auto _ : state) {
        ++tick;
        for (int i = 0; i < kAnimals; ++i) {
            Pose p;
            p.position = animal_position(i, tick);
            p.rotation = yaw_rotation(tick * 0.5f + i);
            w.set_pose(herd[static_cast<std::size_t>(i)], p);
        }
        reports += w.step().size();
    }
    state.counters["contacts"] = w.contact_count();
    state.counters["reports/step"] = benchmark::Counter(static_cast<double>(reports) / state.iterations());
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

// A farm's world as it mostly stands: 200 volumes, of which 40 animals move and the rest stay
// put (paddocks, yard zones and signs as triggers, fences and buildings as plain boxes).
void BM_WorldStepMostlyStill(benchmark::State& state) {
    constexpr int kStill = 160, kMoving = 40;
    CollisionWorld w;
    for (int i = 0; i < kStill; ++i) {
        VolumeDesc d;
        const bool zone = i % 4 == 0;
        d.shape = zone ? Shape::box({4.f, 1.f, 4.f}, {0.f, 1.f, 0.f}) : Shape::box({1.5f, 1.f, 0.2f}, {0.f, 1.f, 0.f});
        d.pose.position = {(i % 16) * 6.f - 48.f, 0.f, (i / 16) * 10.f - 50.f};
        d.pose.rotation = yaw_rotation(i * 17.f);
        d.is_trigger = zone;
        w.add(d);
    }
    std::vector<VolumeId> herd;
    for (int i = 0; i < kMoving; ++i) {
        VolumeDesc d;
        d.shape = Shape::capsule(0.4f, 1.6f, {0.f, 0.8f, 0.f});
        d.pose.position = animal_position(i, 0);
        d.has_body = true;
        d.layer = 3;
        herd.push_back(w.add(d));
    }
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (int i = 0; i < kMoving; ++i) {
            Pose p;
            p.position = animal_position(i, tick);
            p.rotation = yaw_rotation(tick * 0.5f + i);
            w.set_pose(herd[static_cast<std::size_t>(i)], p);
        }
        benchmark::DoNotOptimize(w.step().size());
    }
    state.counters["contacts"] = w.contact_count();
}
BENCHMARK(BM_WorldStepMostlyStill)->Unit(benchmark::kMicrosecond);

// The same load through scene objects: the physics system reads every transform, steps and
// delivers the reports to the objects' components.
void BM_SceneFixedStep(benchmark::State& state) {
    MemoryPreferenceStore prefs;
    Engine engine(prefs);
    Scene scene(engine);
    Physics& physics = scene.add_system<Physics>();
    for (int i = 0; i < kTriggers; ++i) {
        SceneObject& o = scene.create("zone");
        o.transform().local_position = trigger_position(i);
        if (i % 5 == 4) {
            auto& s = o.add<SphereCollider>();
            s.radius = 3.f;
            s.is_trigger = true;
        } else {
            auto& b = o.add<BoxCollider>();
            b.size = {10.f, 2.f, 10.f};
            b.center = {0.f, 1.f, 0.f};
            b.is_trigger = true;
        }
    }
    std::vector<SceneObject*> herd;
    for (int i = 0; i < kAnimals; ++i) {
        SceneObject& o = scene.create("animal");
        o.set_layer(3);
        o.add<PhysicsBody>();
        // The capsule hangs on a child, the way a model's parts sit under the animal's root.
        SceneObject& body = scene.create("body", &o.transform());
        auto& c = body.add<CapsuleCollider>();
        c.radius = 0.4f;
        c.height = 1.6f;
        c.center = {0.f, 0.8f, 0.f};
        herd.push_back(&o);
    }
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (int i = 0; i < kAnimals; ++i)
            herd[static_cast<std::size_t>(i)]->transform().set_position_and_rotation(
                animal_position(i, tick), yaw_rotation(tick * 0.5f + i));
        physics.fixed_step(scene);
    }
    state.counters["contacts"] = physics.world().contact_count();
}
BENCHMARK(BM_SceneFixedStep)->Unit(benchmark::kMicrosecond);

void BM_RayCastAndOverlap(benchmark::State& state) {
    CollisionWorld w;
    for (int i = 0; i < kTriggers; ++i) {
        VolumeDesc d;
        d.shape = Shape::box({5.f, 1.f, 5.f}, {0.f, 1.f, 0.f});
        d.pose.position = trigger_position(i);
        d.is_trigger = true;
        w.add(d);
    }
    VolumeDesc ground;
    ground.shape = Shape::box({kField, 0.05f, kField}, {0.f, -0.05f, 0.f});
    w.add(ground);
    for (int i = 0; i < kAnimals; ++i) {
        VolumeDesc d;
        d.shape = Shape::capsule(0.4f, 1.6f, {0.f, 0.8f, 0.f});
        d.pose.position = animal_position(i, 0);
        d.layer = 3;
        w.add(d);
    }
    int i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        Vec3 target = animal_position(i++ % kAnimals, 0);
        // A tap from a camera high above the field, then the scare sphere at the hit point.
        auto hit = w.ray_cast({0.f, 40.f, -60.f}, target - Vec3(0.f, 40.f, -60.f), 1000.f, layer_bit(0),
                              TriggerHits::ignore);
        if (hit) found += w.overlap_sphere(hit->point, 5.f, layer_bit(3)).size();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_RayCastAndOverlap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
