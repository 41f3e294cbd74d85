/*
 * Holds the pixel operations on RGBA8 bitmaps and a small software painter for making art.
 * `Painter` draws from signed-distance functions, negative inside a shape and positive outside:
 * the named drawing calls pick a shape and its bounding box, and `fill` turns distance into
 * coverage and blends the paint over the image. Painting works on straight alpha throughout;
 * `premultiplied` and `half_size` make new bitmaps and leave their input alone.
 */
#include "platform/render/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Negative sizes count as zero for the storage, and the loops then write nothing.
Bitmap::Bitmap(int w, int h, Vec4 fill)
    : width(w), height(h), pixels(std::size_t(std::max(w, 0) * std::max(h, 0)) * 4) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) set(x, y, fill);
}

// Reads outside the image give transparent black, so callers need no bounds test of their own.
Vec4 Bitmap::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Vec4(0.f);
    const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

// Writes outside the image are dropped. Channels are clamped before rounding, so 0.5 is stored as
// 128 and 1.2 as 255.
void Bitmap::set(int x, int y, Vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(std::lround(std::clamp(c[i], 0.f, 1.f) * 255.f));
}

// Swaps rows from both ends towards the middle through one row of scratch space; with an odd
// height the middle row stays put.
void Bitmap::flip_vertically() {
    std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &pixels[std::size_t(y) * row];
        std::uint8_t* b = &pixels[std::size_t(height - 1 - y) * row];
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
}

// Replaces the target's pixels, alpha included, without blending, so clear source pixels erase
// what was there. Parts that fall outside are clipped.
void Bitmap::blit(const Bitmap& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < src.width; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= width) continue;
            const std::uint8_t* s =
                &src.pixels[(std::size_t(y) * std::size_t(src.width) + std::size_t(x)) * 4];
            std::copy(s, s + 4, &pixels[(std::size_t(ty) * std::size_t(width) + std::size_t(tx)) * 4]);
        }
    }
}

Bitmap premultiplied(const Bitmap& image) {
    Bitmap out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(image.pixels.size());
    const std::uint8_t* in = image.pixels.data();
    std::uint8_t* to = out.pixels.data();
    // Most texels of the game's sheets are either clear or opaque: those need no arithmetic.
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const unsigned a = in[i + 3];
        if (a == 255) {
            std::memcpy(to + i, in + i, 4);
        } else if (a == 0) {
            std::memset(to + i, 0, 4);
        } else {
            // Adding 127 before dividing rounds to the nearest value: 3 at alpha 128 is 384 + 127
            // = 511, and 511 / 255 gives 2, where plain division would give 1.
            for (std::size_t k = 0; k < 3; ++k) to[i + k] = std::uint8_t((in[i + k] * a + 127) / 255);
            to[i + 3] = std::uint8_t(a);
        }
    }
    return out;
}

// Averages blocks of 2 by 2 texels. Alpha gets no weight in the colour average, so premultiplied
// input is what keeps the colour of clear texels from bleeding into edges. An odd last row or
// column is dropped (5 wide becomes 2), while a side of one texel stays 1 and the clamped indices
// read that texel twice. An empty image gives zeroed, clear pixels.
Bitmap half_size(const Bitmap& image) {
    Bitmap out;
    out.width = std::max(1, image.width / 2);
    out.height = std::max(1, image.height / 2);
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    if (image.empty()) return out;
    const std::size_t row = std::size_t(image.width) * 4;
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* r0 = image.pixels.data() + std::size_t(std::min(2 * y, image.height - 1)) * row;
        const std::uint8_t* r1 = image.pixels.data() + std::size_t(std::min(2 * y + 1, image.height - 1)) * row;
        std::uint8_t* to = out.pixels.data() + std::size_t(y) * std::size_t(out.width) * 4;
        for (int x = 0; x < out.width; ++x) {
            const std::size_t a = std::size_t(std::min(2 * x, image.width - 1)) * 4;
            const std::size_t b = std::size_t(std::min(2 * x + 1, image.width - 1)) * 4;
            for (std::size_t k = 0; k < 4; ++k)
                to[std::size_t(x) * 4 + k] = std::uint8_t((r0[a + k] + r0[b + k] + r1[a + k] + r1[b + k] + 2) / 4);
        }
    }
    return out;
}

// Projects the point onto the line from `from` to `to` and holds the end colours beyond it: from
// (0, 0) to (0, 100), the point (30, 25) gives t = 0.25. When both ends coincide the paint is
// plain `colour`, which also avoids a division by zero.
Vec4 Paint::at(Vec2 p) const {
    Vec2 d = to - from;
    float len2 = glm::dot(d, d);
    if (len2 < 1e-6f) return colour;
    float t = std::clamp(glm::dot(p - from, d) / len2, 0.f, 1.f);
    return glm::mix(colour, colour_to, t);
}

namespace {

// Source-over blending of straight (not premultiplied) colours.
void blend_pixel(Bitmap& img, int x, int y, Vec4 c, float coverage) {
    float a = std::clamp(c.w * coverage, 0.f, 1.f);
    if (a <= 0.f) return;
    Vec4 d = img.at(x, y);
    float out_a = a + d.w * (1.f - a);
    // Dividing by `out_a` returns the mix to straight colour. White at alpha 0.5 over a clear
    // pixel stays white at 0.5; over opaque black it becomes mid grey at 1.
    Vec3 rgb = out_a > 0.f ? (Vec3(c) * a + Vec3(d) * d.w * (1.f - a)) / out_a : Vec3(0.f);
    img.set(x, y, Vec4(rgb, out_a));
}

}  // namespace

// `lo` and `hi` must enclose the shape, as nothing beyond the padded box is visited. The padding
// leaves room for the soft edge, and clamping to the image keeps the loops inside it.
void Painter::fill(const Shape& shape, Vec2 lo, Vec2 hi, const Paint& paint, float softness) {
    float pad = softness + 1.f;
    int x0 = std::max(0, int(std::floor(lo.x - pad))), y0 = std::max(0, int(std::floor(lo.y - pad)));
    int x1 = std::min(img_->width - 1, int(std::ceil(hi.x + pad)));
    int y1 = std::min(img_->height - 1, int(std::ceil(hi.y + pad)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Samples at the pixel's centre, so whole-number coordinates lie on the boundaries
            // between pixels.
            Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            float d = shape(p);
            // Coverage is one half on the outline and runs from 1 to 0 across a band `softness`
            // wide: with softness 1, a distance of -0.25 gives 0.75. The lower limit on the
            // divisor makes zero softness a hard edge.
            float cov = std::clamp(0.5f - d / std::max(softness, 1e-3f), 0.f, 1.f);
            if (cov > 0.f) blend_pixel(*img_, x, y, paint.at(p), cov);
        }
}

void Painter::stroke(const Shape& shape, Vec2 lo, Vec2 hi, float width, const Paint& paint) {
    float hw = width * 0.5f;
    // Taking the absolute distance less half the width turns an outline into a band centred on it:
    // a width of 4 covers 2 pixels to either side, so the box grows by the same amount.
    fill([&](Vec2 p) { return std::abs(shape(p)) - hw; }, lo - Vec2(hw), hi + Vec2(hw), paint);
}

void Painter::circle(Vec2 c, float r, const Paint& paint) {
    fill(circle_shape(c, r), c - Vec2(r), c + Vec2(r), paint);
}

void Painter::ring(Vec2 c, float r, float w, const Paint& paint) {
    stroke(circle_shape(c, r), c - Vec2(r), c + Vec2(r), w, paint);
}

void Painter::rounded_rect(Vec2 lo, Vec2 hi, float radius, const Paint& paint, float softness) {
    fill(rounded_rect_shape(lo, hi, radius), lo, hi, paint, softness);
}

void Painter::polygon(const std::vector<Vec2>& pts, const Paint& paint) {
    // `polygon_shape` reads its first point unconditionally, so an empty list has to stop here.
    if (pts.empty()) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    fill(polygon_shape(pts), lo, hi, paint);
}

void Painter::line(Vec2 a, Vec2 b, float w, const Paint& paint) {
    fill(capsule_shape(a, b, w * 0.5f), glm::min(a, b) - Vec2(w), glm::max(a, b) + Vec2(w), paint);
}

void Painter::ellipse(Vec2 c, Vec2 r, const Paint& paint) {
    fill(ellipse_shape(c, r), c - r, c + r, paint);
}

Painter::Shape Painter::circle_shape(Vec2 c, float r) {
    return [=](Vec2 p) { return glm::length(p - c) - r; };
}

Painter::Shape Painter::ellipse_shape(Vec2 c, Vec2 r) {
    // A close approximation of the distance to an ellipse, good for anti-aliased edges.
    return [=](Vec2 p) {
        Vec2 q = (p - c) / r;
        float k = glm::length(q);
        // At the centre the gradient below would divide by zero; the distance there is the shorter
        // radius.
        if (k < 1e-6f) return -std::min(r.x, r.y);
        Vec2 grad = q / (r * k);
        // Dividing by the gradient's length converts the scaled measure to pixels: with radii (20,
        // 10) and a point 30 to the right, k = 1.5, the gradient is 0.05 and the result is 10.
        return (k - 1.f) / glm::length(grad);
    };
}

Painter::Shape Painter::rounded_rect_shape(Vec2 lo, Vec2 hi, float radius) {
    Vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    // The radius cannot exceed half the shorter side, so a large value gives a pill or a circle.
    float r = std::min({radius, h.x, h.y});
    return [=](Vec2 p) {
        // Measures to the box shrunk by `r`, then takes `r` off again: half size (20, 10), r = 4
        // and a point 25 to the right give q = (9, -6) and 9 - 4 = 5.
        Vec2 q = glm::abs(p - c) - h + Vec2(r);
        return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
    };
}

// Keeps the smallest squared distance to an edge and takes a single root at the end. `j` starts at
// the last point, which closes the outline.
Painter::Shape Painter::polygon_shape(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
            d = std::min(d, glm::dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            // Flips the sign at each edge crossed by a horizontal ray from the point. An odd
            // number of crossings means inside, whichever way round the points run.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

// Clamping `h` to the segment gives round ends, and the floor on the divisor turns coinciding ends
// into a disc.
Painter::Shape Painter::capsule_shape(Vec2 a, Vec2 b, float r) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
        return glm::length(pa - ba * h) - r;
    };
}

// Alternates outer and inner corners, starting with an outer one towards -y: five points make ten
// corners 36 degrees apart. `points` must be at least 1, since `polygon_shape` needs a corner.
Painter::Shape Painter::star_shape(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = 3.14159265f * float(i) / float(points);
        float r = (i % 2) ? inner : outer;
        v.push_back(c + Vec2(std::sin(a), -std::cos(a)) * r);
    }
    return polygon_shape(std::move(v));
}

}  // namespace engine
