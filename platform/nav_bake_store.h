// Baked navigation meshes kept in memory under their keys: what the asset pack's "nav" chunk
// holds. The pack's generator records into one while it builds the scenes; the program fills one
// from the pack and hands it to the engine.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nav/nav_bake_cache.h"

namespace engine {

class NavBakeStore : public NavBakeCache {
  public:
    /// `keep_stored`: whether `store` keeps what it is given (the generator's recording) or
    /// ignores it (a running game, whose pack is made at build time).
    explicit NavBakeStore(bool keep_stored = true) : keep_stored_(keep_stored) {}

    const std::vector<std::uint8_t>* find(std::uint64_t key) const override;
    void store(std::uint64_t key, const std::vector<std::uint8_t>& data) override;

    std::size_t size() const { return bakes_.size(); }

    /// The bytes of every kept mesh, and back (false, with `why_not`, when they are damaged; the
    /// store is then left empty).
    std::string write() const;
    bool read(std::string_view bytes, std::string* why_not);

  private:
    bool keep_stored_;
    std::map<std::uint64_t, std::vector<std::uint8_t>> bakes_;
};

}  // namespace engine
