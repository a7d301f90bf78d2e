#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/PointerHandlers.h"

class LayoutEditor;

// Hands one piece's pointer events (or the backdrop's) to the editor.
class LayoutHandle : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler,
                     public engine::IScrollHandler {
public:
    engine::Weak<LayoutEditor> editor;
    int control = -1; // in the editor's shown mode; -1: the backdrop

    void onPointerDown(const engine::PointerEventData& e) override;
    void onDrag(const engine::PointerEventData& e) override;
    void onPointerUp(const engine::PointerEventData& e) override;
    void onScroll(const engine::PointerEventData& e) override;
};
