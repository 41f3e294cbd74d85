// Building quads in the renderer's quad vertex format: shared by the world's transparent pass
// and the interface pass.
#pragma once

#include <array>
#include <vector>

#include "platform/render/render_passes.h"

namespace engine {

/// Four corners of a quad: p is bottom-left, bottom-right, top-right, top-left; uv0 is the
/// top-left of the texture's rectangle.
inline void push_quad(std::vector<QuadVertex>& out, const std::array<Vec3, 4>& p, Vec2 uv0, Vec2 uv1, Vec4 colour,
                      Vec4 params, Vec4 outline = Vec4(0.f)) {
    out.push_back({p[0], Vec2(uv0.x, uv1.y), colour, params, outline});
    out.push_back({p[1], Vec2(uv1.x, uv1.y), colour, params, outline});
    out.push_back({p[2], Vec2(uv1.x, uv0.y), colour, params, outline});
    out.push_back({p[3], Vec2(uv0.x, uv0.y), colour, params, outline});
}

}  // namespace engine
