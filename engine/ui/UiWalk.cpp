#include "engine/ui/UiWalk.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

void walkTree(GameObject& o, UiNode node, const std::function<void(const UiNode&)>& visit) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    node.object = &o;
    node.rect = o.getComponent<RectTransform>();
    for (CanvasGroup* g : o.getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        node.alpha *= g->alpha();
        node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
    }
    visit(node);
    RectMask2D* mask = o.getComponent<RectMask2D>();
    if (mask && mask->enabled() && node.rect) {
        UiRect r = node.rect->screenRect();
        node.clip = node.clipped ? node.clip.intersect(r) : r;
        node.clipped = true;
    }
    // Children are copied: a visitor may reparent or create objects.
    std::vector<Transform*> children = o.transform().children();
    for (Transform* ch : children) walkTree(ch->gameObject(), node, visit);
}

} // namespace

std::vector<Canvas*> canvasesInOrder(Engine& engine) {
    std::vector<Canvas*> out;
    for (GameObject* root : engine.rootObjects())
        if (Canvas* c = root->getComponent<Canvas>(); c && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void walkUi(Engine& engine, const std::function<void(const UiNode&)>& visit) {
    for (Canvas* c : canvasesInOrder(engine)) walkTree(c->gameObject(), UiNode{}, visit);
}

} // namespace engine
