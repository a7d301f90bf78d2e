#include "engine/ui/UiLayout.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

namespace engine {

void updateUiLayout(Engine& engine) {
    for (Canvas* c : canvasesInOrder(engine)) c->refresh();
    // Reused from layout to layout, so a settled UI lays out without allocating.
    static std::vector<VerticalLayoutGroup*> groups;
    static std::vector<ScrollRect*> scrolls;
    groups.clear();
    scrolls.clear();
    walkUi(engine, [&](const UiNode& n) {
        if (n.rect) n.rect->syncLayout();
        forEachComponent<VerticalLayoutGroup>(*n.object, [&](VerticalLayoutGroup& g) {
            if (g.enabled()) groups.push_back(&g);
        });
        forEachComponent<ScrollRect>(*n.object, [&](ScrollRect& s) {
            if (s.enabled()) scrolls.push_back(&s);
        });
    });
    // Inner groups first: a list sized to its rows may itself be a row of an outer list.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->layout();
    for (ScrollRect* s : scrolls) s->clampContent();
}

} // namespace engine
