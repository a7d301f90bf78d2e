#pragma once
// A UTF-8 label drawn with the game's font inside the element's rectangle. Lines break at "\n"
// and, with wrap on, where the next word (or the next CJK character) would pass the right edge.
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
};

} // namespace engine
