#pragma once
// A control that raises onClick when a press is released over it.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void onPointerClick(const PointerEventData& e) override;
};

} // namespace engine
