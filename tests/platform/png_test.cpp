// Pictures written as PNG files read back as the very pixels written, whatever their size; a
// picture that cannot be written leaves no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/image.h"
#include "support/program_run.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

using namespace engine;
using testing_support::TempFolder;

/// A picture no compressor flattens: every channel of every pixel differs from its neighbours.
Bitmap noisy(int width, int height) {
    Bitmap b(width, height);
    std::uint32_t state = 12345u;
    for (std::uint8_t& byte : b.pixels) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return b;
}

TEST(Png, WhatIsWrittenReadsBackPixelForPixel) {
    TempFolder dir("png");
    ASSERT_TRUE(dir.ok());
    // A pixel; a row; a column; and a picture large enough to fill zlib's buffer many times.
    const int sizes[][2] = {{1, 1}, {37, 1}, {1, 23}, {390, 844}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        Bitmap picture = noisy(size[0], size[1]);
        const std::string file = (dir.path() / "picture.png").string();
        std::string error;
        ASSERT_TRUE(write_png(picture, file, &error)) << error;
        int w = 0, h = 0, channels = 0;
        unsigned char* read = stbi_load(file.c_str(), &w, &h, &channels, 4);
        ASSERT_TRUE(read) << stbi_failure_reason();
        EXPECT_EQ(w, size[0]);
        EXPECT_EQ(h, size[1]);
        EXPECT_EQ(channels, 4);
        EXPECT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.end(), read)) << "the pixels differ";
        stbi_image_free(read);
    }
}

TEST(Png, APictureThatCannotBeWrittenLeavesNoFile) {
    TempFolder dir("png");
    ASSERT_TRUE(dir.ok());
    const std::filesystem::path missing = dir.path() / "no such folder" / "picture.png";
    std::string error;
    EXPECT_FALSE(write_png(noisy(8, 8), missing.string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(write_png(Bitmap(), (dir.path() / "empty.png").string(), &error));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
