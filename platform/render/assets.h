// What the renderer can draw, held on the CPU side: meshes, materials, textures, sprites and
// fonts, each under a name and a small integer id. Content registers its art here once, with or
// without a GL context (headless runs and tests use the same ids); the renderer uploads whatever
// is new or changed before it draws a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/render/font.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace engine {

/// Ids of registered assets; 0 means "none".
using MeshId = std::uint32_t;
using MaterialId = std::uint32_t;
using TextureId = std::uint32_t;
using SpriteId = std::uint32_t;
using FontId = std::uint32_t;

/// How a mesh's surface takes the light. Colours multiply the mesh's vertex colours.
struct Material {
    Vec4 colour{1.f};             ///< multiplies vertex colours (alpha used when `transparent`)
    bool flat_shading = true;     ///< one normal per facet: the low-poly look
    bool unlit = false;           ///< shows its colour as is (glowing glass, markers)
    float emission = 0.f;         ///< adds its own colour on top of the light (lit windows, bulbs)
    float specular = 0.f;         ///< strength of the sun's highlight (water, wet noses)
    float shininess = 32.f;       ///< tightness of that highlight
    float rim = 0.f;              ///< soft light on edges facing away: lifts animals off the grass
    bool cast_shadows = true;     ///< drawn into the sun's shadow map
    bool receive_shadows = true;  ///< darkened by shadows
    bool transparent = false;     ///< blended, drawn after opaque geometry, writes no depth
    bool double_sided = false;    ///< both sides drawn (leaves, flags, thin signs)
};

/// A rectangle of a texture drawn as an image. `border` makes it a nine-slice: the corners keep
/// their size, the edges stretch one way and the centre both.
struct Sprite {
    TextureId texture = 0;
    Vec2 uv0{0.f};     ///< top-left corner in texture coordinates
    Vec2 uv1{1.f};     ///< bottom-right corner
    Vec2 size{0.f};    ///< pixel size of the sprite's artwork
    Vec4 border{0.f};  ///< nine-slice borders in artwork pixels: left, bottom, right, top
};

struct TextureInfo {
    Bitmap image;
    bool smooth = true;  ///< linear filtering with mipmaps; false keeps pixels sharp
    /// The colours are already multiplied by their alpha, as the renderer keeps textures (art
    /// read back from the asset pack); otherwise the renderer does it as it uploads them.
    bool premultiplied = false;
};

class RenderAssets {
  public:
    /// Adds a mesh, or replaces the data of the mesh of that name (its id stays).
    MeshId add_mesh(const std::string& name, MeshData data);
    MaterialId add_material(const std::string& name, const Material& material);
    TextureId add_texture(const std::string& name, Bitmap image, bool smooth = true, bool premultiplied = false);
    SpriteId add_sprite(const std::string& name, const Sprite& sprite);
    /// A texture holding one image and a sprite covering all of it (same name for both).
    SpriteId add_image_sprite(const std::string& name, Bitmap image, Vec4 border = Vec4(0.f),
                              bool smooth = true);
    FontId add_font(const std::string& name, std::unique_ptr<Font> font);
    /// Draws a font from `texture`, where a copy of its atlas's used part now stands at texel
    /// `at`; the font's own texture is emptied.
    void move_font(FontId id, TextureId texture, Vec2 at);
    /// Keeps only the first `rows` rows of a texture's image, and stretches the v coordinates of
    /// every sprite and font glyph on it so each still reads the same texels.
    void crop_texture_rows(TextureId id, int rows);
    /// Points a font at the texture that holds its glyphs, as they are (a font read back from
    /// the asset pack, whose glyphs were moved when it was made).
    void set_font_texture(FontId id, TextureId texture);
    /// The image of a texture, to change in place; the renderer uploads it again.
    Bitmap* change_texture(TextureId id);

    /// Ids by name; 0 when nothing of that name is registered.
    MeshId find_mesh(const std::string& name) const { return find(mesh_names_, name); }
    MaterialId find_material(const std::string& name) const { return find(material_names_, name); }
    TextureId find_texture(const std::string& name) const { return find(texture_names_, name); }
    SpriteId find_sprite(const std::string& name) const { return find(sprite_names_, name); }
    FontId find_font(const std::string& name) const { return find(font_names_, name); }

    /// Lookups by id; null for 0 or an unknown id.
    const MeshData* mesh(MeshId id) const {
        return id && id <= meshes_.size() ? &meshes_[id - 1].data : nullptr;
    }
    const Material* material(MaterialId id) const;
    const TextureInfo* texture(TextureId id) const;
    const Sprite* sprite(SpriteId id) const;
    const Font* font(FontId id) const;
    /// The texture that holds a font's atlas.
    TextureId font_texture(FontId id) const;

    /// Drops the pixels of every texture and the vertices of every mesh, keeping their sizes, names
    /// and change numbers: once a renderer holds its own copies, the CPU's are dead weight. Call it
    /// only when nothing will read them again and no other renderer will need to upload them.
    void release_cpu_data();
    /// Whether `release_cpu_data` has run.
    bool cpu_data_released() const { return released_; }

    /// Counts, and change numbers the renderer compares to know what to upload again.
    std::size_t mesh_count() const { return meshes_.size(); }
    std::size_t texture_count() const { return textures_.size(); }
    std::uint64_t mesh_version(MeshId id) const {
        return id && id <= meshes_.size() ? meshes_[id - 1].version : 0;
    }
    std::uint64_t texture_version(TextureId id) const;

    /// The names in id order (the name of id n at n - 1), for writing the registry out.
    std::vector<std::string> mesh_names() const { return in_order(mesh_names_); }
    std::vector<std::string> material_names() const { return in_order(material_names_); }
    std::vector<std::string> texture_names() const { return in_order(texture_names_); }
    std::vector<std::string> sprite_names() const { return in_order(sprite_names_); }
    std::vector<std::string> font_names() const { return in_order(font_names_); }

  private:
    static std::vector<std::string> in_order(const std::unordered_map<std::string, std::uint32_t>& names) {
        std::vector<std::string> out(names.size());
        for (const auto& [name, id] : names) out[id - 1] = name;
        return out;
    }
    template <class M>
    static std::uint32_t find(const M& names, const std::string& name) {
        auto it = names.find(name);
        return it == names.end() ? 0 : it->second;
    }
    struct MeshEntry {
        MeshData data;
        std::uint64_t version = 0;
    };
    struct TextureEntry {
        TextureInfo info;
        std::uint64_t version = 0;
    };
    struct FontEntry {
        std::unique_ptr<Font> font;
        TextureId texture = 0;
    };
    std::vector<MeshEntry> meshes_;
    std::vector<Material> materials_;
    std::vector<TextureEntry> textures_;
    std::vector<Sprite> sprites_;
    std::vector<FontEntry> fonts_;
    std::unordered_map<std::string, std::uint32_t> mesh_names_, material_names_, texture_names_,
        sprite_names_, font_names_;
    std::uint64_t next_version_ = 1;
    bool released_ = false;
};

/// The sprite of a white patch in a sheet: plain rectangles of the interface draw with it, from
/// the same texture as the pictures round them.
inline constexpr const char* kWhiteSprite = "white";

/// Packs many small images into one texture so the interface draws them in few calls; fonts'
/// atlases can move into the space left, so text draws from it too.
class SpriteSheet {
  public:
    SpriteSheet();
    SpriteSheet(SpriteSheet&&) noexcept;
    SpriteSheet& operator=(SpriteSheet&&) noexcept;
    ~SpriteSheet();

    /// Queues an image under a sprite name, with nine-slice borders in its pixels.
    void add(const std::string& name, Bitmap image, Vec4 border = Vec4(0.f));
    /// Packs everything queued, and a white patch (`kWhiteSprite`), into the texture
    /// `texture_name` and registers every sprite. Returns the texture's id.
    TextureId build(RenderAssets& assets, const std::string& texture_name);
    /// Moves the used part of a font's atlas into the built sheet's free space (its glyphs keep
    /// their pixels, filtering margins and mipmaps). False when there is no room: the font keeps
    /// its own texture.
    bool add_font(RenderAssets& assets, FontId font);
    /// Crops the sheet below the last row anything stands in, once nothing more will be added:
    /// a texture as large as what it shows. Nothing can be added after it.
    void trim(RenderAssets& assets);

  private:
    struct Entry {
        std::string name;
        Bitmap image;
        Vec4 border;
    };
    struct Packer;
    std::vector<Entry> entries_;
    std::unique_ptr<Packer> packer_;  // the free space of the built sheet
    TextureId texture_ = 0;
    int used_rows_ = 0;  // rows down to the bottom of the lowest thing placed
};

}  // namespace engine
