#pragma once
// Walks the UI in drawing order: enabled canvases on root objects by sortingOrder (ties in
// object order), each tree depth first, parents before children, earlier siblings first.
// Later elements draw on top and are hit first. The canvases keep their own live list, so no
// walk scans the scene, and a walk allocates nothing once its reused stack has grown.
#include "engine/core/GameObject.h"
#include "engine/ui/UiRect.h"

#include <cstddef>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class RectTransform;

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;   // nullptr on an object without one
    float alpha = 1.0f;              // product of the widget-group alphas on it and above
    bool blocksRaycasts = true;      // no widget group on it or above lets pointers through
    bool clipped = false;            // inside a RectMask2D: only `clip` shows
    UiRect clip;                     // screen pixels
};

// The engine's enabled canvases on root objects, in drawing order. The vector is reused by
// the next call.
const std::vector<Canvas*>& canvasesInOrder(Engine& engine);

// Calls f on every live component of o that is a T, in component order, without a list.
template <class T, class F>
void forEachComponent(const GameObject& o, F&& f) {
    for (const auto& c : o.components())
        if (auto* t = c->template as<T>(); t && !c->isDestroyed()) f(*t);
}

namespace detail {
// The walk's stack of objects still to visit, shared by nested walks: each pushes above the
// others and pops back to where it began.
std::vector<GameObject*>& uiWalkStack();
// Fills node for o from its parent's; false for an inactive or destroyed object (not walked).
bool enterUiNode(GameObject& o, UiNode& node);
// Narrows node's clip to o's mask, for o's children.
void maskUiNode(GameObject& o, UiNode& node);
// Pushes the roots of the engine's canvases in drawing order.
void pushCanvasRoots(Engine& engine);

template <class Visit>
void walkUiTree(GameObject& o, UiNode node, Visit& visit) {
    if (!enterUiNode(o, node)) return;
    visit(static_cast<const UiNode&>(node));
    maskUiNode(o, node);
    // The children are taken first: a visitor may reparent or create objects.
    std::vector<GameObject*>& stack = uiWalkStack();
    std::size_t begin = stack.size();
    for (Transform* ch : o.transform().children()) stack.push_back(&ch->gameObject());
    std::size_t end = stack.size();
    for (std::size_t i = begin; i < end; ++i) walkUiTree(*stack[i], node, visit);
    stack.resize(begin);
}
} // namespace detail

// Skips inactive objects (and their trees).
template <class Visit>
void walkUi(Engine& engine, Visit&& visit) {
    std::vector<GameObject*>& stack = detail::uiWalkStack();
    std::size_t begin = stack.size();
    detail::pushCanvasRoots(engine);
    std::size_t end = stack.size();
    for (std::size_t i = begin; i < end; ++i) detail::walkUiTree(*stack[i], UiNode{}, visit);
    stack.resize(begin);
}

} // namespace engine
