#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

namespace engine {

void updateUiLayout(Engine& engine) {
    for (Canvas* c : canvasesInOrder(engine)) c->refresh();
    std::vector<VerticalLayoutGroup*> groups;
    std::vector<ScrollRect*> scrolls;
    walkUi(engine, [&](const UiNode& n) {
        if (n.rect) n.rect->syncLayout();
        for (auto* g : n.object->getComponents<VerticalLayoutGroup>())
            if (g->enabled()) groups.push_back(g);
        for (auto* s : n.object->getComponents<ScrollRect>())
            if (s->enabled()) scrolls.push_back(s);
    });
    // Inner groups first: a list sized to its rows may itself be a row of an outer list.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->layout();
    for (ScrollRect* s : scrolls) s->clampContent();
}

} // namespace engine
