/*
 * Builds a font's glyph atlas and metrics from a TrueType file, or restores them from plain data,
 * then uses them to measure, wrap and place UTF-8 text. Metrics, glyph sizes and kerning are all
 * held at the base size; text methods multiply them by `size / base_size_`. Both kinds of font
 * share the same glyph table and layout code and differ only in where kerning comes from, which
 * the presence of `info_` decides. Layout, measuring and wrapping all decode through one UTF-8
 * reader, so they agree on what counts as a character.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// Private copies of the single-file libraries (see image.cpp).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// Keeps the stb type out of the header, where `Info` is only declared.
struct Font::Info {
    stbtt_fontinfo info;
};

// Defined here because destroying the `unique_ptr<Info>` needs the complete type.
Font::~Font() = default;

// Needs `i < s.size()` on entry and moves `i` forward by at least one byte, so loops over damaged
// text still end.
char32_t next_codepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's top bits give the number of bytes that follow; -1 marks a stray continuation
    // byte or an impossible lead.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + std::size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask drops the length bits: for C3 A9, `extra` is 1, C3 & 1F gives 3, and (3 << 6) | 29
    // gives U+00E9.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + std::size_t(k));
        if ((cc & 0xC0) != 0x80) {
            // Stops on the offending byte without consuming it, so a valid character after a
            // cut-off sequence is still read.
            i += std::size_t(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

std::unique_ptr<Font> Font::load(const std::string& path, float base_size, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open font " + path;
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    // stb's font info keeps a pointer into these bytes, so `ttf_` must be filled before the init
    // call and stay unchanged for as long as `info_` is used.
    f->ttf_.assign(std::istreambuf_iterator<char>(in), {});
    f->info_ = std::make_unique<Info>();
    if (!stbtt_InitFont(&f->info_->info, f->ttf_.data(), stbtt_GetFontOffsetForIndex(f->ttf_.data(), 0))) {
        if (error) *error = "not a TrueType font: " + path;
        return nullptr;
    }
    const stbtt_fontinfo* info = &f->info_->info;
    f->base_size_ = base_size;
    f->scale_ = stbtt_ScaleForPixelHeight(info, base_size);
    int asc, desc, gap;
    stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
    f->ascent_ = float(asc) * f->scale_;
    f->descent_ = float(desc) * f->scale_;
    // `desc` is negative, so subtracting it adds the depth below the baseline: 800, -200 and 100
    // units make a line step of 1100 units before scaling.
    f->line_gap_ = float(asc - desc + gap) * f->scale_;

    const int padding = std::max(4, int(base_size / 7.f));
    f->spread_ = float(padding);
    // Makes the distance fall from 128 on the edge to about 1 at the padding's outer rim. A base
    // size of 48 gives a padding of 6 and 127 / 6, about 21.2 levels per pixel.
    const float dist_scale = 127.f / float(padding);

    std::vector<char32_t> wanted;
    for (char32_t c = 32; c < 127; ++c) wanted.push_back(c);
    for (char32_t c = 160; c < 256; ++c) wanted.push_back(c);
    for (char32_t c = 0x400; c < 0x460; ++c) wanted.push_back(c);
    for (char32_t c : {0x2014u, 0x2013u, 0x2026u, 0x2022u, 0x20ACu, 0x2190u, 0x2192u, 0x2605u, 0xFFFDu})
        wanted.push_back(c);

    struct Raw {
        char32_t cp;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = nullptr;
    };
    std::vector<Raw> raws;
    for (char32_t cp : wanted) {
        // Characters the font lacks are left out, so that `glyph()` falls back to '?'. Space is
        // kept regardless, because layout needs its advance.
        if (cp != 32 && stbtt_FindGlyphIndex(info, int(cp)) == 0) continue;
        Raw r{cp};
        // A glyph without an outline, such as space, yields null and leaves `w` and `h` at the
        // zeros set in `Raw`; the copy loops below then do nothing for it.
        r.sdf = stbtt_GetCodepointSDF(info, f->scale_, int(cp), padding, 128, dist_scale, &r.w, &r.h, &r.xoff,
                                      &r.yoff);
        raws.push_back(r);
    }
    // Pack into the smallest square power-of-two atlas that holds every glyph.
    std::vector<stbrp_rect> rects(raws.size());
    int side = 256;
    for (;; side *= 2) {
        // The rectangles are rebuilt for each attempt because the packer writes its results into
        // them.
        for (std::size_t i = 0; i < raws.size(); ++i) {
            rects[i] = {};
            rects[i].id = int(i);
            // One spare texel on each side keeps filtering from picking up a neighbouring glyph;
            // the `+ 1` on `x0` and `y0` below steps over that border.
            rects[i].w = raws[i].w + 2;
            rects[i].h = raws[i].h + 2;
        }
        stbrp_context ctx;
        std::vector<stbrp_node> nodes(std::size_t(side) * 2);
        stbrp_init_target(&ctx, side, side, nodes.data(), int(nodes.size()));
        if (stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) || side >= 8192) break;
    }
    f->atlas_ = Bitmap(side, side, Vec4(1.f, 1.f, 1.f, 0.f));
    for (std::size_t i = 0; i < raws.size(); ++i) {
        const Raw& r = raws[i];
        int x0 = rects[i].x + 1, y0 = rects[i].y + 1;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                f->atlas_.pixels[(std::size_t(y0 + y) * std::size_t(side) + std::size_t(x0 + x)) * 4 + 3] =
                    r.sdf[y * r.w + x];
        int adv, lsb;
        stbtt_GetCodepointHMetrics(info, int(r.cp), &adv, &lsb);
        Glyph g;
        g.advance = float(adv) * f->scale_;
        // The size includes the distance padding on all sides, so quads overlap their neighbours
        // while `advance` stays the font's own.
        g.size = Vec2(float(r.w), float(r.h));
        // stb gives the offset of the bitmap's top-left corner, y down from the baseline.
        g.offset = Vec2(float(r.xoff), -float(r.yoff + r.h));
        g.uv0 = Vec2(float(x0), float(y0)) / float(side);
        g.uv1 = Vec2(float(x0 + r.w), float(y0 + r.h)) / float(side);
        f->glyphs_[r.cp] = g;
        f->used_ = glm::max(f->used_, Vec2(float(rects[i].x + rects[i].w), float(rects[i].y + rects[i].h)));
        if (r.sdf) stbtt_FreeSDF(r.sdf, nullptr);
    }
    return f;
}

// Turns each uv back into atlas texels, shifts it and divides by the new size: in a 512 atlas,
// 0.25 is texel 128; placed at 1024 in a 2048 texture it becomes 1152 / 2048 = 0.5625. The uvs
// must still refer to `atlas_`, whose size is used here, so a second call would start from the
// wrong scale.
void Font::relocate(Vec2 at, Vec2 texture_size) {
    Vec2 side(float(atlas_.width), float(atlas_.height));
    for (auto& [cp, g] : glyphs_) {
        g.uv0 = (g.uv0 * side + at) / texture_size;
        g.uv1 = (g.uv1 * side + at) / texture_size;
    }
}

// Holds only when the crop kept the texture's origin: cutting a height of 2048 to 1024 needs `k.y`
// = 2.
void Font::scale_uv(Vec2 k) {
    for (auto& [cp, g] : glyphs_) {
        g.uv0 *= k;
        g.uv1 *= k;
    }
}

// The last resort is a shared empty glyph with zero size and advance, so unknown text draws
// nothing and leaves the pen where it is.
const Glyph& Font::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    it = glyphs_.find(U'?');
    if (it != glyphs_.end()) return it->second;
    static const Glyph none;
    return none;
}

// Leaves `info_` null, which is what sends `kerning()` to the stored table.
std::unique_ptr<Font> Font::from_data(FontData d) {
    std::unique_ptr<Font> f(new Font());
    f->atlas_ = std::move(d.atlas);
    f->spread_ = d.spread;
    f->base_size_ = d.base_size;
    f->ascent_ = d.ascent;
    f->descent_ = d.descent;
    f->line_gap_ = d.line_gap;
    f->glyphs_.reserve(d.glyphs.size());
    for (const auto& [cp, g] : d.glyphs) f->glyphs_[cp] = g;
    f->kerning_.reserve(d.kerning.size());
    for (const auto& [key, k] : d.kerning) f->kerning_[key] = k;
    return f;
}

// Copies the glyphs as they stand, so after `relocate` or `scale_uv` the uvs refer to that other
// texture and not to the copied atlas. Sorting removes the hash map's arbitrary order. The pair
// loop is quadratic: the 296 characters `load` asks for can mean 87,616 lookups.
FontData Font::data() const {
    FontData d;
    d.atlas = atlas_;
    d.spread = spread_;
    d.base_size = base_size_;
    d.ascent = ascent_;
    d.descent = descent_;
    d.line_gap = line_gap_;
    d.glyphs.assign(glyphs_.begin(), glyphs_.end());
    std::sort(d.glyphs.begin(), d.glyphs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Text only ever kerns glyphs of the atlas (a code point without a glyph draws as '?', but
    // is kerned as itself, which no text of the game has).
    for (const auto& [a, ga] : d.glyphs)
        for (const auto& [b, gb] : d.glyphs)
            if (float k = kerning(a, b); k != 0.f) d.kerning.emplace_back(FontData::pair_key(a, b), k);
    return d;
}

// Gives pixels at the base size from either source. Stored values were already scaled when
// `data()` collected them, so only the font file's units are multiplied by `scale_`.
float Font::kerning(char32_t a, char32_t b) const {
    if (!info_) {
        auto it = kerning_.find(FontData::pair_key(a, b));
        return it == kerning_.end() ? 0.f : it->second;
    }
    return float(stbtt_GetCodepointKernAdvance(&info_->info, int(a), int(b))) * scale_;
}

float Font::layout_line(std::string_view text, float size, std::vector<GlyphQuad>& out) const {
    float k = size / base_size_;
    float pen = 0.f;
    char32_t prev = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = next_codepoint(text, i);
        // Newlines take no space here and leave `prev` alone; callers split the text into lines
        // first, for instance with `wrap`.
        if (cp == U'\n') continue;
        if (prev) pen += kerning(prev, cp) * k;
        const Glyph& g = glyph(cp);
        // Blank glyphs such as space add no quad but still move the pen below.
        if (g.size.x > 0.f) {
            GlyphQuad q;
            q.lo = Vec2(pen, 0.f) + g.offset * k;
            q.hi = q.lo + g.size * k;
            q.uv0 = g.uv0;
            q.uv1 = g.uv1;
            out.push_back(q);
        }
        pen += g.advance * k;
        prev = cp;
    }
    return pen;
}

// Repeats the pen arithmetic of `layout_line` without making quads, so a change to one must be
// made in the other. Text with newlines gives the width of its widest line.
float Font::measure(std::string_view text, float size) const {
    float k = size / base_size_;
    float pen = 0.f, widest = 0.f;
    char32_t prev = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = next_codepoint(text, i);
        if (cp == U'\n') {
            widest = std::max(widest, pen);
            pen = 0.f;
            prev = 0;
            continue;
        }
        if (prev) pen += kerning(prev, cp) * k;
        pen += glyph(cp).advance * k;
        prev = cp;
    }
    return std::max(widest, pen);
}

// Fills each paragraph greedily, measuring the whole trial line so that spaces and kerning count.
// Empty text gives one empty line, and a trailing newline gives an empty last line, which is why
// the loop condition is `<=`.
std::vector<std::string> Font::wrap(std::string_view text, float size, float max_width) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (max_width <= 0.f) {
            lines.emplace_back(para);
        } else {
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t sp = para.find(' ', i);
                std::string_view word =
                    para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
                std::string trial = line.empty() ? std::string(word) : line + " " + std::string(word);
                // A word wider than `max_width` still gets a line of its own, because an empty
                // line accepts whatever comes; words are not split.
                if (!line.empty() && measure(trial, size) > max_width) {
                    lines.push_back(line);
                    line = std::string(word);
                } else {
                    line = trial;
                }
                if (sp == std::string_view::npos) break;
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace engine
