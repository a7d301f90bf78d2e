#pragma once
// A coloured shape or sprite filling the element's rectangle.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageShape { Rect, RoundedRect, Circle, Ring };

class Image : public Graphic {
public:
    ImageShape shape = ImageShape::Rect;
    // RoundedRect corner radius, canvas units.
    float cornerRadius = 12.0f;
    // Ring width, canvas units, measured inwards from the rim.
    float ringThickness = 8.0f;
    // Drawn tinted by the colour (alpha included) and cut to the shape when set; otherwise the
    // shape is plain colour.
    SpriteRef sprite;
    // Fits the sprite inside the rectangle at the sprite's own proportions, centred.
    bool preserveAspect = false;

    void populate(DrawList2D& out, const UiRect& screenRect, float pixelScale, glm::vec4 tint) const override;
};

} // namespace engine
