// The renderer's registry of art as bytes for the asset pack, and back. What is read registers
// every mesh, material, texture, sprite and font under the name and with the id it had when it
// was written, so scenes built against the made art draw the same with the loaded one.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/assets.h"

namespace engine {

/// The bytes of everything registered in `assets`.
std::string write_render_assets(const RenderAssets& assets);

/// Registers what `write_render_assets` wrote into `assets`, which must be empty. False (with one
/// line in `why_not`) when the bytes are damaged; `assets` is then to be thrown away.
bool read_render_assets(std::string_view bytes, RenderAssets& assets, std::string* why_not);

}  // namespace engine
