#include "app/eye_player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    bool white(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return std::min({p[0], p[1], p[2]}) >= 225;
    }
};

/// The pixels of one patch, found by filling out from a first pixel of the colour.
std::vector<int> fill_patch(const Pixels& px, MarkColour c, int start, std::vector<int>& patch_of, int id) {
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
            if (patch_of[static_cast<std::size_t>(j)] != 0 || !px.is(n[0], n[1], c)) continue;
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

}  // namespace

std::vector<MarkBlob> find_marks(const engine::Bitmap& picture, MarkColour colour, int least_pixels) {
    std::vector<MarkBlob> out;
    if (picture.empty()) return out;
    const Pixels px{picture};
    const int w = picture.width, h = picture.height;
    std::vector<int> patch_of(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    int id = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            if (patch_of[static_cast<std::size_t>(i)] != 0 || !px.is(x, y, colour)) continue;
            std::vector<int> patch = fill_patch(px, colour, i, patch_of, ++id);
            if (static_cast<int>(patch.size()) < least_pixels) continue;
            int x0 = w, y0 = h, x1 = -1, y1 = -1;
            for (int j : patch) {
                x0 = std::min(x0, j % w), x1 = std::max(x1, j % w);
                y0 = std::min(y0, j / w), y1 = std::max(y1, j / w);
            }
            MarkBlob b;
            b.centre = {0.5f * static_cast<float>(x0 + x1 + 1), 0.5f * static_cast<float>(y0 + y1 + 1)};
            b.size = {static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
            b.pixels = static_cast<int>(patch.size());
            b.home = ringed_in_white(px, patch, patch_of, id);
            out.push_back(b);
        }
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
    return feet + away * (0.6f * side);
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
    // A mark seen last time with nothing of its colour near it now, while fewer marks are out:
    // its animal went in where it stood. Marks that only ran into one another keep their pixels.
    int before = 0, now = 0;
    for (const MarkBlob& m : last_) before += m.pixels;
    for (const MarkBlob& m : out) now += m.pixels;
    for (const MarkBlob& gone : last_) {
        const float side = std::max(gone.size.x, gone.size.y);
        bool near = false;
        for (const MarkBlob& m : out) near = near || glm::distance(m.centre, gone.centre) < 2.f * side;
        if (!near && before - now > gone.pixels / 2) way_in_ = feet_of(gone);
    }
    last_ = out;
    std::vector<engine::Vec2> taps;
    // Driven towards a point just inside the way in, an animal that stands in it is pushed through.
    std::optional<engine::Vec2> aim = way_in_;
    if (aim && home) aim = 0.5f * (*aim + paddock_under(*home));
    for (const MarkBlob& animal : out) taps.push_back(aim ? tap_behind(animal, *aim) : tap_behind(animal, home));
    return taps;
}

}  // namespace app
