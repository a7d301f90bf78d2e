/*
 * Draws strings with the shared UI font and checks the resulting quads, the measured sizes and the
 * atlas pixels behind them. Font::ui() is one object for all these tests, so glyphs drawn by one
 * test can already be in the atlas for the next. A test that needs a glyph to be new must
 * therefore use a size that no other test draws.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

using engine::DrawList2D;
using engine::Font;
using engine::Quad2D;

namespace {

// Coverage summed over the atlas area a glyph quad samples.
int coverage(const Quad2D& q) {
    Font& f = Font::ui();
    int size = f.atlasSize();
    int x0 = static_cast<int>(q.uv0.x * size), x1 = static_cast<int>(q.uv1.x * size);
    // The v axis runs down while the quad runs up, so the top row comes from uv1 and the bottom
    // from uv0. With an atlas of 512, uv1.y = 0.25 and uv0.y = 0.5 give rows 128 to 255.
    int y0 = static_cast<int>(q.uv1.y * size), y1 = static_cast<int>(q.uv0.y * size);
    int sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += f.atlasPixels()[static_cast<std::size_t>(y * size + x)];
    return sum;
}

} // namespace

TEST(Font, EveryScriptTheGameShowsHasGlyphs) {
    struct Case {
        const char* text;
        std::size_t glyphs;
    };
    const Case cases[] = {
        {"Roadside", 8},
        {"Привет", 6},    // Cyrillic, from DejaVu
        {"已完成", 3},     // Chinese, from the fallback font
        {"在进行中", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DrawList2D list;
        Font::ui().draw(list, c.text, {10, 20}, 24, glm::vec4(1, 0, 0, 1));
        // Quads are counted per character, not per byte: the three Chinese characters take nine
        // bytes in UTF-8.
        ASSERT_EQ(list.quads().size(), c.glyphs);
        for (const Quad2D& q : list.quads()) {
            EXPECT_EQ(q.texture, Font::kAtlasTexture);
            EXPECT_EQ(q.color, glm::vec4(1, 0, 0, 1));
            EXPECT_GT(coverage(q), 0) << "an empty glyph box";
        }
        EXPECT_GT(Font::ui().measure(c.text, 24).x, 10.0f * static_cast<float>(c.glyphs));
    }
}

TEST(Font, GlyphsSitOnTheBaselineAndAdvance) {
    DrawList2D list;
    Font::ui().draw(list, "H H", {100, 50}, 40, glm::vec4(1));
    ASSERT_EQ(list.quads().size(), 2u);   // the space draws nothing but moves on
    const Quad2D& h = list.quads()[0];
    EXPECT_NEAR(h.min.y, 50.0f, 1.5f);
    EXPECT_GT(h.max.y, 50.0f + 20.0f);   // y up: the letter stands above the baseline
    // The gap of more than 5 comes from the advance of the space.
    EXPECT_GT(list.quads()[1].min.x, h.max.x + 5.0f);
    EXPECT_GT(h.uv0.y, h.uv1.y);   // min is the bottom of the glyph, the atlas runs top down
}

TEST(Font, MetricsScaleWithSize) {
    Font& f = Font::ui();
    glm::vec2 small = f.measure("Fuel 12.5/20L", 20);
    glm::vec2 big = f.measure("Fuel 12.5/20L", 60);
    EXPECT_NEAR(big.x / small.x, 3.0f, 0.15f);
    EXPECT_NEAR(small.y, 20.0f, 1.0f);
    // Descent is negative, below the baseline, so subtracting it adds up the full height.
    EXPECT_NEAR(f.ascent(20) - f.descent(20), 20.0f, 0.5f);
    EXPECT_LT(f.descent(20), 0.0f);
    EXPECT_GE(f.lineHeight(20), 20.0f);
}

TEST(Font, AtlasVersionChangesOnlyForNewGlyphs) {
    Font& f = Font::ui();
    DrawList2D list;
    f.draw(list, "qz", {0, 0}, 17, glm::vec4(1));
    // The version is read after the first draw, when q and z at size 17 are in the atlas. Swapping
    // the letters needs nothing new, but size 19 needs its own glyphs.
    unsigned v = f.atlasVersion();
    f.draw(list, "zq", {0, 0}, 17, glm::vec4(1));
    EXPECT_EQ(f.atlasVersion(), v);
    f.draw(list, "qz", {0, 0}, 19, glm::vec4(1));
    EXPECT_NE(f.atlasVersion(), v);
}

TEST(Font, BrokenUtf8DrawsWithoutReadingPastTheEnd) {
    DrawList2D list;
    // 0xE5 announces three bytes and only two are there. The array has no closing zero either, so
    // the decoder has nothing but the passed length to stop it.
    const char broken[] = {'A', static_cast<char>(0xE5), static_cast<char>(0xB7)};   // a cut-off 3-byte sequence
    Font::ui().draw(list, std::string_view(broken, sizeof broken), {0, 0}, 20, glm::vec4(1));
    EXPECT_GE(list.quads().size(), 1u);
    EXPECT_GT(Font::ui().measure(std::string_view(broken, sizeof broken), 20).x, 0.0f);
}
