// Shows a picture of the game as a player without colour sees it, to check that nothing is told
// by colour alone: in greyscale (lightness only) or as with deuteranopia (no green cones; the most
// common colour blindness), by the simulation of Machado, Oliveira and Fernandes (2009) at full
// severity, applied in linear light.
//
//   colour_view grey|deuteranopia IN.png OUT.png
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/render/image.h"

namespace {

float to_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float to_srgb(float c) {
    c = std::clamp(c, 0.f, 1.f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}

engine::Vec4 seen(const std::string& mode, engine::Vec4 c) {
    float r = to_linear(c.x), g = to_linear(c.y), b = to_linear(c.z);
    if (mode == "grey") {
        float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        return {to_srgb(y), to_srgb(y), to_srgb(y), c.w};
    }
    return {to_srgb(0.367322f * r + 0.860646f * g - 0.227968f * b),
            to_srgb(0.280085f * r + 0.672501f * g + 0.047413f * b),
            to_srgb(-0.011820f * r + 0.042940f * g + 0.968881f * b), c.w};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "grey" && std::string(argv[1]) != "deuteranopia")) {
        std::fprintf(stderr, "usage: colour_view grey|deuteranopia IN.png OUT.png\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(argv[2], &w, &h, &n, 4);
    if (!data) {
        std::fprintf(stderr, "colour_view: %s cannot be read: %s\n", argv[2], stbi_failure_reason());
        return 1;
    }
    engine::Bitmap out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = data + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
            out.set(x, y, seen(argv[1], {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f}));
        }
    stbi_image_free(data);
    std::string error;
    if (!engine::write_png(out, argv[3], &error)) {
        std::fprintf(stderr, "colour_view: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
