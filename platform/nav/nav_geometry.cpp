// A bake's input and a planned route as plain data, shared by every navigation backend.
#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/nav/nav_footprint.h"
#include "platform/nav/nav_world.h"

namespace engine {

namespace {

// The bake's geometry keeps yaw in degrees, while the sine and cosine take radians.
float radians(float degrees) {
    return degrees * 3.14159265358979f / 180.f;
}

}  // namespace

// Height plays no part: the four points share the centre's y, and half_extents.y is not read.
// `grow` is added to the half extents before turning, so each side moves out by that distance
// whatever the yaw.
std::vector<float> box_footprint(const NavGeometry::Box& b, float grow) {
    float s = std::sin(radians(b.yaw_degrees)), c = std::cos(radians(b.yaw_degrees));
    // The box's own z and x axes after the turn. At 90 degrees fwd is (1, 0, 0) and right is (0,
    // 0, -1), so half extents of 2 by 1 in x and z cover 1 by 2.
    Vec3 fwd(s, 0.f, c), right(c, 0.f, -s);
    float hx = b.half_extents.x + grow, hz = b.half_extents.z + grow;
    std::vector<float> out;
    const float sx[] = {-1.f, 1.f, 1.f, -1.f}, sz[] = {-1.f, -1.f, 1.f, 1.f};
    for (int i = 0; i < 4; ++i) {
        Vec3 p = b.center + right * (sx[i] * hx) + fwd * (sz[i] * hz);
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

// ---- NavPath and NavGeometry ----------------------------------------------------------------

float NavPath::length() const {
    // Starting at the second corner gives 0 for a path with no corners or just one.
    float sum = 0.f;
    for (std::size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

// Also drops the polygons, mesh version and world pointer, so a cleared path no longer refers to
// the mesh it was planned on.
void NavPath::clear() {
    status = NavPathStatus::Invalid;
    corners.clear();
    polys_.clear();
    mesh_version_ = 0;
    world_ = nullptr;
}

// Indices count from the start of `vertices` and are shifted past those already held: with 4
// vertices present, index 0 becomes 4. `vertices` must not be ground.vertices itself, since a
// vector cannot insert a range of its own elements.
void NavGeometry::add_ground_triangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
    int base = static_cast<int>(ground.vertices.size());
    ground.vertices.insert(ground.vertices.end(), vertices.begin(), vertices.end());
    for (int i : indices) ground.indices.push_back(base + i);
}

// size.x runs along the rectangle's own x and size.y along its z. A size of 4 by 2 becomes half
// extents of 2, 0 and 1; the two triangles share the diagonal from corner 0 to corner 2.
void NavGeometry::add_ground_rect(Vec3 center, Vec2 size, float yaw_degrees) {
    auto corners = box_footprint({center, Vec3(size.x * 0.5f, 0.f, size.y * 0.5f), yaw_degrees}, 0.f);
    std::vector<Vec3> v;
    for (int i = 0; i < 4; ++i) v.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    add_ground_triangles(v, {0, 1, 2, 0, 2, 3});
}

// Same rebasing as for the ground, but against the solids' own vertex list.
void NavGeometry::add_solid_triangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
    int base = static_cast<int>(solids.vertices.size());
    solids.vertices.insert(solids.vertices.end(), vertices.begin(), vertices.end());
    for (int i : indices) solids.indices.push_back(base + i);
}

void NavGeometry::add_blocking_box(Vec3 center, Vec3 half_extents, float yaw_degrees) {
    blocking_boxes.push_back({center, half_extents, yaw_degrees});
}

void NavGeometry::add_blocking_area(std::vector<Vec2> outline, float min_y, float max_y) {
    blocking_areas.push_back({std::move(outline), min_y, max_y});
}

}  // namespace engine
