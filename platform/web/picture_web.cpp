// Pictures in the browser: there is no file a person could open, so a picture (a script's
// `screenshot`) is handed to the page instead, under the name the script gave it. The page keeps
// the latest picture of each name in `Module.pictures[name]` as {width, height, rgba}, rows from
// the top, for a test to collect.

#include <emscripten.h>

#include "platform/render/image.h"

namespace {

EM_JS(int, hand_picture_to_page, (const char* name, int width, int height, const unsigned char* rgba), {
    try {
        if (!Module.pictures) Module.pictures = {};
        var bytes = HEAPU8.slice(rgba, rgba + width * height * 4);
        Module.pictures[UTF8ToString(name)] = { width: width, height: height, rgba: bytes };
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

namespace engine {

bool write_png(const Bitmap& image, const std::string& path, std::string* error) {
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        if (error) *error = "no picture to hand to the page for " + path;
        return false;
    }
    if (!hand_picture_to_page(path.c_str(), image.width, image.height, image.pixels.data())) {
        if (error) *error = "the page could not keep the picture " + path;
        return false;
    }
    return true;
}

}  // namespace engine
