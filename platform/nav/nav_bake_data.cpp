/*
 * Folds a stream of fields into a 64-bit digest, and builds a bake's key by feeding its versions,
 * settings and geometry through it. Each field goes through Digest::bytes, which gathers bytes
 * into 8-byte words and folds each word into a running state; value() adds the leftover bytes and
 * the byte count. Fields carry no tags, so the order of the calls in nav_bake_key is part of the
 * key's definition: moving one changes the keys.
 */
#include "platform/nav/nav_bake_data.h"

#include <DetourNavMesh.h>
#include <DetourTileCacheBuilder.h>

#include "platform/nav/nav_world.h"

namespace engine {
namespace nav_data {

namespace {

// Each step can be undone, so two different words never mix to the same result. Zero stays zero.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
}

// Built byte by byte, so `p` needs no alignment and the host's byte order has no effect: 01 02
// followed by zeros gives 0x0201.
std::uint64_t load_le(const unsigned char* p) {
    std::uint64_t w = 0;
    for (int i = 0; i < 8; ++i) w |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return w;
}

}  // namespace

// The rotate and multiply after the xor make the result depend on the order of the words, not just
// on which words came.
void Digest::word(std::uint64_t w) {
    h_ = std::rotl(h_ ^ mix(w), 27) * 0x9e3779b97f4a7c15ull;
}

// Cutting the data into other calls gives the same digest, because up to 7 bytes wait in `tail_`.
// With 4 bytes waiting, a call of 10 completes one word with its first 4 and leaves 6 waiting.
void Digest::bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    count_ += size;
    while (size > 0 && tail_size_ > 0) {
        tail_[tail_size_++] = *p++;
        --size;
        if (tail_size_ == 8) {
            word(load_le(tail_));
            tail_size_ = 0;
        }
    }
    for (; size >= 8; size -= 8, p += 8) word(load_le(p));
    for (; size > 0; --size) tail_[tail_size_++] = *p++;
}

void Digest::u32(std::uint32_t v) {
    unsigned char b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    bytes(b, 4);
}

void Digest::u64(std::uint64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    bytes(b, 8);
}

// Works on a copy of the state, so more bytes can be fed afterwards.
std::uint64_t Digest::value() const {
    std::uint64_t h = h_;
    if (tail_size_ > 0) {
        unsigned char last[8] = {};
        std::memcpy(last, tail_, tail_size_);
        h = std::rotl(h ^ mix(load_le(last)), 27) * 0x9e3779b97f4a7c15ull;
    }
    // The count separates streams that pad to the same word: 05 and 05 00 differ here as 1 and 2.
    return mix(h ^ count_);
}

std::uint64_t digest(std::span<const std::uint8_t> data) {
    Digest d;
    d.bytes(data.data(), data.size());
    return d.value();
}

}  // namespace nav_data

namespace {

// The counts come first, so a vertex cannot be read as an index when the split between the two
// lists moves.
void triangles(nav_data::Digest& d, const NavGeometry::Triangles& t) {
    d.u64(t.vertices.size());
    for (const Vec3& v : t.vertices) {
        d.f32(v.x);
        d.f32(v.y);
        d.f32(v.z);
    }
    d.u64(t.indices.size());
    for (int i : t.indices) d.i64(i);
}

}  // namespace

std::uint64_t nav_bake_key(const NavGeometry& g, const NavSettings& s) {
    nav_data::Digest d;
    d.u32(kNavBakeFormat);
    d.u32(DT_NAVMESH_VERSION);
    d.u32(DT_TILECACHE_VERSION);
    for (float f : {s.cell_size, s.cell_height, s.agent_radius, s.agent_height, s.agent_climb, s.max_slope})
        d.f32(f);
    d.i64(s.tile_size);
    d.f32(s.max_edge_length);
    d.f32(s.max_edge_error);
    d.i64(s.max_obstacles);
    d.i64(s.max_agents);
    d.f32(s.max_agent_radius);
    triangles(d, g.ground);
    triangles(d, g.solids);
    d.u64(g.blocking_boxes.size());
    for (const NavGeometry::Box& b : g.blocking_boxes)
        for (float f : {b.center.x, b.center.y, b.center.z, b.half_extents.x, b.half_extents.y, b.half_extents.z,
                        b.yaw_degrees})
            d.f32(f);
    d.u64(g.blocking_areas.size());
    for (const NavGeometry::Area& a : g.blocking_areas) {
        // Each outline's own count keeps the points of neighbouring areas apart.
        d.u64(a.outline.size());
        for (const Vec2& p : a.outline) {
            d.f32(p.x);
            d.f32(p.y);
        }
        d.f32(a.min_y);
        d.f32(a.max_y);
    }
    return d.value();
}

}  // namespace engine
