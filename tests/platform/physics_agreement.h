// A table of volume pairs with rays and sphere probes, and what a collision world answers to
// it. The agreement test puts one table to the desktop's Bullet world and to the portable world
// (the browser's), which is compiled into the same test program under another name
// (physics_agreement_portable.cpp); `answer` is written once for both.
#pragma once

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/collision_world.h"

namespace agreement {

struct Ray {
    engine::Vec3 origin{0.f};
    engine::Vec3 direction{0.f, 0.f, 1.f};
    float max_distance = 100.f;
    engine::TriggerHits triggers = engine::TriggerHits::include;
};

struct Probe {
    engine::Vec3 center{0.f};
    float radius = 1.f;
};

struct Case {
    std::string what;                // the kind of case, for the failure messages
    engine::VolumeDesc a;            // a trigger
    engine::VolumeDesc b;            // a volume with a body
    std::optional<bool> touching;    // where the geometry says it exactly: whether a and b touch
    bool exact_touch = false;        // touching exactly, not a hair's breadth in or apart
    std::vector<Ray> rays;           // each starts outside both volumes
    std::vector<Probe> probes;
};

struct RayAnswer {
    int volume = -1;  // 0: a, 1: b, -1: nothing
    float distance = 0.f;
    engine::Vec3 point{0.f};
    engine::Vec3 normal{0.f};
};

struct Answers {
    bool touching = false;
    std::vector<RayAnswer> rays;
    std::vector<int> probes;  // per probe: bit 0 a found, bit 1 b found
};

// The table's cases, each in a world of its own.
template <class World>
std::vector<Answers> answer(const std::vector<Case>& table) {
    std::vector<Answers> out;
    for (const Case& c : table) {
        World w;
        const engine::VolumeId ids[] = {w.add(c.a), w.add(c.b)};
        auto index_of = [&ids](engine::VolumeId id) { return id == ids[0] ? 0 : id == ids[1] ? 1 : 2; };
        Answers a;
        const auto& reports = w.step();
        a.touching = reports.size() == 1 && reports[0].enter && reports[0].a == ids[0] && w.in_contact(ids[0], ids[1]);
        for (const Ray& r : c.rays) {
            RayAnswer ra;
            if (auto hit = w.ray_cast(r.origin, r.direction, r.max_distance, engine::kAllLayers, r.triggers)) {
                ra.volume = index_of(hit->volume);
                ra.distance = hit->distance;
                ra.point = hit->point;
                ra.normal = hit->normal;
            }
            a.rays.push_back(ra);
        }
        for (const Probe& p : c.probes) {
            int found = 0;
            for (engine::VolumeId id : w.overlap_sphere(p.center, p.radius, engine::kAllLayers))
                found |= 1 << index_of(id);
            a.probes.push_back(found);
        }
        out.push_back(std::move(a));
    }
    return out;
}

// Every case of the table in one world, each pair 40 m from the next, stepped as they stand and
// again after each b has moved to where the next case's b stands beside its a: the reports of
// both steps, each as (case of a, which volume, case of b, which volume, enter).
struct Report {
    int a = 0, b = 0;
    bool enter = false;
    friend bool operator==(const Report&, const Report&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Report& r) {
        return o << (r.enter ? "enter " : "leave ") << r.a << "-" << r.b;
    }
};

inline engine::Vec3 crowd_offset(std::size_t i) {
    return {float(i % 16) * 40.f - 300.f, 0.f, float(i / 16) * 40.f - 300.f};
}

template <class World>
std::vector<std::vector<Report>> answer_crowd(const std::vector<Case>& table) {
    World w;
    std::vector<engine::VolumeId> ids;
    for (std::size_t i = 0; i < table.size(); ++i) {
        engine::VolumeDesc a = table[i].a, b = table[i].b;
        a.pose.position += crowd_offset(i);
        b.pose.position += crowd_offset(i);
        ids.push_back(w.add(a));
        ids.push_back(w.add(b));
    }
    auto number = [&ids](engine::VolumeId id) {
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (ids[k] == id) return int(k);
        return -1;
    };
    std::vector<std::vector<Report>> steps;
    auto record = [&] {
        std::vector<Report> r;
        for (const engine::ContactReport& c : w.step()) r.push_back({number(c.a), number(c.b), c.enter});
        steps.push_back(std::move(r));
    };
    record();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t next = (i + 1) % table.size();
        engine::Pose p = table[next].b.pose;
        p.position += crowd_offset(i) + (table[i].a.pose.position - table[next].a.pose.position);
        w.set_pose(ids[2 * i + 1], p);
    }
    record();
    return steps;
}

// A herd walking through a field of trigger zones, paddock boxes and spheres, for `steps`
// steps: the reports of every step. The animals walk circles of their own, turning as they go,
// so that they cross the zones' edges and corners from every side.
template <class World>
std::vector<std::vector<Report>> answer_walk(int steps) {
    World w;
    std::vector<engine::VolumeId> ids;
    for (int i = 0; i < 30; ++i) {
        engine::VolumeDesc d;
        d.shape = i % 5 == 4 ? engine::Shape::sphere(3.f) : engine::Shape::box({5.f, 1.f, 5.f}, {0.f, 1.f, 0.f});
        d.pose.position = {(i % 6) * 16.f - 40.f, 0.f, (i / 6) * 20.f - 40.f};
        d.pose.rotation = engine::yaw_rotation(i * 11.f);
        d.is_trigger = true;
        ids.push_back(w.add(d));
    }
    auto walk = [](int i, int tick) {
        float phase = tick * 0.05f + i;
        float r = 6.f + (i % 7);
        engine::Vec3 home{std::fmod(i * 37.f, 100.f) - 50.f, 0.f, std::fmod(i * 53.f, 100.f) - 50.f};
        engine::Pose p;
        p.position = home + engine::Vec3(std::cos(phase) * r, 0.f, std::sin(phase) * r);
        p.rotation = engine::yaw_rotation(tick * 3.f + i);
        return p;
    };
    const int herd = 100;
    for (int i = 0; i < herd; ++i) {
        engine::VolumeDesc d;
        d.shape = engine::Shape::capsule(0.4f, 1.6f, {0.f, 0.8f, 0.f});
        d.pose = walk(i, 0);
        d.has_body = true;
        ids.push_back(w.add(d));
    }
    auto number = [&ids](engine::VolumeId id) {
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (ids[k] == id) return int(k);
        return -1;
    };
    std::vector<std::vector<Report>> out;
    for (int tick = 0; tick < steps; ++tick) {
        for (int i = 0; i < herd; ++i) w.set_pose(ids[std::size_t(30 + i)], walk(i, tick));
        std::vector<Report> r;
        for (const engine::ContactReport& c : w.step()) r.push_back({number(c.a), number(c.b), c.enter});
        out.push_back(std::move(r));
    }
    return out;
}

/// The portable world's answers (physics_agreement_portable.cpp).
std::vector<Answers> portable_answers(const std::vector<Case>& table);
std::vector<std::vector<Report>> portable_crowd(const std::vector<Case>& table);
std::vector<std::vector<Report>> portable_walk(int steps);

}  // namespace agreement
