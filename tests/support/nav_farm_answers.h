// What a navigation world answers on the farm's mesh, written down as lines of numbers: the
// desktop build writes them (tools/nav_answers), the browser build's tests ask the same questions
// of its own world and compare, within the tolerances the two library versions allow.
//
// The file: a line "pack_path PATH", a line "pack_key KEY" (the rest of the line), a line
// "mesh_key N", a line "field_key N" (the key of `field()`), a line "field_mesh N" (a digest of the
// mesh baked from it, as saved), then one line per answer: a name, then numbers.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nav/nav_world.h"

namespace nav_answers {

using engine::Vec3;

struct Line {
    std::string name;
    std::vector<double> values;
};

struct Answers {
    std::string pack_path, pack_key;
    std::uint64_t mesh_key = 0, field_key = 0, field_mesh = 0;
    std::vector<Line> lines;
};

/// The answers file the browser's tests compare with (none: those tests are skipped).
inline std::string& answers_file() {
    static std::string file;
    return file;
}

/// A fixed bake input (a field with two walls) and its settings, whose key both builds make.
inline engine::NavGeometry field() {
    engine::NavGeometry g;
    g.add_ground_rect(Vec3(0.f), engine::Vec2(20.f, 20.f));
    g.add_blocking_box(Vec3(-2.f, 0.5f, 0.f), Vec3(8.f, 0.5f, 0.1f));
    g.add_blocking_box(Vec3(3.f, 0.5f, 4.f), Vec3(0.1f, 0.5f, 3.f), 20.f);
    g.add_blocking_area({{5.f, -5.f}, {7.f, -5.f}, {6.f, -3.f}}, -0.5f, 0.5f);
    return g;
}

inline std::vector<Vec3> points() {
    std::vector<Vec3> out;
    const int n = 6;
    const float half = 22.f;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k)
            out.emplace_back(-half + 2.f * half * (i + 0.43f) / n, 0.f, -half + 2.f * half * (k + 0.57f) / n);
    return out;
}

inline void add(std::vector<Line>& out, std::string name, std::vector<double> values) {
    out.push_back({std::move(name), std::move(values)});
}

inline void ask_paths(engine::NavWorld& w, const std::vector<Vec3>& p, const std::string& prefix,
                      std::vector<Line>& out) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        std::size_t j = (i * 7 + 11) % p.size();
        engine::NavPath path;
        auto st = w.calculate_path(p[i], p[j], path);
        Vec3 e = path.end();
        add(out, prefix + " " + std::to_string(i) + " " + std::to_string(j),
            {double(static_cast<int>(st)), double(path.corners.size()), path.length(), e.x, e.y, e.z});
    }
}

/// Asks `w` (holding the farm's mesh) its questions: the nearest mesh points, paths between
/// points all over the farm, the same paths with a box carved in, and a crowd's walk.
inline std::vector<Line> ask(engine::NavWorld& w) {
    std::vector<Line> out;
    const std::vector<Vec3> p = points();
    for (std::size_t i = 0; i < p.size(); ++i) {
        auto n = w.nearest_point(p[i] + Vec3(0.f, 0.4f, 0.f), 3.f);
        add(out, "nearest " + std::to_string(i), {n ? 1.0 : 0.0, n ? n->x : 0.0, n ? n->y : 0.0, n ? n->z : 0.0});
    }
    ask_paths(w, p, "path", out);

    engine::NavObstacleId box = w.add_obstacle(Vec3(1.f, 0.5f, -3.f), Vec3(3.f, 0.5f, 0.4f), 35.f);
    w.apply_obstacles();
    ask_paths(w, p, "carved", out);
    w.remove_obstacle(box);

    std::vector<engine::NavAgentId> agents;
    engine::NavAgentParams params;
    params.speed = 2.f;
    params.radius = 0.35f;
    params.height = 1.f;
    for (int k = 0; k < 6; ++k) {
        agents.push_back(w.add_agent(p[static_cast<std::size_t>(k * 5)], params));
        w.set_destination(agents.back(), p[p.size() - 1 - static_cast<std::size_t>(k * 5)]);
    }
    for (int frame = 1; frame <= 600; ++frame) {
        w.update(1.f / 60.f);
        if (frame % 120 != 0) continue;
        for (std::size_t k = 0; k < agents.size(); ++k) {
            Vec3 q = w.position(agents[k]);
            add(out, "walk " + std::to_string(frame) + " " + std::to_string(k),
                {q.x, q.y, q.z, w.has_path(agents[k]) ? 1.0 : 0.0, w.remaining_distance(agents[k])});
        }
    }
    for (auto a : agents) w.remove_agent(a);
    return out;
}

inline std::string write(const Answers& a) {
    std::ostringstream s;
    s.precision(9);
    s << "pack_path " << a.pack_path << "\npack_key " << a.pack_key << "\nmesh_key " << a.mesh_key
      << "\nfield_key " << a.field_key << "\nfield_mesh " << a.field_mesh << "\n";
    for (const Line& l : a.lines) {
        s << l.name << " :";
        for (double v : l.values) s << ' ' << v;
        s << '\n';
    }
    return s.str();
}

inline bool read(const std::string& file, Answers& a) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    auto rest = [&](const char* tag, std::string& out) {
        if (!std::getline(in, line) || line.rfind(tag, 0) != 0) return false;
        out = line.substr(std::string(tag).size());
        return true;
    };
    std::string mesh, field, field_mesh;
    if (!rest("pack_path ", a.pack_path) || !rest("pack_key ", a.pack_key) || !rest("mesh_key ", mesh) ||
        !rest("field_key ", field) || !rest("field_mesh ", field_mesh))
        return false;
    a.mesh_key = std::stoull(mesh);
    a.field_key = std::stoull(field);
    a.field_mesh = std::stoull(field_mesh);
    while (std::getline(in, line)) {
        auto colon = line.find(" :");
        if (colon == std::string::npos) return false;
        Line l{line.substr(0, colon), {}};
        std::istringstream values(line.substr(colon + 2));
        for (double v; values >> v;) l.values.push_back(v);
        a.lines.push_back(std::move(l));
    }
    return true;
}

}  // namespace nav_answers
