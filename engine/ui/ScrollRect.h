#pragma once
// A scrolling view: dragging anywhere inside it, or rolling the mouse wheel over it, moves the
// content, which stays within range (a shorter content sits at the top). Put a RectMask2D on
// the viewport to clip the rows.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
public:
    Weak<RectTransform> content;
    // This element's own rectangle when unset.
    Weak<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Canvas units the content moves per wheel notch.
    float scrollSensitivity = 60.0f;

    void onDrag(const PointerEventData& e) override;
    // Rolling away from the player shows what lies above (the content moves down).
    void onScroll(const PointerEventData& e) override;
    // Brings the content back into range; the UI's layout does it where something changed.
    void clampContent();
    // The enabled scroll views, in the order they were enabled.
    static const std::vector<ScrollRect*>& all();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    RectTransform* viewRect() const;
};

} // namespace engine
