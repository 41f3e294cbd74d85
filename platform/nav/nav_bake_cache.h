// A store of baked navigation meshes, keyed by a digest of everything a bake reads (the scene's
// sources and the settings), so a mesh is only ever reused for exactly the input it was baked
// from. The program fills one from the asset pack; the pack's generator records into one.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class NavBakeCache {
  public:
    virtual ~NavBakeCache() = default;
    /// The baked mesh kept under `key`, or null when there is none.
    virtual const std::vector<std::uint8_t>* find(std::uint64_t key) const = 0;
    /// Keeps a mesh just baked under `key` (a running game may ignore it).
    virtual void store(std::uint64_t key, const std::vector<std::uint8_t>& data) = 0;
};

}  // namespace engine
