// The browser's navigation in a real page: the program waits for the navigation module the page
// loads beside it, bakes a small field with walls, plans a path, carves an obstacle across it and
// walks an agent to its end, and reports what it found as `window.navPage` (web/nav-test.mjs
// opens it in headless Chromium).
#include <emscripten.h>

#include <cmath>
#include <string>

#include "platform/nav/nav_world.h"
#include "support/nav_farm_answers.h"

using namespace engine;

namespace {

std::string checks;
bool all_ok = true;

void check(const char* name, bool ok, const std::string& detail = "") {
    all_ok = all_ok && ok;
    if (!checks.empty()) checks += ",";
    checks += "{\"name\":\"" + std::string(name) + "\",\"ok\":" + (ok ? "true" : "false") + ",\"detail\":\"" +
              detail + "\"}";
}

}  // namespace

int main() {
    NavWorld w;
    check("bakes the field", w.bake(nav_answers::field()), std::to_string(w.bake_stats().polygons) + " polygons");
    NavPath path;
    const Vec3 from(0.f, 0.f, -5.f), to(0.f, 0.f, 5.f);
    auto st = w.calculate_path(from, to, path);
    check("plans around the wall", st == NavPathStatus::Complete && path.corners.size() >= 3,
          std::to_string(path.corners.size()) + " corners, " + std::to_string(path.length()) + " m");
    NavObstacleId box = w.add_obstacle(Vec3(8.f, 0.5f, 0.f), Vec3(3.f, 0.5f, 0.3f), 0.f);
    w.apply_obstacles();
    NavPath shut;
    check("an obstacle shuts the way round", w.calculate_path(from, to, shut) == NavPathStatus::Partial);
    w.remove_obstacle(box);
    NavAgentParams p;
    p.speed = 3.f;
    p.radius = 0.3f;
    NavAgentId a = w.add_agent(from, p);
    check("the agent sets out", w.set_destination(a, to));
    for (int f = 0; f < 600; ++f) w.update(1.f / 60.f);
    float off = glm::distance(w.position(a), to);
    check("the agent arrives", off < 0.2f, std::to_string(off) + " m from the end");
    std::string report = "{\"ok\":" + std::string(all_ok ? "true" : "false") + ",\"checks\":[" + checks + "]}";
    EM_ASM({ window.navPage = JSON.parse(UTF8ToString($0)); }, report.c_str());
    return 0;
}
