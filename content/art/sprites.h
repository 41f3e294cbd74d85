// The game's pictures, painted at start-up into one sprite sheet: interface panels and buttons
// (nine-slice), slider parts, icons (gold, boosters, controls), the product pictures (four
// levels of each kind, each level more precious than the last) and each kind's marks (over an
// animal that is out, at home on its counter, and with the animal's face on its shop sign).
#pragma once

#include <string>
#include <vector>

#include "platform/render/assets.h"
#include "platform/render/image.h"

namespace art {

/// Pixels on a side of every product picture.
inline constexpr int kProductSpriteSize = 128;

/// Sprite name of a product picture: `kind` a place in the kind order (`index_of`), its name in
/// lower case ("product/goose/1"), level 1..4.
std::string product_sprite(int kind, int level);

/// Pixels on a side of every mark picture.
inline constexpr int kMarkSpriteSize = 64;

/// Sprite name of a kind's mark as it floats over an animal that is out: the kind's shape in
/// exactly its colour with a thin dark edge ("mark/goose"). `kind` is a place in the kind order.
std::string mark_sprite(int kind);
/// Sprite name of a kind's mark at home (its paddock's counter, its shop sign): the same shape on
/// a white disc ("mark/goose/home"), so the eye never takes it for an animal in the field.
std::string home_mark_sprite(int kind);

/// Sprite name of a shop sign's picture of its kind: the animal's face on a white disc, the kind's
/// mark at its lower right ("mark/goose/sign"), so the sign reads without its painted name.
std::string sign_picture_sprite(int kind);
/// Pixels on a side of a sign's picture.
inline constexpr int kSignPictureSize = 96;

/// Share of a mark picture's side that a square filled with exactly the kind's colour spans,
/// whatever its shape: the solid core that reads as the kind's colour at any size.
inline constexpr float kMarkCoreShare = 1.f / 3.f;
/// The same core of a home mark, whose shape stands smaller inside its disc.
inline constexpr float kHomeMarkCoreShare = 0.2f;
/// Share of a home mark picture's side that is white, at the least, between the shape and the
/// disc's rim on every side.
inline constexpr float kHomeRingShare = 0.1f;

/// A picture painted elsewhere that joins the sheet under its own name.
struct ExtraSprite {
    std::string name;
    engine::Bitmap image;
};

/// Paints every sprite and registers them (sprite names "ui/...", "icon/...", "product/...",
/// "mark/..."),
/// with `extra` pictures packed into the same sheet (one texture keeps the interface in few draws).
/// Returns the sheet, whose free space the fonts' atlases can move into.
engine::SpriteSheet register_sprites(engine::RenderAssets& assets, std::vector<ExtraSprite> extra = {});

/// Paints one mark picture of `size` pixels: the animal's (`home` false) or the home one.
engine::Bitmap paint_mark(int kind, int size, bool home);

/// Paints one sign picture of `size` pixels.
engine::Bitmap paint_sign_picture(int kind, int size);

/// Paints one product picture of `size` pixels (for tests and previews).
engine::Bitmap paint_product(int kind, int level, int size);

}  // namespace art
