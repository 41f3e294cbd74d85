/*
 * Keeps the registry of drawable art in plain vectors, where an id is the entry's index plus one,
 * and packs small images into one shared texture. Registering under a known name overwrites the
 * entry in place, so ids held by sprites, fonts or callers stay good. Meshes and textures draw
 * their change numbers from one rising counter, which is how a renderer notices new data. A sprite
 * sheet is used in a fixed order: queue images, build, move fonts in, trim. The packer that tracks
 * free space lives from build to trim, and font moves work only in between.
 */
#include "platform/render/assets.h"

#include <algorithm>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#pragma GCC diagnostic pop

namespace engine {

// A replaced mesh takes a fresh number from `next_version_`, so it counts as changed even if the
// data is identical. The counter starts at 1, which leaves 0 to mean an unknown id in
// `mesh_version`.
MeshId RenderAssets::add_mesh(const std::string& name, MeshData data) {
    if (MeshId id = find_mesh(name)) {
        meshes_[id - 1] = {std::move(data), next_version_++};
        return id;
    }
    meshes_.push_back({std::move(data), next_version_++});
    MeshId id = MeshId(meshes_.size());
    mesh_names_[name] = id;
    return id;
}

MaterialId RenderAssets::add_material(const std::string& name, const Material& material) {
    if (MaterialId id = find_material(name)) {
        materials_[id - 1] = material;
        return id;
    }
    materials_.push_back(material);
    MaterialId id = MaterialId(materials_.size());
    material_names_[name] = id;
    return id;
}

TextureId RenderAssets::add_texture(const std::string& name, Bitmap image, bool smooth, bool premultiplied) {
    if (TextureId id = find_texture(name)) {
        textures_[id - 1] = {{std::move(image), smooth, premultiplied}, next_version_++};
        return id;
    }
    textures_.push_back({{std::move(image), smooth, premultiplied}, next_version_++});
    // The size is read after the push, so the first texture gets id 1 and 0 stays free for "none".
    TextureId id = TextureId(textures_.size());
    texture_names_[name] = id;
    return id;
}

SpriteId RenderAssets::add_sprite(const std::string& name, const Sprite& sprite) {
    if (SpriteId id = find_sprite(name)) {
        sprites_[id - 1] = sprite;
        return id;
    }
    sprites_.push_back(sprite);
    SpriteId id = SpriteId(sprites_.size());
    sprite_names_[name] = id;
    return id;
}

SpriteId RenderAssets::add_image_sprite(const std::string& name, Bitmap image, Vec4 border, bool smooth) {
    Sprite s;
    // The size has to be read here, before the image is moved into the texture below.
    s.size = Vec2(float(image.width), float(image.height));
    s.border = border;
    s.texture = add_texture(name, std::move(image), smooth);
    return add_sprite(name, s);
}

FontId RenderAssets::add_font(const std::string& name, std::unique_ptr<Font> font) {
    // The registry gets its own copy of the atlas, taken while `font` still owns it; `font` must
    // not be null. The "font:" prefix keeps the atlas from replacing an ordinary texture that has
    // the font's name.
    TextureId tex = add_texture("font:" + name, font->atlas(), true);
    if (FontId id = find_font(name)) {
        fonts_[id - 1] = {std::move(font), tex};
        return id;
    }
    fonts_.push_back({std::move(font), tex});
    FontId id = FontId(fonts_.size());
    font_names_[name] = id;
    return id;
}

// The pointer leads into a vector, so adding another material may leave it dangling. Look it up
// again by id rather than keeping it.
const Material* RenderAssets::material(MaterialId id) const {
    return id && id <= materials_.size() ? &materials_[id - 1] : nullptr;
}
const TextureInfo* RenderAssets::texture(TextureId id) const {
    return id && id <= textures_.size() ? &textures_[id - 1].info : nullptr;
}
std::uint64_t RenderAssets::texture_version(TextureId id) const {
    return id && id <= textures_.size() ? textures_[id - 1].version : 0;
}
const Sprite* RenderAssets::sprite(SpriteId id) const {
    return id && id <= sprites_.size() ? &sprites_[id - 1] : nullptr;
}
const Font* RenderAssets::font(FontId id) const {
    return id && id <= fonts_.size() ? fonts_[id - 1].font.get() : nullptr;
}
TextureId RenderAssets::font_texture(FontId id) const {
    return id && id <= fonts_.size() ? fonts_[id - 1].texture : 0;
}

void RenderAssets::move_font(FontId id, TextureId texture, Vec2 at) {
    const TextureInfo* info = this->texture(texture);
    if (!id || id > fonts_.size() || !info) return;
    FontEntry& f = fonts_[id - 1];
    f.font->relocate(at, Vec2(float(info->image.width), float(info->image.height)));
    if (f.texture != texture) {
        // The old texture shrinks to one texel instead of being removed, because removing it would
        // shift the index behind every later id. The check above protects a font that already
        // draws from `texture`, whose shared image would otherwise be wiped.
        if (Bitmap* own = change_texture(f.texture)) *own = Bitmap(1, 1);
        f.texture = texture;
    }
}

// Change numbers are left alone on purpose: a renderer comparing them sees nothing new and does
// not upload the emptied data.
void RenderAssets::release_cpu_data() {
    for (TextureEntry& t : textures_) std::vector<std::uint8_t>().swap(t.info.image.pixels);
    for (MeshEntry& m : meshes_) {
        // The renderer keeps its own count of indices; the CPU copy goes whole. Swapping with
        // empty vectors frees the storage: assigning `{}` would only empty them and keep it.
        std::vector<Vertex>().swap(m.data.vertices);
        std::vector<std::uint32_t>().swap(m.data.indices);
        std::vector<VertexPart>().swap(m.data.parts);
    }
    released_ = true;
}

void RenderAssets::crop_texture_rows(TextureId id, int rows) {
    Bitmap* image = change_texture(id);
    if (!image || rows <= 0 || rows >= image->height) return;
    // Must be computed before the height changes. Cropping 1024 rows to 256 gives k = 4, so a v of
    // 0.125 (row 128 of 1024) becomes 0.5, which is still row 128 of 256.
    const float k = float(image->height) / float(rows);
    image->pixels.resize(std::size_t(image->width) * std::size_t(rows) * 4);
    image->pixels.shrink_to_fit();
    image->height = rows;
    // Whatever reads the texture keeps its texels: its v coordinates stretch with the crop.
    for (Sprite& sprite : sprites_)
        if (sprite.texture == id) {
            sprite.uv0.y *= k;
            sprite.uv1.y *= k;
        }
    for (FontEntry& f : fonts_)
        if (f.texture == id) f.font->scale_uv(Vec2(1.f, k));
}

void RenderAssets::set_font_texture(FontId id, TextureId texture) {
    if (id && id <= fonts_.size() && this->texture(texture)) fonts_[id - 1].texture = texture;
}

// The number rises at the call, not when the pixels are written. Finish writing before the
// renderer next looks, and call again for later changes; adding a texture may invalidate the
// pointer.
Bitmap* RenderAssets::change_texture(TextureId id) {
    if (!id || id > textures_.size()) return nullptr;
    textures_[id - 1].version = next_version_++;
    return &textures_[id - 1].info.image;
}

// The packing context holds pointers into `nodes` and into itself, so a Packer must stay at one
// address. Owning it through a unique_ptr lets the SpriteSheet move without moving it.
struct SpriteSheet::Packer {
    stbrp_context context;
    std::vector<stbrp_node> nodes;
    int side = 0;
};

// These are defaulted here because destroying the unique_ptr needs the complete Packer type, which
// the header only declares.
SpriteSheet::SpriteSheet() = default;
SpriteSheet::SpriteSheet(SpriteSheet&&) noexcept = default;
SpriteSheet& SpriteSheet::operator=(SpriteSheet&&) noexcept = default;
SpriteSheet::~SpriteSheet() = default;

void SpriteSheet::add(const std::string& name, Bitmap image, Vec4 border) {
    entries_.push_back({name, std::move(image), border});
}

TextureId SpriteSheet::build(RenderAssets& assets, const std::string& texture_name) {
    // A margin of repeated edge pixels keeps filtering from pulling in the neighbours.
    const int pad = 4;
    add(kWhiteSprite, Bitmap(8, 8, Vec4(1.f)));
    std::vector<stbrp_rect> rects(entries_.size());
    packer_ = std::make_unique<Packer>();
    int side = 256;
    // Tries squares of 256, 512 and so on, 8192 being the last. Each try starts from fresh
    // rectangles and nodes, since packing writes its results into both.
    for (;; side *= 2) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            rects[i] = {};
            rects[i].id = int(i);
            rects[i].w = entries_[i].image.width + 2 * pad;
            rects[i].h = entries_[i].image.height + 2 * pad;
        }
        packer_->nodes.assign(std::size_t(side) * 2, stbrp_node{});
        stbrp_init_target(&packer_->context, side, side, packer_->nodes.data(), int(packer_->nodes.size()));
        if (stbrp_pack_rects(&packer_->context, rects.data(), int(rects.size())) || side >= 8192) break;
    }
    packer_->side = side;
    used_rows_ = 0;
    for (const stbrp_rect& r : rects) used_rows_ = std::max(used_rows_, r.y + r.h);
    Bitmap sheet(side, side, Vec4(0.f));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Bitmap& img = entries_[i].image;
        int x0 = rects[i].x + pad, y0 = rects[i].y + pad;
        for (int y = -pad; y < img.height + pad; ++y)
            for (int x = -pad; x < img.width + pad; ++x) {
                // Clamping makes the margin: for an image 10 wide, x from -4 to -1 reads column 0
                // and x from 10 to 13 reads column 9.
                Vec4 c = img.at(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
                sheet.set(x0 + x, y0 + y, c);
            }
    }
    TextureId tex = assets.add_texture(texture_name, std::move(sheet), true);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Bitmap& img = entries_[i].image;
        Sprite s;
        s.texture = tex;
        // The coordinates leave the margin out: a 24-wide image packed at x = 0 in a 256 sheet
        // spans 4/256 to 28/256.
        s.uv0 = Vec2(float(rects[i].x + pad), float(rects[i].y + pad)) / float(side);
        s.uv1 = Vec2(float(rects[i].x + pad + img.width), float(rects[i].y + pad + img.height)) / float(side);
        if (entries_[i].name == kWhiteSprite) s.uv0 = s.uv1 = (s.uv0 + s.uv1) * 0.5f;  // white at any filter
        s.size = Vec2(float(img.width), float(img.height));
        s.border = entries_[i].border;
        assets.add_sprite(entries_[i].name, s);
    }
    entries_.clear();
    texture_ = tex;
    return tex;
}

// Returns false before `build` and after `trim`, when there is no packer. The pixels are copied
// first and the font is redirected last, so a font that finds no room is left untouched.
bool SpriteSheet::add_font(RenderAssets& assets, FontId id) {
    const Font* font = assets.font(id);
    if (!packer_ || !font) return false;
    if (assets.font_texture(id) == texture_) return true;  // moved in already
    // The block starts on a multiple of 32 texels and keeps an empty margin of at least 16 past
    // the last glyph, so the first five mipmap levels inside it are the atlas's own: text
    // filters exactly as it did from its own texture.
    const int align = 32;
    const Bitmap& atlas = font->atlas();
    // With 100 texels used, (100 + 16 + 31) / 32 * 32 gives 128. The result is capped at the
    // atlas's own side, so the copy never reads past it.
    auto block = [&](float used, int side) { return std::min(side, (int(used) + 16 + align - 1) / align * align); };
    int w = block(font->used_size().x, atlas.width), h = block(font->used_size().y, atlas.height);
    stbrp_rect r{};
    // The 31 spare texels let the corner be rounded up to a multiple of 32 without leaving the
    // rectangle: a corner at 45 moves to 64, using 19 of them.
    r.w = w + align - 1;
    r.h = h + align - 1;
    if (!stbrp_pack_rects(&packer_->context, &r, 1) || !r.was_packed) return false;
    int x0 = (r.x + align - 1) / align * align, y0 = (r.y + align - 1) / align * align;
    Bitmap* sheet = assets.change_texture(texture_);
    if (!sheet) return false;
    // Copied row by row, four bytes a texel, because the atlas and the sheet differ in width.
    for (int y = 0; y < h; ++y)
        std::copy_n(atlas.pixels.begin() + long(y) * atlas.width * 4, std::size_t(w) * 4,
                    sheet->pixels.begin() + (long(y0 + y) * sheet->width + x0) * 4);
    assets.move_font(id, texture_, Vec2(float(x0), float(y0)));
    used_rows_ = std::max(used_rows_, y0 + h);
    return true;
}

void SpriteSheet::trim(RenderAssets& assets) {
    if (!packer_) return;
    // Rows in blocks of 32, so the fonts' blocks keep their first mipmap levels to themselves.
    const int rows = std::min(packer_->side, (used_rows_ + 31) / 32 * 32);
    packer_.reset();
    if (rows > 0 && rows < assets.texture(texture_)->image.height) assets.crop_texture_rows(texture_, rows);
}

}  // namespace engine
