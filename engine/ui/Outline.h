#pragma once
// Draws the graphics of its element four more times behind them, shifted by effectDistance
// towards each diagonal, in effectColor: an outline around shapes and text.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Outline : public Component {
public:
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    // Canvas units.
    glm::vec2 effectDistance{1.0f, -1.0f};
    // The outline's alpha is multiplied by the graphic's own alpha.
    bool useGraphicAlpha = true;
};

} // namespace engine
