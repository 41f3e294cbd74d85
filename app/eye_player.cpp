#include "app/eye_player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/render/image.h"

namespace app {

namespace {

// A mark's core is drawn unlit in exactly its colour; a little room covers the rounding of the
// frame's colours.
constexpr int kColourRoom = 12;
// The ring looked at round a patch, pixels: the home mark's white ring is at least this wide.
constexpr int kRing = 3;
// Share of that ring that must be white for the patch to be at home.
constexpr float kWhiteShare = 0.5f;
// The farm is seen from its front and a little from the left, so a paddock's gate lies across the
// paddock from its counter, down and to the right at about this angle below the level, radians.
// The camera comes nearer or backs away and slides, but it does not turn: the angle holds while
// the distance to the gate is whatever the picture shows.
constexpr float kAcrossThePaddock = 0.27f;
// How far behind the animal to tap, in mark sizes. The scare reaches well past the animal, and a
// tap too near it lands in front of it as soon as the guess of where its feet are is a little
// off (the nearer the camera, the higher over its feet the mark floats).
constexpr float kBehind = 1.5f;

struct Pixels {
    const engine::Bitmap& picture;
    const std::uint8_t* at(int x, int y) const {
        return &picture.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                static_cast<std::size_t>(x)) * 4];
    }
    bool is(int x, int y, MarkColour c) const {
        const std::uint8_t* p = at(x, y);
        return std::abs(p[0] - c.r) <= kColourRoom && std::abs(p[1] - c.g) <= kColourRoom &&
               std::abs(p[2] - c.b) <= kColourRoom;
    }
    // A gate's planks are painted a pale cream; the day's light turns them from warm to grey,
    // but they stay pale, barely coloured, and short of the white of a counter's disc.
    bool gate(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
        return lo >= 0xa8 && lo < 0xe1 && hi >= 0xd8 && p[0] >= p[2] && hi - lo <= 0x50;
    }
    // The red paint on the end of a gate's leaf.
    bool red(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return p[0] >= 0x90 && p[0] >= p[1] + 0x50 && p[0] >= p[2] + 0x50 && p[1] >= p[2];
    }
    bool white(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return std::min({p[0], p[1], p[2]}) >= 225;
    }
};

/// The pixels of one patch, found by filling out from a first pixel of the colour.
template <class Is>
std::vector<int> fill_patch(const Pixels& px, Is is, int start, std::vector<int>& patch_of, int id) {
    const int w = px.picture.width, h = px.picture.height;
    std::vector<int> patch{start}, todo{start};
    patch_of[static_cast<std::size_t>(start)] = id;
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        const int x = i % w, y = i / w;
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
            int j = n[1] * w + n[0];
            if (patch_of[static_cast<std::size_t>(j)] != 0 || !is(n[0], n[1])) continue;
            patch_of[static_cast<std::size_t>(j)] = id;
            patch.push_back(j);
            todo.push_back(j);
        }
    }
    return patch;
}

/// Whether the pixels within `kRing` of the patch, outside it, are mostly white.
bool ringed_in_white(const Pixels& px, const std::vector<int>& patch, const std::vector<int>& patch_of, int id) {
    const int w = px.picture.width, h = px.picture.height;
    std::vector<int> seen;
    int white = 0, all = 0;
    for (int i : patch) {
        const int x = i % w, y = i / w;
        for (int dy = -kRing; dy <= kRing; ++dy)
            for (int dx = -kRing; dx <= kRing; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const int j = ny * w + nx;
                if (patch_of[static_cast<std::size_t>(j)] == id) continue;
                seen.push_back(j);
            }
    }
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (int j : seen) {
        ++all;
        if (px.white(j % w, j / w)) ++white;
    }
    return all > 0 && static_cast<float>(white) >= kWhiteShare * static_cast<float>(all);
}

/// The bounding box of a patch's pixels, as a blob.
MarkBlob box_of(const std::vector<int>& patch, int w) {
    int x0 = w, y0 = std::numeric_limits<int>::max(), x1 = -1, y1 = -1;
    for (int j : patch) {
        x0 = std::min(x0, j % w), x1 = std::max(x1, j % w);
        y0 = std::min(y0, j / w), y1 = std::max(y1, j / w);
    }
    MarkBlob b;
    b.centre = {0.5f * static_cast<float>(x0 + x1 + 1), 0.5f * static_cast<float>(y0 + y1 + 1)};
    b.size = {static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
    b.pixels = static_cast<int>(patch.size());
    return b;
}

/// Whether a gate's red end shows within a little of the patch's box: pale things that are no
/// gate (a birch's bark, a panel, a path in the sun) have none.
bool red_near(const Pixels& px, const MarkBlob& g) {
    const int room = 4;
    const int x0 = std::max(0, static_cast<int>(g.centre.x - 0.5f * g.size.x) - room);
    const int x1 = std::min(px.picture.width - 1, static_cast<int>(g.centre.x + 0.5f * g.size.x) + room);
    const int y0 = std::max(0, static_cast<int>(g.centre.y - 0.5f * g.size.y) - room);
    const int y1 = std::min(px.picture.height - 1, static_cast<int>(g.centre.y + 0.5f * g.size.y) + room);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (px.red(x, y)) return true;
    return false;
}

/// Calls `take(patch, id)` for each patch of at least `least_pixels` touching pixels of the
/// picture that `is(x, y)` holds for, scanning from the top-left; `patch_of` tells each pixel's
/// patch (0: none), so a patch's surroundings can be told from it.
template <class Is, class Take>
void each_patch(const Pixels& px, const Is& is, int least_pixels, std::vector<int>& patch_of, const Take& take) {
    const int w = px.picture.width, h = px.picture.height;
    patch_of.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    int id = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            if (patch_of[static_cast<std::size_t>(i)] != 0 || !is(x, y)) continue;
            std::vector<int> patch = fill_patch(px, is, i, patch_of, ++id);
            if (static_cast<int>(patch.size()) >= least_pixels) take(patch, id);
        }
}

}  // namespace

std::vector<MarkBlob> find_marks(const engine::Bitmap& picture, MarkColour colour, int least_pixels) {
    std::vector<MarkBlob> out;
    if (picture.empty()) return out;
    const Pixels px{picture};
    std::vector<int> patch_of;
    const auto is = [&](int a, int b) { return px.is(a, b, colour); };
    each_patch(px, is, least_pixels, patch_of, [&](const std::vector<int>& patch, int id) {
        MarkBlob b = box_of(patch, picture.width);
        b.home = ringed_in_white(px, patch, patch_of, id);
        out.push_back(b);
    });
    return out;
}

std::vector<MarkBlob> find_gates(const engine::Bitmap& picture, int least_pixels) {
    std::vector<MarkBlob> out;
    if (picture.empty()) return out;
    const Pixels px{picture};
    std::vector<int> patch_of;
    const auto is = [&](int a, int b) { return px.gate(a, b); };
    each_patch(px, is, least_pixels, patch_of, [&](const std::vector<int>& patch, int) {
        MarkBlob g = box_of(patch, picture.width);
        if (red_near(px, g)) out.push_back(g);
    });
    return out;
}

engine::Vec2 feet_of(const MarkBlob& mark) {
    // The mark floats over the animal's head.
    const float side = std::max(mark.size.x, mark.size.y);
    return mark.centre + engine::Vec2(0.f, 0.5f * mark.size.y + 0.25f * side);
}

engine::Vec2 tap_behind(const MarkBlob& animal, engine::Vec2 home) {
    const float side = std::max(animal.size.x, animal.size.y);
    const engine::Vec2 feet = feet_of(animal);
    const engine::Vec2 d = feet - home;
    const engine::Vec2 away = glm::length(d) > 1e-3f ? glm::normalize(d) : engine::Vec2(0.f, 1.f);
    return feet + away * (kBehind * side);
}

namespace {

// The counter stands over the back of its paddock, its number just right of its mark: seen from
// the farm's front, the paddock's middle lies below the counter and a little to the right, about
// a mark's size each way from the mark's right edge.
engine::Vec2 paddock_under(const MarkBlob& home) {
    const engine::Vec2 edge = home.centre + engine::Vec2(0.5f * home.size.x, 0.f);
    return edge + engine::Vec2(1.3f * home.size.x, 1.1f * home.size.y);
}

}  // namespace

engine::Vec2 tap_behind(const MarkBlob& animal, const MarkBlob* home) {
    if (!home) return feet_of(animal) + engine::Vec2(0.f, 0.6f * std::max(animal.size.x, animal.size.y));
    return tap_behind(animal, paddock_under(*home));
}

std::optional<engine::Vec2> gate_of(const engine::Bitmap& picture, const MarkBlob& home) {
    const engine::Vec2 under = home.centre + engine::Vec2(0.f, 0.5f * home.size.y);
    std::optional<engine::Vec2> best;
    float best_off = 0.f;
    for (const MarkBlob& g : find_gates(picture)) {
        const engine::Vec2 d = g.centre - under;
        // The way in is nearer the viewer than the counter over the paddock's back: lower.
        if (d.y <= 0.f || d.x <= 0.f) continue;
        const float off = std::abs(std::atan2(d.y, d.x) - kAcrossThePaddock);
        if (best && off >= best_off) continue;
        best = g.centre;
        best_off = off;
    }
    return best;
}

namespace {

/// Where to drive an animal so that it goes in through `gate`, the way into the paddock whose
/// counter is `home`: a little past the gate, on the counter's side of it.
engine::Vec2 inside(engine::Vec2 gate, const MarkBlob& home) {
    const float side = std::max(home.size.x, home.size.y);
    const engine::Vec2 under = home.centre + engine::Vec2(0.f, 0.5f * home.size.y);
    const engine::Vec2 d = gate - under;
    const engine::Vec2 out = glm::length(d) > 1e-3f ? glm::normalize(d) : engine::Vec2(0.f, 1.f);
    return gate - out * (1.5f * side);
}

}  // namespace

std::vector<engine::Vec2> EyeHerder::look(const engine::Bitmap& picture) {
    std::vector<MarkBlob> marks = find_marks(picture, colour_);
    const MarkBlob* home = nullptr;
    std::vector<MarkBlob> out;
    for (const MarkBlob& m : marks) {
        if (!m.home)
            out.push_back(m);
        else if (!home || m.pixels > home->pixels)
            home = &m;
    }
    std::vector<engine::Vec2> taps;
    if (out.empty()) return taps;
    // The camera follows the herd, so the way in is looked for afresh in every picture.
    way_in_ = home ? gate_of(picture, *home) : std::nullopt;
    for (const MarkBlob& animal : out)
        taps.push_back(way_in_ ? tap_behind(animal, inside(*way_in_, *home)) : tap_behind(animal, home));
    return taps;
}

}  // namespace app
