// Detour's data versions and the shapes of the structures its tiles are made of, as plain
// numbers. The bake's key and the saved mesh's layout value are made from them, so every build
// finds the meshes the others keep; the browser build's Detour is a separate module without
// headers, and uses these. The desktop build checks every number against Detour's own headers
// (nav_bake_key.cpp): a library whose data differ fails to compile instead of keeping meshes
// under keys no other build would look for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::detour_data {

inline constexpr std::uint32_t kNavMeshMagic = 'D' << 24 | 'N' << 16 | 'A' << 8 | 'V';
inline constexpr std::uint32_t kNavMeshVersion = 7;
inline constexpr std::uint32_t kTileCacheMagic = 'D' << 24 | 'T' << 16 | 'L' << 8 | 'R';
inline constexpr std::uint32_t kTileCacheVersion = 1;
inline constexpr int kVertsPerPolygon = 6;

// Sizes in bytes, the same on 32- and 64-bit machines (none of them holds a pointer).
inline constexpr std::size_t kMeshHeaderSize = 100;
inline constexpr std::size_t kPolySize = 32;
inline constexpr std::size_t kLinkSize = 12;
inline constexpr std::size_t kPolyDetailSize = 12;
inline constexpr std::size_t kBVNodeSize = 16;
inline constexpr std::size_t kOffMeshConnectionSize = 36;
inline constexpr std::size_t kTileCacheLayerHeaderSize = 56;
inline constexpr std::size_t kPolyRefSize = 4;

}  // namespace engine::detour_data
