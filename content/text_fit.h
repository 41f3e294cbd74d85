// Texts that fit their boxes in every language: a text is drawn at the largest size, no larger
// than authored, at which its lines (wrapped as the renderer wraps them) lie inside its box; it
// shrinks no lower than the kit's least size (or its authored one, where that is lower). A text
// that still does not fit there gets a box as wide as its widest word and as tall as its lines.
//
// The measures are the game's own two faces, read once from the font files (metrics only matter
// here: the size they are loaded at is small). Without the files nothing is changed. Sizes are
// canvas units: a panel drawn smaller scales a box and its text alike, so a fit holds on every
// screen.
#pragma once

#include <string>

#include "platform/math.h"

namespace content {

struct TextFit {
    float font_size;
    engine::Vec2 box;
};

/// The size and box at which `text` fits, from its authored `font_size` and `box`.
TextFit fit_text(const std::string& text, float font_size, engine::Vec2 box, bool bold, float least);

}  // namespace content
