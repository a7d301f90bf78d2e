#pragma once
// A UTF-8 label drawn with the game's font inside the element's rectangle. Lines break at "\n"
// and, with wrap on, where the next word (or the next CJK character) would pass the right edge.
// The laid-out glyphs are kept until the text, size, rectangle or layout settings change, so a
// steady label costs a copy of its quads a frame.
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    // Canvas units: pixels at the reference resolution.
    float fontSize = 32.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    void populate(DrawList2D& out, const UiRect& screenRect, float pixelScale, glm::vec4 tint) const override;

    // The lines as drawn into a rectangle maxWidth pixels wide (no limit when maxWidth <= 0).
    static std::vector<std::string> layoutLines(Font& font, const std::string& text, float pixelSize, float maxWidth);

private:
    // What the kept glyphs were laid out for, and the glyphs (screen pixels, colour left to the
    // draw).
    struct Layout {
        std::string text;
        float pixelSize = 0.0f;
        UiRect rect;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1.0f;
    };
    void layOut(const UiRect& screenRect, float pixelSize) const;
    mutable Layout laidOut_;
    mutable bool hasLayout_ = false;
    mutable DrawList2D glyphs_;
};

} // namespace engine
