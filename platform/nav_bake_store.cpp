/*
 * Holds byte arrays by key and converts the whole map to and from one buffer: a count, then each
 * key followed by its array. write() and read() must keep the same field order.
 */
#include "platform/nav_bake_store.h"

#include "platform/asset_pack.h"

namespace engine {

// The pointer refers into the map, so read() invalidates it by clearing the entries.
const std::vector<std::uint8_t>* NavBakeStore::find(std::uint64_t key) const {
    auto it = bakes_.find(key);
    return it == bakes_.end() ? nullptr : &it->second;
}

void NavBakeStore::store(std::uint64_t key, const std::vector<std::uint8_t>& data) {
    if (keep_stored_) bakes_[key] = data;
}

std::string NavBakeStore::write() const {
    ByteWriter w;
    w.u32(std::uint32_t(bakes_.size()));
    for (const auto& [key, data] : bakes_) {
        w.u64(key);
        w.array(data);
    }
    return w.take();
}

// Fills the map directly, so keep_stored_ has no effect here.
bool NavBakeStore::read(std::string_view bytes, std::string* why_not) {
    bakes_.clear();
    ByteReader r(bytes);
    for (std::uint32_t i = 0, n = r.count(12); i < n && !r.failed(); ++i) {
        std::uint64_t key = r.u64();
        auto data = r.array<std::uint8_t>();
        if (!r.failed()) bakes_[key] = std::move(data);
    }
    if (!r.done()) {
        bakes_.clear();
        if (why_not) *why_not = "the baked navigation meshes are truncated or damaged";
        return false;
    }
    return true;
}

}  // namespace engine
