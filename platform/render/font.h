// Fonts as signed-distance atlases built from TrueType files at start-up. One atlas draws a
// font crisply at any size, with outlines and soft shadows, in the interface and in the world.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/render/image.h"

namespace engine {

/// One glyph's place in the atlas and its metrics at the atlas's base size (pixels, y up).
struct Glyph {
    Vec2 uv0{0.f}, uv1{0.f};  ///< atlas rectangle, uv0 top-left, uv1 bottom-right
    Vec2 offset{0.f};         ///< from the pen on the baseline to the quad's bottom-left corner
    Vec2 size{0.f};           ///< quad size
    float advance = 0.f;      ///< pen advance
};

/// A positioned glyph quad of laid-out text (pixels, y up, relative to the layout origin).
struct GlyphQuad {
    Vec2 lo{0.f}, hi{0.f};
    Vec2 uv0{0.f}, uv1{0.f};  ///< uv at `lo`-x/`hi`-y corner (top-left) and `hi`-x/`lo`-y corner
};

/// Everything a font draws and lays out with, without its TrueType file: what the asset pack
/// keeps. The kerning holds every pair of the atlas's glyphs whose kerning is not zero.
struct FontData {
    Bitmap atlas;
    float spread = 1.f;
    float base_size = 1.f;
    float ascent = 0.f, descent = 0.f, line_gap = 0.f;
    std::vector<std::pair<char32_t, Glyph>> glyphs;              ///< by code point, ascending
    std::vector<std::pair<std::uint64_t, float>> kerning;        ///< key: first << 32 | second
    static std::uint64_t pair_key(char32_t a, char32_t b) { return std::uint64_t(a) << 32 | b; }
};

class Font {
  public:
    /// Builds the atlas of a TrueType file for Latin, Latin-1 and Cyrillic letters. `base_size` is
    /// the pixel height glyphs are rasterised at. Returns null and fills `error` on failure.
    static std::unique_ptr<Font> load(const std::string& path, float base_size, std::string* error);

    /// A font made from data kept earlier (`data()` of a loaded font); it lays out exactly as that
    /// font did, with no TrueType file. Its atlas may be left empty when the texture it is drawn
    /// with already holds it.
    static std::unique_ptr<Font> from_data(FontData data);
    /// The font as data: its atlas, glyphs, metrics and the kerning of every pair of its glyphs
    /// (asking the TrueType file for each pair, so this takes a while for a loaded font).
    FontData data() const;

    /// The distance atlas: white, with the distance in alpha (0.5 on the glyph's edge).
    const Bitmap& atlas() const { return atlas_; }
    /// Atlas pixels of distance per 0.5 of alpha: how far outlines can reach at base size.
    float spread() const { return spread_; }
    float base_size() const { return base_size_; }

    /// Line metrics at a pixel size.
    float ascent(float size) const { return ascent_ * size / base_size_; }
    float descent(float size) const { return descent_ * size / base_size_; }  ///< negative
    float line_height(float size) const { return line_gap_ * size / base_size_; }

    /// Width in pixels of one line of UTF-8 text at `size`.
    float measure(std::string_view text, float size) const;
    /// Lays out one line of UTF-8 text at `size` with the pen starting at (0, 0) on the baseline.
    /// Appends to `out` and returns the width.
    float layout_line(std::string_view text, float size, std::vector<GlyphQuad>& out) const;
    /// Breaks text into lines no wider than `max_width` (0: only at explicit newlines).
    std::vector<std::string> wrap(std::string_view text, float size, float max_width) const;

    /// The glyph of a code point, or of '?' when the atlas lacks it.
    const Glyph& glyph(char32_t codepoint) const;

    /// Width and height (atlas pixels, from its top-left corner) of the part of the atlas the
    /// glyphs use.
    Vec2 used_size() const { return used_; }
    /// Points the glyphs at a copy of the atlas's top-left part standing at texel `at` of a
    /// texture of `texture_size` texels (another texture now holds the pixels).
    void relocate(Vec2 at, Vec2 texture_size);
    /// Multiplies the glyphs' texture coordinates by `k` (the texture they stand in was cropped).
    void scale_uv(Vec2 k);

    ~Font();

  private:
    Font() = default;
    float kerning(char32_t a, char32_t b) const;

    Bitmap atlas_;
    Vec2 used_{0.f};
    float spread_ = 1.f;
    float base_size_ = 1.f;
    float ascent_ = 0.f, descent_ = 0.f, line_gap_ = 0.f;
    float scale_ = 1.f;
    std::unordered_map<char32_t, Glyph> glyphs_;
    /// For a font made from data: the kerning of its glyph pairs (pair_key), none for zero.
    std::unordered_map<std::uint64_t, float> kerning_;
    std::vector<unsigned char> ttf_;
    struct Info;
    std::unique_ptr<Info> info_;
};

/// Decodes the next code point of UTF-8 text at `i` and advances `i`; bad bytes read as U+FFFD.
char32_t next_codepoint(std::string_view text, std::size_t& i);

}  // namespace engine
