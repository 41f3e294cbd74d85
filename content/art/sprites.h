// The game's pictures, painted at start-up into one sprite sheet: interface panels and buttons
// (nine-slice), slider parts, icons (gold, boosters, controls) and the product pictures (four
// levels of each kind, each level more precious than the last).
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

/// A picture painted elsewhere that joins the sheet under its own name.
struct ExtraSprite {
    std::string name;
    engine::Bitmap image;
};

/// Paints every sprite and registers them (sprite names "ui/...", "icon/...", "product/..."),
/// with `extra` pictures packed into the same sheet (one texture keeps the interface in few draws).
/// Returns the sheet, whose free space the fonts' atlases can move into.
engine::SpriteSheet register_sprites(engine::RenderAssets& assets, std::vector<ExtraSprite> extra = {});

/// Paints one product picture of `size` pixels (for tests and previews).
engine::Bitmap paint_product(int kind, int level, int size);

}  // namespace art
