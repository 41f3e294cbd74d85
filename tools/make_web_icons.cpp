// Writes the browser build's app icons as PNG files: the game's own painted art (a product badge
// from the sprite sheet) on the meadow green of its loading screen, in the sizes a phone's home
// screen asks for. The web build runs it; the page's manifest names the files.
//
//     make_web_icons OUT_FOLDER
//
// icon-192.png and icon-512.png: a rounded field with see-through corners, for launchers that
// show the icon as it is. icon-maskable-512.png: the field to the edges and the picture inside
// the middle circle that every launcher's mask keeps (four fifths of the side across).
// apple-touch-icon.png (180): square to the edges, since that home screen rounds the corners
// itself and fills anything see-through with black.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/art/sprites.h"
#include "core/kinds.h"
#include "platform/render/image.h"

using namespace farm;

namespace {

using engine::Bitmap;
using engine::Paint;
using engine::Painter;
using engine::Vec2;
using engine::Vec4;

// The loading screen's meadow and the hill along its bottom.
const Vec4 kMeadow{0.36f, 0.62f, 0.3f, 1.f};
const Vec4 kMeadowLight{0.47f, 0.72f, 0.38f, 1.f};
const Vec4 kMeadowDeep{0.27f, 0.5f, 0.24f, 1.f};
// The badge shows the product of the first animal a new farm buys.
constexpr int kBadgeKind = index_of(kStarterKind);

struct Look {
    const char* file;
    int size;
    bool rounded;   ///< see-through corners; otherwise the field fills the square
    float picture;  ///< the product badge's side as a share of the icon's
};

Bitmap paint_icon(const Look& look) {
    const float s = float(look.size);
    Bitmap field(look.size, look.size);
    Painter p(field);
    const float corner = look.rounded ? s * 0.22f : 0.f;
    // The field is drawn a little past a square icon's edges, so no soft edge shows there.
    const float pad = look.rounded ? 0.f : s * 0.02f;
    auto field_shape = Painter::rounded_rect_shape(Vec2(-pad), Vec2(s + pad), corner);
    p.fill(field_shape, Vec2(0.f), Vec2(s), Paint::linear(kMeadowLight, Vec2(0.f), kMeadow, Vec2(0.f, s * 0.7f)));
    // The hill: a wide curve along the bottom, clipped to the field.
    auto hill = Painter::ellipse_shape(Vec2(s * 0.5f, s * 1.32f), Vec2(s * 0.95f, s * 0.52f));
    p.fill([&](Vec2 q) { return std::max(hill(q), field_shape(q)); }, Vec2(0.f), Vec2(s), Paint::solid(kMeadowDeep));

    const int side = std::max(1, int(s * look.picture + 0.5f));
    Bitmap badge = art::paint_product(kBadgeKind, 3, side);
    // Set a little above the middle, so the badge stands on the hill.
    const int at = (look.size - side) / 2;
    Bitmap out = field;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            Vec4 src = badge.at(x, y);
            if (src.w <= 0.f) continue;
            int fx = at + x, fy = at - int(s * 0.02f) + y;
            if (fx < 0 || fy < 0 || fx >= look.size || fy >= look.size) continue;
            Vec4 dst = out.at(fx, fy);
            float a = src.w + dst.w * (1.f - src.w);
            Vec4 rgb = a > 0.f ? (Vec4(src.x, src.y, src.z, 0.f) * src.w +
                                  Vec4(dst.x, dst.y, dst.z, 0.f) * dst.w * (1.f - src.w)) /
                                     a
                               : Vec4(0.f);
            out.set(fx, fy, Vec4(rgb.x, rgb.y, rgb.z, a));
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_web_icons OUT_FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "make_web_icons: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    // The maskable icon's picture stays inside the middle circle of 0.8 x the side: a square
    // badge of 0.54 fits there with its shadow.
    const Look looks[] = {{"icon-192.png", 192, true, 0.74f},
                          {"icon-512.png", 512, true, 0.74f},
                          {"icon-maskable-512.png", 512, false, 0.54f},
                          {"apple-touch-icon.png", 180, false, 0.7f}};
    for (const Look& look : looks) {
        // Written beside and moved into place, so a stopped build leaves no half picture.
        const std::filesystem::path path = folder / look.file;
        const std::filesystem::path part = folder / (std::string(look.file) + ".part");
        std::string error;
        if (!engine::write_png(paint_icon(look), part.string(), &error)) {
            std::fprintf(stderr, "make_web_icons: cannot write %s: %s\n", part.c_str(), error.c_str());
            return 1;
        }
        std::filesystem::rename(part, path, ec);
        if (ec) {
            std::fprintf(stderr, "make_web_icons: cannot write %s: %s\n", path.c_str(), ec.message().c_str());
            return 1;
        }
    }
    std::printf("make_web_icons: %zu icons in %s\n", std::size(looks), folder.c_str());
    return 0;
}
