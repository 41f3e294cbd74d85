#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_chunks.h"
#include "platform/render/world_passes.h"

namespace engine {

namespace {

Mat4 light_matrix(const Environment& env, const CameraView& cam, float aspect, float distance, int map_size,
                  Vec3* centre_out, float* radius_out) {
    // A sphere around the near part of the view holds everything that casts a visible shadow;
    // snapping its centre to whole texels keeps shadow edges from crawling as the camera moves.
    float far = std::min(distance, cam.far_plane);
    float near = cam.near_plane;
    float t = std::tan(glm::radians(cam.fov_y) * 0.5f);
    Vec3 fwd = cam.rotation * kForward;
    float mid = (near + far) * 0.5f;
    Vec3 centre = cam.position + fwd * mid;
    float half_h = far * t, half_w = half_h * aspect;
    float radius = glm::length(Vec3(half_w, half_h, far - mid));
    radius = std::min(radius, far);
    // Keep the shadowed region around the ground the camera looks at.
    Vec3 dir = glm::normalize(env.sun_direction);
    Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
    Mat4 view = glm::lookAtLH(Vec3(0.f), dir, up);
    Vec4 c = view * Vec4(centre, 1.f);
    float texel = 2.f * radius / float(map_size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - 120.f,
                                c.z + radius + 20.f);
    *centre_out = centre;
    *radius_out = radius;
    return proj * view;
}

/// The soft edge of a shadow reads the map a few texels round a point, and the lookup is pushed
/// off the surface: a caster this much (metres) beyond where its shadow could be seen still counts.
constexpr float kShadowSlack = 2.f;

}  // namespace

void BatchPass::run(FrameContext& f) {
    place_shadows(f);
    sort_draws(f);
    collect(f);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_.instance_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);
    gpu_.upload_part_matrices(part_matrices_);
}

void BatchPass::place_shadows(FrameContext& f) const {
    const QualitySettings& q = *f.quality;
    const Environment& env = f.frame->environment;
    f.cast_shadows = q.shadows && q.shadow_map_size > 0 && env.shadow_strength > 0.f && env.sun_intensity > 0.f;
    if (f.cast_shadows)
        f.light_view_proj = light_matrix(env, f.frame->camera, f.aspect, env.shadow_distance, q.shadow_map_size,
                                         &f.shadow_centre, &f.shadow_radius);
}

bool BatchPass::moves_parts(const FrameContext& f, const MeshDraw& d) const {
    // A draw of a mesh of rigid parts with its matrices at hand moves its parts; one without
    // them (or with too few) draws the parts as modelled, in batches of their own.
    if (d.first_part < 0 || d.mesh == 0 || d.mesh > gpu_.meshes.size()) return false;
    const int n = gpu_.meshes[d.mesh - 1].part_count;
    return n > 0 && std::size_t(d.first_part) + std::size_t(n) <= f.frame->part_matrices.size();
}

void BatchPass::sort_draws(const FrameContext& f) {
    const RenderFrame& frame = *f.frame;
    sorted_.resize(frame.meshes.size());
    for (std::size_t i = 0; i < sorted_.size(); ++i) sorted_[i] = i;
    // Draws that tie keep the order this sort gives them: instances of one batch that overlap
    // exactly (coplanar dressing) show the last one drawn.
    std::sort(sorted_.begin(), sorted_.end(), [&](std::size_t a, std::size_t b) {
        const MeshDraw& x = frame.meshes[a];
        const MeshDraw& y = frame.meshes[b];
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return moves_parts(f, x) < moves_parts(f, y);
    });
    order_.clear();
    for (std::size_t i : sorted_) {
        const MeshDraw& d = frame.meshes[i];
        if (f.assets->material(d.material) && d.mesh != 0 && d.mesh <= gpu_.meshes.size() &&
            gpu_.meshes[d.mesh - 1].index_count != 0)
            order_.push_back({i, moves_parts(f, d)});
    }
}

void BatchPass::pick_chunks(FrameContext& f, const ViewVolume& volume, const std::vector<Instance>& instances,
                            Batch& b) const {
    const GpuMesh& g = gpu_.meshes[b.mesh - 1];
    if (g.chunks.empty() || b.count != 1 || b.part_base >= 0) return;
    const Mat4& model = instances[b.first].model;
    b.first_range = int(f.ranges.size());
    for (const MeshChunk& c : g.chunks) {
        if (!volume.touches(model, c.centre, c.radius)) continue;
        // Chunks next to each other in the index buffer draw as one run.
        IndexRange* last = f.ranges.size() > std::size_t(b.first_range) ? &f.ranges.back() : nullptr;
        if (last && last->first + last->count == c.first)
            last->count += c.count;
        else
            f.ranges.push_back({c.first, c.count});
    }
    b.range_count = int(f.ranges.size()) - b.first_range;
}

BatchPass::Sphere BatchPass::bound_of(const FrameContext& f, const Draw& draw) const {
    const MeshDraw& d = f.frame->meshes[draw.index];
    const GpuMesh& g = gpu_.meshes[d.mesh - 1];
    const float scale =
        std::max({glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])), glm::length(Vec3(d.model[2]))});
    if (!draw.parted) {
        if (g.radius < 0.f) return {Vec3(0.f), -1.f};
        return {Vec3(d.model * Vec4(g.centre, 1.f)), g.radius * scale};
    }
    // Each part stands where its matrix puts it: round the model's origin, as far out as the
    // farthest part reaches.
    if (g.part_radius.size() != std::size_t(g.part_count)) return {Vec3(0.f), -1.f};
    float reach = 0.f;
    for (int p = 0; p < g.part_count; ++p) {
        const Mat4& m = f.frame->part_matrices[std::size_t(d.first_part + p)];
        const float s = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
        reach = std::max(reach, glm::length(Vec3(m[3])) + g.part_radius[std::size_t(p)] * s);
    }
    return {Vec3(d.model[3]), reach * scale};
}

void BatchPass::add(const FrameContext& f, const Draw& draw, std::vector<Batch>& batches, int& batch,
                    std::vector<Instance>& instances, std::vector<Mat4>& parts) {
    const MeshDraw& d = f.frame->meshes[draw.index];
    if (batch < 0) {
        batch = int(batches.size());
        batches.push_back({d.mesh, d.material, f.assets->material(d.material), instances.size(), 0, 0.f,
                           draw.parted ? int(parts.size()) : -1});
    }
    instances.push_back({d.model, d.tint});
    ++batches[std::size_t(batch)].count;
    if (draw.parted) {
        auto from = f.frame->part_matrices.begin() + d.first_part;
        parts.insert(parts.end(), from, from + gpu_.meshes[d.mesh - 1].part_count);
    }
}

void BatchPass::collect(FrameContext& f) {
    const RenderFrame& frame = *f.frame;
    const Vec3 eye = frame.camera.position;
    const ViewVolume view(f.view_proj), sun(f.light_view_proj);
    const Vec3 sunlight = -f.to_sun;
    instances_.clear();
    shadow_instances_.clear();
    part_matrices_.clear();
    shadow_part_matrices_.clear();
    f.batches.clear();
    f.shadow_batches.clear();
    // Draws of one mesh, material and kind (parts or not) stand together in `order_`: a group,
    // with at most one batch for the camera (`seen`) and one for the shadow map (`cast`). The
    // camera's batch stands as far as the group's farthest draw, seen or not, so that
    // transparent batches keep their order whatever the camera leaves out.
    const Draw* group = nullptr;
    int seen = -1, cast = -1;
    float farthest = 0.f;
    auto close_group = [&] {
        if (seen >= 0) f.batches[std::size_t(seen)].distance = farthest;
    };
    for (const Draw& draw : order_) {
        const MeshDraw& d = frame.meshes[draw.index];
        const MeshDraw* g0 = group ? &frame.meshes[group->index] : nullptr;
        if (!g0 || g0->mesh != d.mesh || g0->material != d.material || group->parted != draw.parted) {
            close_group();
            group = &draw;
            seen = cast = -1;
            farthest = 0.f;
        }
        ++f.stats->mesh_draws;
        farthest = std::max(farthest, glm::length(Vec3(d.model[3]) - eye));
        const Sphere s = bound_of(f, draw);
        const bool anywhere = s.radius < 0.f;
        // A little slack covers the rounding of the GL's own clipping.
        const float r = s.radius * 1.01f + 1e-3f;
        if (anywhere || view.touches(s.centre, r)) add(f, draw, f.batches, seen, instances_, part_matrices_);
        const GpuMesh& g = gpu_.meshes[d.mesh - 1];
        const Material& mat = *f.assets->material(d.material);
        const bool casts = f.cast_shadows && mat.cast_shadows && !mat.transparent && g.shadow_triangles > 0;
        if (casts && (anywhere || (sun.touches(s.centre, r) && view.touches_swept(s.centre, r + kShadowSlack, sunlight))))
            add(f, draw, f.shadow_batches, cast, shadow_instances_, shadow_part_matrices_);
    }
    close_group();
    f.ranges.clear();
    for (Batch& b : f.batches) pick_chunks(f, view, instances_, b);
    for (Batch& b : f.shadow_batches) pick_chunks(f, sun, shadow_instances_, b);
    // The shadow map's instances and parts' matrices follow the camera's in the buffers.
    for (Batch& b : f.shadow_batches) {
        b.first += instances_.size();
        if (b.part_base >= 0) b.part_base += int(part_matrices_.size());
    }
    instances_.insert(instances_.end(), shadow_instances_.begin(), shadow_instances_.end());
    part_matrices_.insert(part_matrices_.end(), shadow_part_matrices_.begin(), shadow_part_matrices_.end());
}

}  // namespace engine
