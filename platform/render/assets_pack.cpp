#include "platform/render/assets_pack.h"

#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "platform/asset_pack.h"

namespace engine {

// The vertices go out as the bytes they are in memory, the rest field by field. A field added to
// one of these breaks the build here: add it to the writer and the reader below, then the size.
static_assert(sizeof(Vertex) == 40 && offsetof(Vertex, normal) == 12 && offsetof(Vertex, colour) == 24,
              "Vertex changed: update the pack's writer and reader");
static_assert(std::is_trivially_copyable_v<Vertex>);
static_assert(sizeof(VertexPart) == 4 && std::is_trivially_copyable_v<VertexPart>,
              "VertexPart changed: update the pack's writer and reader");
// MeshData's fields as the writer and the reader know them, laid out by the compiler at hand
// (a vector is 24 bytes on the desktop and 12 in WebAssembly).
struct MeshDataFields {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<VertexPart> parts;
    std::uint32_t part_count;
};
static_assert(sizeof(MeshData) == sizeof(MeshDataFields),
              "MeshData changed: update the pack's writer and reader");
static_assert(sizeof(Material) == 40, "Material changed: update the pack's writer and reader");
static_assert(sizeof(Sprite) == 44, "Sprite changed: update the pack's writer and reader");
static_assert(sizeof(Glyph) == 36 && std::is_trivially_copyable_v<Glyph>,
              "Glyph changed: update the pack's writer and reader");

namespace {

constexpr std::uint32_t kMagic = 0x52444E52;  // the chunk's own check that it is a registry

void vec(ByteWriter& w, const float* v, int n) {
    for (int i = 0; i < n; ++i) w.f32(v[i]);
}
void vec(ByteReader& r, float* v, int n) {
    for (int i = 0; i < n; ++i) v[i] = r.f32();
}
void put(ByteWriter& w, Vec2 v) { vec(w, &v.x, 2); }
void put(ByteWriter& w, Vec4 v) { vec(w, &v.x, 4); }
Vec2 vec2(ByteReader& r) {
    Vec2 v;
    vec(r, &v.x, 2);
    return v;
}
Vec4 vec4(ByteReader& r) {
    Vec4 v;
    vec(r, &v.x, 4);
    return v;
}

void put(ByteWriter& w, const Material& m) {
    put(w, m.colour);
    w.boolean(m.flat_shading);
    w.boolean(m.unlit);
    w.f32(m.emission);
    w.f32(m.specular);
    w.f32(m.shininess);
    w.f32(m.rim);
    w.boolean(m.cast_shadows);
    w.boolean(m.receive_shadows);
    w.boolean(m.transparent);
    w.boolean(m.double_sided);
}
Material material(ByteReader& r) {
    Material m;
    m.colour = vec4(r);
    m.flat_shading = r.boolean();
    m.unlit = r.boolean();
    m.emission = r.f32();
    m.specular = r.f32();
    m.shininess = r.f32();
    m.rim = r.f32();
    m.cast_shadows = r.boolean();
    m.receive_shadows = r.boolean();
    m.transparent = r.boolean();
    m.double_sided = r.boolean();
    return m;
}

void put(ByteWriter& w, const Sprite& s) {
    w.u32(s.texture);
    put(w, s.uv0);
    put(w, s.uv1);
    put(w, s.size);
    put(w, s.border);
}
Sprite sprite(ByteReader& r) {
    Sprite s;
    s.texture = r.u32();
    s.uv0 = vec2(r);
    s.uv1 = vec2(r);
    s.size = vec2(r);
    s.border = vec4(r);
    return s;
}

// Texture pixels are kept in the smallest of three forms, all quick to unpack: as they are; as
// the alpha plane alone for an image that is white throughout (the fonts' distance atlases); as
// runs of fully transparent pixels between runs of pixels kept as they are (a sprite sheet is
// mostly the empty space between its pictures).
enum class PixelForm : std::uint8_t { Raw = 0, Alpha = 1, ClearRuns = 2 };

void put_pixels(ByteWriter& w, const std::vector<std::uint8_t>& px) {
    const std::size_t n = px.size() / 4;
    auto word = [&](std::size_t i) {
        std::uint32_t v;
        std::memcpy(&v, px.data() + i * 4, 4);
        return v;
    };
    bool white = true;
    for (std::size_t i = 0; i < n && white; ++i) white = (word(i) & 0x00FFFFFFu) == 0x00FFFFFFu;
    if (white) {
        w.u8(std::uint8_t(PixelForm::Alpha));
        std::vector<std::uint8_t> alpha(n);
        for (std::size_t i = 0; i < n; ++i) alpha[i] = px[i * 4 + 3];
        w.array(alpha);
        return;
    }
    ByteWriter runs;
    std::size_t i = 0;
    while (i < n) {
        std::size_t clear = 0, lit = 0;
        while (i + clear < n && word(i + clear) == 0) ++clear;
        // A gap of a few clear pixels is cheaper kept than ended.
        auto literal_end = [&](std::size_t k) {
            std::size_t zeros = 0;
            while (k + zeros < n && word(k + zeros) == 0 && zeros < 3) ++zeros;
            return zeros >= 3 || k + zeros >= n;
        };
        while (i + clear + lit < n && !(word(i + clear + lit) == 0 && literal_end(i + clear + lit))) ++lit;
        runs.u32(std::uint32_t(clear));
        runs.u32(std::uint32_t(lit));
        runs.raw(px.data() + (i + clear) * 4, lit * 4);
        i += clear + lit;
    }
    if (runs.bytes().size() < px.size()) {
        w.u8(std::uint8_t(PixelForm::ClearRuns));
        w.str(runs.bytes());
        return;
    }
    w.u8(std::uint8_t(PixelForm::Raw));
    w.array(px);
}

/// The pixels of a `width` x `height` image; false when they are damaged.
bool read_pixels(ByteReader& r, std::size_t width, std::size_t height, std::vector<std::uint8_t>& px) {
    const std::size_t n = width * height;
    switch (PixelForm(r.u8())) {
        case PixelForm::Raw:
            px = r.array<std::uint8_t>();
            return !r.failed() && px.size() == n * 4;
        case PixelForm::Alpha: {
            std::vector<std::uint8_t> alpha = r.array<std::uint8_t>();
            if (r.failed() || alpha.size() != n) return false;
            px.assign(n * 4, 255);
            for (std::size_t i = 0; i < n; ++i) px[i * 4 + 3] = alpha[i];
            return true;
        }
        case PixelForm::ClearRuns: {
            ByteReader runs(r.str_view());
            px.assign(n * 4, 0);
            std::size_t i = 0;
            while (!r.failed() && runs.remaining() > 0) {
                std::size_t clear = runs.u32(), lit = runs.u32();
                if (runs.failed() || clear > n - i || lit > n - i - clear) return false;
                i += clear;
                if (!runs.raw(px.data() + i * 4, lit * 4)) return false;
                i += lit;
            }
            return !r.failed() && runs.done() && i == n;
        }
    }
    return false;
}

}  // namespace

std::string write_render_assets(const RenderAssets& a) {
    ByteWriter w;
    w.u32(kMagic);
    auto names = a.mesh_names();
    w.u32(std::uint32_t(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const MeshData& m = *a.mesh(MeshId(i + 1));
        w.str(names[i]);
        w.array(m.vertices);
        w.array(m.indices);
        w.array(m.parts);
        w.u32(m.part_count);
    }
    names = a.material_names();
    w.u32(std::uint32_t(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        w.str(names[i]);
        put(w, *a.material(MaterialId(i + 1)));
    }
    names = a.texture_names();
    w.u32(std::uint32_t(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const TextureInfo& t = *a.texture(TextureId(i + 1));
        w.str(names[i]);
        w.boolean(t.smooth);
        w.u32(std::uint32_t(t.image.width));
        w.u32(std::uint32_t(t.image.height));
        // Kept as the renderer uploads them: the premultiplying is done once, here.
        put_pixels(w, t.premultiplied ? t.image.pixels : premultiplied(t.image).pixels);
    }
    names = a.sprite_names();
    w.u32(std::uint32_t(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        w.str(names[i]);
        put(w, *a.sprite(SpriteId(i + 1)));
    }
    // A font's atlas is its texture's image: it is kept once, with the textures.
    names = a.font_names();
    w.u32(std::uint32_t(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        FontData d = a.font(FontId(i + 1))->data();
        w.str(names[i]);
        w.u32(a.font_texture(FontId(i + 1)));
        w.f32(d.spread);
        w.f32(d.base_size);
        w.f32(d.ascent);
        w.f32(d.descent);
        w.f32(d.line_gap);
        w.u32(std::uint32_t(d.glyphs.size()));
        for (const auto& [cp, g] : d.glyphs) {
            w.u32(std::uint32_t(cp));
            w.raw(&g, sizeof g);
        }
        w.u32(std::uint32_t(d.kerning.size()));
        for (const auto& [key, k] : d.kerning) {
            w.u64(key);
            w.f32(k);
        }
    }
    return w.take();
}

bool read_render_assets(std::string_view bytes, RenderAssets& a, std::string* why_not) {
    auto fail = [&](const std::string& why) {
        if (why_not) *why_not = "the art's registry " + why;
        return false;
    };
    ByteReader r(bytes);
    if (r.u32() != kMagic) return fail("is not one");
    // Each entry is at least a name's length and a few fields, which bounds the counts.
    for (std::uint32_t i = 0, n = r.count(12); i < n && !r.failed(); ++i) {
        std::string name = r.str();
        MeshData m;
        m.vertices = r.array<Vertex>();
        m.indices = r.array<std::uint32_t>();
        m.parts = r.array<VertexPart>();
        m.part_count = r.u32();
        for (std::uint32_t index : m.indices)
            if (index >= m.vertices.size()) return fail("has a mesh that points past its vertices: " + name);
        // A mesh of parts names a part for every vertex, and only parts its draws carry.
        if (!m.parts.empty() && m.parts.size() != m.vertices.size())
            return fail("has a mesh whose parts do not match its vertices: " + name);
        for (const VertexPart& p : m.parts)
            if (p.index >= m.part_count) return fail("has a mesh with a part past its count: " + name);
        if (!r.failed() && a.add_mesh(name, std::move(m)) != i + 1) return fail("names a mesh twice: " + name);
    }
    for (std::uint32_t i = 0, n = r.count(4); i < n && !r.failed(); ++i) {
        std::string name = r.str();
        Material m = material(r);
        if (!r.failed() && a.add_material(name, m) != i + 1) return fail("names a material twice: " + name);
    }
    // A font's atlas is drawn from its texture alone: its pixels wait here until the font is
    // registered, so the loaded art holds them once (a font made from data keeps no copy).
    std::unordered_map<std::string, std::pair<Bitmap, bool>> atlases;
    for (std::uint32_t i = 0, n = r.count(16); i < n && !r.failed(); ++i) {
        std::string name = r.str();
        bool smooth = r.boolean();
        std::uint32_t width = r.u32(), height = r.u32();
        if (r.failed()) break;
        if (width > 16384 || height > 16384) return fail("has a texture of an impossible size: " + name);
        Bitmap image;
        image.width = int(width);
        image.height = int(height);
        if (!read_pixels(r, width, height, image.pixels)) {
            if (r.failed()) break;
            return fail("has a texture whose pixels are damaged: " + name);
        }
        bool atlas = name.rfind("font:", 0) == 0;
        if (atlas) atlases[name] = {std::move(image), smooth};
        if (a.add_texture(name, atlas ? Bitmap() : std::move(image), smooth, true) != i + 1)
            return fail("names a texture twice: " + name);
    }
    for (std::uint32_t i = 0, n = r.count(4); i < n && !r.failed(); ++i) {
        std::string name = r.str();
        Sprite s = sprite(r);
        if (r.failed()) break;
        if (s.texture > a.texture_count()) return fail("has a sprite on a missing texture: " + name);
        if (a.add_sprite(name, s) != i + 1) return fail("names a sprite twice: " + name);
    }
    for (std::uint32_t i = 0, n = r.count(4); i < n && !r.failed(); ++i) {
        std::string name = r.str();
        TextureId texture = r.u32();
        FontData d;
        d.spread = r.f32();
        d.base_size = r.f32();
        d.ascent = r.f32();
        d.descent = r.f32();
        d.line_gap = r.f32();
        for (std::uint32_t g = 0, glyphs = r.count(4 + sizeof(Glyph)); g < glyphs && !r.failed(); ++g) {
            char32_t cp = r.u32();
            Glyph glyph;
            r.raw(&glyph, sizeof glyph);
            d.glyphs.emplace_back(cp, glyph);
        }
        for (std::uint32_t k = 0, pairs = r.count(12); k < pairs && !r.failed(); ++k) {
            std::uint64_t key = r.u64();
            float kern = r.f32();
            d.kerning.emplace_back(key, kern);
        }
        if (r.failed()) break;
        auto atlas = atlases.find("font:" + name);
        if (atlas == atlases.end() || d.base_size <= 0.f) return fail("has a font without its atlas: " + name);
        // Registering the font registers its (empty) atlas under the texture's name, keeping the
        // id; the pixels then go into that texture.
        if (a.add_font(name, Font::from_data(std::move(d))) != i + 1) return fail("has a font out of place: " + name);
        a.add_texture(atlas->first, std::move(atlas->second.first), atlas->second.second, true);
        // A font whose atlas moved into the sprite sheet draws from there (its glyphs say where).
        if (texture != a.font_texture(i + 1)) {
            if (!a.texture(texture)) return fail("has a font on a missing texture: " + name);
            a.set_font_texture(i + 1, texture);
        }
        atlases.erase(atlas);
    }
    if (!r.done()) return fail("is truncated or damaged");
    if (!atlases.empty()) return fail("has an atlas without its font: " + atlases.begin()->first);
    return true;
}

}  // namespace engine
