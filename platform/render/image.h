// Pictures on the CPU side: an RGBA image, a small vector painter for drawing the game's
// sprites procedurally at start-up (anti-aliased shapes with gradients and outlines), and PNG
// output for screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

/// 8-bit RGBA pixels, rows from the top (the order PNG files and painters use).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h, Vec4 fill = Vec4(0.f));

    bool empty() const { return width <= 0 || height <= 0; }
    /// Colour at (x, y), y from the top; components 0..1.
    Vec4 at(int x, int y) const;
    void set(int x, int y, Vec4 colour);
    /// Mirrors the rows (GL reads framebuffers bottom row first).
    void flip_vertically();
    /// Copies `src` into this image with its top-left corner at (x, y).
    void blit(const Bitmap& src, int x, int y);
};

/// The image with its colours multiplied by their alpha (rounded), as textures are kept so that
/// filtering and mipmaps keep edges clean.
Bitmap premultiplied(const Bitmap& image);
/// The next smaller level of a mipmap chain: half the size on each side (at least 1), each pixel
/// the rounded mean of the two-by-two block it covers (an odd edge repeats its last row or column).
/// Meant for premultiplied images.
Bitmap half_size(const Bitmap& image);

/// Writes `image` as a PNG file. Returns false (and fills `error`) when the file cannot be written.
bool write_png(const Bitmap& image, const std::string& path, std::string* error = nullptr);

/// How a shape is filled: a colour, or a linear gradient between two points (pixels).
struct Paint {
    Vec4 colour{1.f};
    Vec4 colour_to{1.f};
    Vec2 from{0.f};  ///< where `colour` is full
    Vec2 to{0.f};    ///< where `colour_to` is full; equal to `from` means a plain colour
    static Paint solid(Vec4 c) { return {c, c, {0, 0}, {0, 0}}; }
    static Paint linear(Vec4 a, Vec2 pa, Vec4 b, Vec2 pb) { return {a, b, pa, pb}; }
    Vec4 at(Vec2 p) const;
};

/// A painter over an image. Coordinates are pixels with the origin at the top-left (y down),
/// the way sprite artwork is usually laid out. Shapes are signed-distance functions, so edges
/// are anti-aliased and outlines and soft shadows come for free.
class Painter {
  public:
    explicit Painter(Bitmap& target) : img_(&target) {}

    /// Signed distance of a point to a shape's edge, negative inside.
    using Shape = std::function<float(Vec2)>;

    /// Fills the inside of `shape` within the box [lo, hi] (pixels); `softness` widens the edge.
    void fill(const Shape& shape, Vec2 lo, Vec2 hi, const Paint& paint, float softness = 1.f);
    /// Strokes the edge of `shape` with a line `width` wide.
    void stroke(const Shape& shape, Vec2 lo, Vec2 hi, float width, const Paint& paint);

    // Convenience wrappers.
    void circle(Vec2 centre, float radius, const Paint& paint);
    void ring(Vec2 centre, float radius, float width, const Paint& paint);
    void rounded_rect(Vec2 lo, Vec2 hi, float radius, const Paint& paint, float softness = 1.f);
    void polygon(const std::vector<Vec2>& points, const Paint& paint);
    void line(Vec2 a, Vec2 b, float width, const Paint& paint);
    void ellipse(Vec2 centre, Vec2 radii, const Paint& paint);

    // Shapes (distance functions) to combine freely.
    static Shape circle_shape(Vec2 centre, float radius);
    static Shape ellipse_shape(Vec2 centre, Vec2 radii);
    static Shape rounded_rect_shape(Vec2 lo, Vec2 hi, float radius);
    static Shape polygon_shape(std::vector<Vec2> points);
    static Shape capsule_shape(Vec2 a, Vec2 b, float radius);
    /// Star with `points` tips between radii `inner` and `outer`, first tip straight up.
    static Shape star_shape(Vec2 centre, float outer, float inner, int points);

    Bitmap& image() { return *img_; }

  private:
    Bitmap* img_;
};

}  // namespace engine
