// Pictures written as PNG files (screenshots, the render tests' dumps, the demo's sheets).
#include "platform/render/image.h"

// The implementation stays private to this file so another part of the program may include
// its own copy of the same single-file library without clashing symbols.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <zlib.h>

#include <cstdlib>

namespace {
// Screenshots are written often (tests, benchmarks, the first picture of a start): zlib's fastest
// level squeezes the picture several times faster than the library's own compressor, at much the
// same size for the game's flat colours.
unsigned char* deflate_fast(unsigned char* data, int length, int* out_length, int /*quality*/) {
    uLongf size = compressBound(uLong(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, uLong(length), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *out_length = int(size);
    return out;
}
}  // namespace
#define STBIW_ZLIB_COMPRESS deflate_fast
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool write_png(const Bitmap& image, const std::string& path, std::string* error) {
    if (image.empty()) {
        if (error) *error = "empty image";
        return false;
    }
    // The "sub" filter alone: trying every filter on every row costs more than it saves here.
    stbi_write_force_png_filter = 1;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
