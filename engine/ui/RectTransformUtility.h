#pragma once
// Screen points against UI rectangles. Screen points are pixels, origin bottom-left, y up.
#include "engine/ui/RectTransform.h"

namespace engine {

class RectTransformUtility {
public:
    // Where the screen point falls in the rectangle's plane, in the rectangle's local space
    // (the pivot at the origin, canvas units). False when the plane cannot be hit (seen edge-on
    // or scaled to nothing); localOut is then left alone.
    static bool screenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   glm::vec2& localOut);
    static bool rectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint);
};

} // namespace engine
