#include "content/text_fit.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/render/font.h"

namespace content {

namespace {

const engine::Font* face(bool bold) {
    auto load = [](const char* file) {
        std::string error;
        return engine::Font::load(std::string(PASTURINE_FONT_DIR) + "/" + file, 16.f, &error);
    };
    static const std::unique_ptr<engine::Font> bold_face = load("DejaVuSans-Bold.ttf");
    static const std::unique_ptr<engine::Font> plain_face = load("DejaVuSans.ttf");
    return bold ? bold_face.get() : plain_face.get();
}

/// The widest line and the height of the block of `text` wrapped at `width`.
engine::Vec2 block_of(const engine::Font& f, const std::string& text, float size, float width) {
    std::vector<std::string> lines = f.wrap(text, size, width);
    float widest = 0.f;
    for (const std::string& line : lines) widest = std::max(widest, f.measure(line, size));
    float height = f.line_height(size) * float(lines.size() - 1) + f.ascent(size) - f.descent(size);
    return {widest, height};
}

/// Whether a block lies in a box: the line box's own air above and below the letters (a quarter
/// of the size) may reach past the box.
bool inside(engine::Vec2 block, engine::Vec2 box, float size) {
    return block.x <= box.x + 0.5f && block.y <= box.y + size * 0.25f;
}

}  // namespace

TextFit fit_text(const std::string& text, float font_size, engine::Vec2 box, bool bold, float least) {
    TextFit fit{font_size, box};
    const engine::Font* f = face(bold);
    if (!f || text.empty() || box.x <= 0.f || box.y <= 0.f) return fit;
    least = std::min(least, font_size);
    for (float size = font_size;; size = std::max(least, size * 0.95f)) {
        fit.font_size = size;
        if (inside(block_of(*f, text, size, box.x), box, size)) return fit;
        if (size <= least) break;
    }
    // At its least size it still does not fit: the box grows round it.
    engine::Vec2 block = block_of(*f, text, fit.font_size, box.x);
    fit.box.x = std::max(box.x, block.x + 1.f);
    block = block_of(*f, text, fit.font_size, fit.box.x);
    fit.box.y = std::max(box.y, block.y - fit.font_size * 0.25f + 1.f);
    return fit;
}

}  // namespace content
