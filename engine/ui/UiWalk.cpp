/*
 * Supplies the steps of the UI walk: the sorted canvas roots, the shared stack and the state
 * handed from parent to child. The templates enter a node, visit it, then mask it, so a mask clips
 * the children but not its own object.
 */
#include "engine/ui/UiWalk.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

const std::vector<Canvas*>& canvasesInOrder(Engine& engine) {
    static std::vector<Canvas*> out;
    out.clear();
    for (Canvas* c : Canvas::all()) {
        const GameObject& o = c->gameObject();
        if (&o.engine() == &engine && !o.parent() && !o.isDestroyed()) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // std::sort keeps no order among equals, so creation order settles ties the same way each
        // time.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject().creationOrder() < b->gameObject().creationOrder();
    });
    return out;
}

namespace detail {

std::vector<GameObject*>& uiWalkStack() {
    // Nested walks push while outer ones are reading, so entries are reached by index: growth may
    // move the storage.
    static std::vector<GameObject*> stack;
    return stack;
}

bool enterUiNode(GameObject& o, UiNode& node) {
    if (!o.activeSelf() || o.isDestroyed()) return false;
    node.object = &o;
    node.rect = o.getComponent<RectTransform>();
    forEachComponent<CanvasGroup>(o, [&](CanvasGroup& g) {
        if (!g.enabled()) return;
        // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25.
        node.alpha *= g.alpha();
        node.blocksRaycasts = node.blocksRaycasts && g.blocksRaycasts;
    });
    return true;
}

void maskUiNode(GameObject& o, UiNode& node) {
    RectMask2D* mask = o.getComponent<RectMask2D>();
    if (mask && mask->enabled() && node.rect) {
        UiRect r = node.rect->screenRect();
        node.clip = node.clipped ? node.clip.intersect(r) : r;
        node.clipped = true;
    }
}

void pushCanvasRoots(Engine& engine) {
    std::vector<GameObject*>& stack = uiWalkStack();
    for (Canvas* c : canvasesInOrder(engine)) stack.push_back(&c->gameObject());
}

} // namespace detail
} // namespace engine
