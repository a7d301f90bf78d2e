#pragma once
// Stacks the active children top to bottom inside the padding, spacing apart, each keeping its
// height; optionally stretches them to the width and sizes itself to the content (a list).
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine {

class RectTransform;

class VerticalLayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    // Children span the group's width less the padding; otherwise they keep their width, left-aligned.
    bool childControlWidth = true;
    // The group's height becomes that of its content.
    bool fitHeightToContent = false;

    // Arranges the children now; the UI's layout does it where something changed.
    void layout();
    // The enabled groups, in the order they were enabled.
    static const std::vector<VerticalLayoutGroup*>& all();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<RectTransform*> rows_;   // reused by every layout
};

} // namespace engine
