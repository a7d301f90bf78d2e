/*
 * Checks how labels are aligned, wrapped, tinted, outlined and scaled, and that a redraw picks up
 * changed properties. Most tests make a label, draw the whole UI into a fresh list and inspect the
 * glyph quads, one per glyph and more with an outline. The wrapping test instead calls the static
 * line splitter with measured widths. Quad counts hold because the label is the one thing drawn on
 * the canvas.
 */
#include "UiFixture.h"

#include "engine/render/Font.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <functional>

using namespace engine;
using ui_test::UiFixture;

namespace {

// The box around every glyph quad of a list.
UiRect bounds(const std::vector<Quad2D>& quads) {
    // Starts inside out, so the first quad replaces both corners. An empty list comes back that
    // way, with a negative width, so check for quads before relying on the box.
    UiRect b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const Quad2D& q : quads) {
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

} // namespace

class TextDraw : public UiFixture {
protected:
    // Zero anchors and pivot make the Transform position the bottom-left corner, so the two
    // corners can be given directly. This holds while a canvas unit is a pixel; the size is in
    // units and the position in pixels.
    Text* label(const std::string& s, glm::vec2 min, glm::vec2 max) {
        auto* rt = element("label", nullptr, {0, 0}, max - min, {0, 0}, {0, 0}, {0, 0});
        rt->transform().setPosition(glm::vec3(min, 0));
        auto* t = rt->gameObject().addComponent<Text>();
        t->text = s;
        return t;
    }
    // The size passed here goes to the drawing and does not change the Application's screen size,
    // so a test at another resolution has to set both.
    std::vector<Quad2D> drawn(int w = 1920, int h = 1080) {
        DrawList2D list;
        ui.draw(list, w, h);
        return list.quads();
    }
};

TEST_F(TextDraw, AlignmentPlacesTheTextInsideItsRectangle) {
    Text* t = label("Fuel 55%", {100, 100}, {700, 400});
    t->fontSize = 40;
    t->color = {1, 0.5f, 0, 1};
    struct Case {
        TextAnchor a;
        int column, row; // 0 left/top, 1 centre, 2 right/bottom
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2}, {TextAnchor::LowerRight, 2, 2},
    };
    // The same label is reused, so each alignment also has to replace the previous one's glyph
    // places.
    for (const Case& c : cases) {
        t->alignment = c.a;
        auto q = drawn();
        ASSERT_FALSE(q.empty());
        for (const Quad2D& g : q) {
            EXPECT_EQ(g.texture, Font::kAtlasTexture);
            EXPECT_EQ(g.color, t->color);
        }
        UiRect b = bounds(q);
        // The text must stay within the rectangle, give or take a pixel at the glyph edges.
        EXPECT_GE(b.min.x, 100.0f - 1.0f);
        EXPECT_LE(b.max.x, 700.0f + 1.0f);
        EXPECT_GE(b.min.y, 100.0f - 1.0f);
        EXPECT_LE(b.max.y, 400.0f + 1.0f);
        // Slack is the room left over around the text. A 160 px wide text leaves 440, so it starts
        // 0, 220 or 440 px from the left for columns 0, 1 and 2.
        float slackX = 600.0f - b.width(), slackY = 300.0f - b.height();
        float left = b.min.x - 100.0f, bottom = b.min.y - 100.0f;
        float wantLeft = slackX * 0.5f * static_cast<float>(c.column);
        // Screen y grows upwards while rows count down from the top: row 0 leaves all the slack
        // below the text, row 2 none.
        float wantBottom = slackY * (1.0f - 0.5f * static_cast<float>(c.row));
        // Glyph boxes differ from the line box by the font's bearings: allow a few pixels.
        EXPECT_NEAR(left, wantLeft, 8.0f) << "column " << c.column;
        EXPECT_NEAR(bottom, wantBottom, 14.0f) << "row " << c.row;
    }
}

TEST_F(TextDraw, WrapsAtSpacesAndBetweenChineseCharacters) {
    Font& font = Font::ui();
    float px = 32;
    // The wider of the two lines plus a pixel, so neither wraps through rounding and the newline
    // is the one break.
    float width = std::max(font.measure("Found a car", px).x, font.measure("near the road", px).x) + 1.0f;
    EXPECT_EQ(Text::layoutLines(font, "Found a car\nnear the road", px, width),
              (std::vector<std::string>{"Found a car", "near the road"}))
        << "newlines break; lines that fit are left whole";
    EXPECT_EQ(Text::layoutLines(font, "Found a car near the road", px, font.measure("Found a car", px).x + 1.0f)[0],
              "Found a car")
        << "breaks at the last space that fits, dropping it";
    for (const std::string& l : Text::layoutLines(font, "one two three four five six", px, 150.0f))
        EXPECT_LE(font.measure(l, px).x, 150.0f) << l;
    // A width of zero means unlimited, not that nothing fits.
    EXPECT_EQ(Text::layoutLines(font, "one two", px, 0.0f), (std::vector<std::string>{"one two"})) << "no limit";

    // No spaces in Chinese: a line may break after any character, and each piece is whole UTF-8.
    float one = font.measure("已", px).x;
    // Room for three and a half characters, so seven split as 3, 3 and 1.
    auto cjk = Text::layoutLines(font, "已完成在进行中", px, one * 3.5f);
    ASSERT_EQ(cjk.size(), 3u);
    EXPECT_EQ(cjk[0], "已完成");
    EXPECT_EQ(cjk[1], "在进行");
    EXPECT_EQ(cjk[2], "中");

    // A word longer than the line is cut rather than overflowing or looping.
    auto cut = Text::layoutLines(font, "Supercalifragilistic", px, font.measure("Super", px).x + 0.5f);
    // About five letters fit per line and the word has twenty, so more than three pieces are
    // expected. Joining them shows that no letter is lost or repeated at a cut.
    EXPECT_GT(cut.size(), 3u);
    std::string joined;
    for (const auto& l : cut) joined += l;
    EXPECT_EQ(joined, "Supercalifragilistic");
}

TEST_F(TextDraw, LabelsFollowCanvasScaleGroupAlphaAndOutline) {
    Text* t = label("已完成", {100, 100}, {900, 300});
    auto full = drawn();
    ASSERT_EQ(full.size(), 3u) << "three Chinese glyphs from the fallback font";
    float fullHeight = bounds(full).height();

    auto* group = t->gameObject().addComponent<CanvasGroup>();
    group->setAlpha(0.5f);
    auto* outline = t->gameObject().addComponent<Outline>();
    auto q = drawn();
    // 3 glyphs * 4 copies + 3 = 15. The copies come first, so the text is painted over them: index
    // 0 is an outline quad and index 14 the last glyph.
    ASSERT_EQ(q.size(), 15u) << "four outline copies of each glyph, then the glyphs";
    EXPECT_FLOAT_EQ(q[14].color.a, 0.5f);
    // The group's alpha multiplies the outline's own alpha rather than replacing it.
    EXPECT_FLOAT_EQ(q[0].color.a, outline->effectColor.a * 0.5f);
    EXPECT_EQ(q[0].texture, Font::kAtlasTexture) << "text outlines use the glyph shapes";
    // Switched off so the next draw is back to three quads and its box is that of the bare text,
    // comparable with the first.
    outline->setEnabled(false);
    group->setAlpha(1.0f);

    Application::setScreenSize(960, 540);
    auto half = drawn(960, 540);
    ASSERT_EQ(half.size(), 3u);
    EXPECT_NEAR(bounds(half).height(), fullHeight * 0.5f, 1.5f) << "font size is in canvas units";
}

// The kept glyphs must follow every change that moves or reshapes them, whatever was drawn
// the frame before.
TEST_F(TextDraw, KeptLayoutFollowsTextSizeRectangleAndLayoutChanges) {
    Text* t = label("AB", {100, 100}, {400, 160});
    // Without wrapping the text stays on one line at each size tried below, so quad counts and
    // boxes stay comparable.
    t->wrap = false;
    auto before = drawn();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(drawn().size(), 2u) << "a steady label draws the same";
    UiRect box = bounds(before);

    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void(const std::vector<Quad2D>&)> check;
    };
    const Case cases[] = {
        {"text", [&] { t->text = "ABC"; }, [&](const auto& q) { EXPECT_EQ(q.size(), 3u); }},
        {"size", [&] { t->fontSize = 64; }, [&](const auto& q) { EXPECT_GT(bounds(q).size().y, box.size().y * 1.5f); }},
        {"rectangle", [&] { t->transform().setPosition({300, 100, 0}); },
         [&](const auto& q) { EXPECT_NEAR(bounds(q).min.x - box.min.x, 200.0f, 0.5f); }},
        {"alignment", [&] { t->alignment = TextAnchor::UpperRight; },
         [&](const auto& q) { EXPECT_NEAR(bounds(q).max.x, 400.0f, 3.0f); }},
        {"colour", [&] { t->color = {1, 0, 0, 1}; }, [&](const auto& q) { EXPECT_EQ(q[0].color, glm::vec4(1, 0, 0, 1)); }},
    };
    // Each case resets the label first, so it differs from the baseline in one property. The reset
    // values must reproduce the label as first drawn, since box was measured then.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t->text = "AB";
        t->fontSize = 32;
        t->alignment = TextAnchor::UpperLeft;
        t->color = glm::vec4(1);
        t->transform().setPosition({100, 100, 0});
        // This draw also puts the baseline layout in place just before the change, so a stale one
        // would show up in the check that follows.
        ASSERT_EQ(bounds(drawn()).min, box.min);
        c.change();
        c.check(drawn());
    }
}
