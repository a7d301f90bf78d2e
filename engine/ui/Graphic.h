#pragma once
// Base of the elements that draw (images, texts): a colour, whether pointers can hit it, and the
// quads it appends to the UI's draw list.
#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    // Pointers hit the element inside its rectangle (drawn or not, even at alpha 0).
    bool raycastTarget = true;

    // Appends the element's quads in screen pixels. screenRect is the element's rectangle on
    // screen, pixelScale the screen pixels per canvas unit, tint a factor for every colour.
    virtual void populate(DrawList2D& out, const UiRect& screenRect, float pixelScale, glm::vec4 tint) const = 0;

    // Set by a button, toggle or slider for its normal, pressed and disabled looks.
    glm::vec4 stateTint() const { return stateTint_; }
    void setStateTint(glm::vec4 t) { stateTint_ = t; }

private:
    glm::vec4 stateTint_{1.0f};
};

} // namespace engine
