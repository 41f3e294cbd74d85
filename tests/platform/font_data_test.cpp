// A font made from kept data (as the asset pack keeps it) lays text out exactly as the font
// loaded from its TrueType file: the same widths, glyph quads, line breaks and metrics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/font.h"

namespace {

using namespace engine;

// Quads are compared with exact float equality, so even a difference in the last bit fails. The
// size check comes first because the loop indexes b by the length of a.
bool same(const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].lo != b[i].lo || a[i].hi != b[i].hi || a[i].uv0 != b[i].uv0 || a[i].uv1 != b[i].uv1) return false;
    return true;
}

TEST(FontData, AFontMadeFromItsDataLaysOutAsTheLoadedOne) {
    // The samples cover closely kerned pairs such as AVA and Wa, Cyrillic and accented letters of
    // several bytes, a line break inside the text, a byte that UTF-8 never uses, a three-byte
    // sequence cut off after two, and no text at all.
    const char* samples[] = {
        "WELCOME TO YOUR FARM!",
        "AVAToday Wa Ye LT P. \"quoted\" - $1000 — 3…",
        "Привет, ферма! Гусь, коза, страус — Ёж",
        "Ångström, naïve café, Über",
        "Tap the sign by the chicken paddock to buy it, then buy two chickens.",
        "two\nlines",
        "\xff bad bytes \xe2\x82",
        "",
    };
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        SCOPED_TRACE(file);
        std::string error;
        auto loaded = Font::load(std::string(PASTURINE_FONT_DIR) + "/" + file, 48.f, &error);
        // The skip leaves the whole test, so when the first file fails to load the second is not
        // tried.
        if (!loaded) GTEST_SKIP() << error;
        FontData data = loaded->data();
        // Were this table empty, the widths below would agree even if kerning got lost on the way.
        // It has to be read before the move on the next step.
        EXPECT_FALSE(data.kerning.empty()) << "the font kerns some pairs";
        auto kept = Font::from_data(std::move(data));

        EXPECT_EQ(kept->base_size(), loaded->base_size());
        EXPECT_EQ(kept->spread(), loaded->spread());
        EXPECT_EQ(kept->atlas().pixels, loaded->atlas().pixels);
        // 48 is the size the font was loaded at; the others make both fonts scale down and up.
        for (float size : {13.f, 17.f, 48.f, 71.5f}) {
            SCOPED_TRACE(size);
            EXPECT_EQ(kept->ascent(size), loaded->ascent(size));
            EXPECT_EQ(kept->descent(size), loaded->descent(size));
            EXPECT_EQ(kept->line_height(size), loaded->line_height(size));
            for (const char* text : samples) {
                SCOPED_TRACE(text);
                EXPECT_EQ(kept->measure(text, size), loaded->measure(text, size));
                std::vector<GlyphQuad> a, b;
                EXPECT_EQ(kept->layout_line(text, size, a), loaded->layout_line(text, size, b));
                EXPECT_TRUE(same(a, b));
                // The limit grows with the size, 78 at 13 and 288 at 48, so the long sentence has
                // to break at every size.
                EXPECT_EQ(kept->wrap(text, size, size * 6.f), loaded->wrap(text, size, size * 6.f));
            }
        }
    }
}

}  // namespace
