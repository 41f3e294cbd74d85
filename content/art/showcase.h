// A small farm laid out for looking at the art and measuring the renderer: paddocks with
// fences, gates and signs, the farmhouse and barn, lamps, trees, the pond and animals in their
// motions. The demo program, the render test and the render benchmark draw it.
#pragma once

#include "content/art/farm_art.h"
#include "platform/render/assets.h"
#include "platform/render/frame.h"

namespace art {

struct ShowcaseOptions {
    float time = 1.5f;      ///< seconds into the animals' motions
    bool night = false;     ///< dusk light with the lamps on
    bool interface = true;  ///< draw a sample interface on top
    int width = 1280;       ///< screen size the interface is laid out for
    int height = 720;
    /// 0: the whole farm from above; 1: closer, over the paddocks; 2: every animal side by side.
    int view = 0;
    /// For the side-by-side view: the motion every animal shows (0 idle, 1 walk, 2 run, 3 eat).
    int motion = 0;
    /// Share of particles the effects emit (the quality preset's density).
    float particle_density = 1.f;
};

/// Registers everything the showcase draws (meshes, materials, sprites, fonts). Returns false and
/// fills `error` when a font cannot be loaded.
bool register_showcase(engine::RenderAssets& assets, std::string* error);
/// The frame of the showcase farm.
engine::RenderFrame showcase_frame(const engine::RenderAssets& assets, const ShowcaseOptions& options);
/// The ground layout the showcase uses.
const GroundLayout& showcase_layout();

}  // namespace art
