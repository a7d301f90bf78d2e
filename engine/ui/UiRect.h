#pragma once
// An axis-aligned rectangle by its minimum and maximum corners, and margins around one.
#include <glm/glm.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Half-open, so two rectangles that share an edge never both claim a point on it.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    // The overlap; empty (max <= min) when there is none.
    UiRect intersect(const UiRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    bool operator==(const UiRect&) const = default;
};

// Margins on the four sides of a rectangle.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

} // namespace engine
