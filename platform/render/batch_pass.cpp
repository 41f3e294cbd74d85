#include <algorithm>

#include "platform/render/world_passes.h"

namespace engine {

void BatchPass::run(FrameContext& f) {
    const RenderFrame& frame = *f.frame;
    const Vec3 eye = frame.camera.position;
    // A draw of a mesh of rigid parts with its matrices at hand moves its parts; one without
    // them (or with too few) draws the parts as modelled, in batches of their own.
    auto moves_parts = [&](const MeshDraw& d) {
        if (d.first_part < 0 || d.mesh == 0 || d.mesh > gpu_.meshes.size()) return false;
        int n = gpu_.meshes[d.mesh - 1].part_count;
        return n > 0 && std::size_t(d.first_part) + std::size_t(n) <= frame.part_matrices.size();
    };
    order_.resize(frame.meshes.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const MeshDraw& x = frame.meshes[a];
        const MeshDraw& y = frame.meshes[b];
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return moves_parts(x) < moves_parts(y);
    });
    instances_.clear();
    part_matrices_.clear();
    f.batches.clear();
    for (std::size_t i : order_) {
        const MeshDraw& d = frame.meshes[i];
        const Material* mat = f.assets->material(d.material);
        if (!mat || d.mesh == 0 || d.mesh > gpu_.meshes.size() || gpu_.meshes[d.mesh - 1].index_count == 0)
            continue;
        ++f.stats->mesh_draws;
        bool parted = moves_parts(d);
        std::vector<Batch>& batches = f.batches;
        if (batches.empty() || batches.back().mesh != d.mesh || batches.back().material != d.material ||
            (batches.back().part_base >= 0) != parted)
            batches.push_back({d.mesh, d.material, mat, instances_.size(), 0, 0.f,
                               parted ? int(part_matrices_.size()) : -1});
        Batch& b = batches.back();
        instances_.push_back({d.model, d.tint});
        if (parted) {
            auto from = frame.part_matrices.begin() + d.first_part;
            part_matrices_.insert(part_matrices_.end(), from, from + gpu_.meshes[d.mesh - 1].part_count);
        }
        ++b.count;
        b.distance = std::max(b.distance, glm::length(Vec3(d.model[3]) - eye));
    }
    glBindBuffer(GL_ARRAY_BUFFER, gpu_.instance_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);
    gpu_.upload_part_matrices(part_matrices_);
}

}  // namespace engine
