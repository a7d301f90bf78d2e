#pragma once
// Walks the UI in drawing order: enabled canvases on root objects by sortingOrder (ties in
// object order), each tree depth first, parents before children, earlier siblings first.
// Later elements draw on top and are hit first.
#include "engine/ui/UiRect.h"

#include <functional>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class GameObject;
class RectTransform;

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;   // nullptr on an object without one
    float alpha = 1.0f;              // product of the widget-group alphas on it and above
    bool blocksRaycasts = true;      // no widget group on it or above lets pointers through
    bool clipped = false;            // inside a RectMask2D: only `clip` shows
    UiRect clip;                     // screen pixels
};

std::vector<Canvas*> canvasesInOrder(Engine& engine);
// Skips inactive objects (and their trees).
void walkUi(Engine& engine, const std::function<void(const UiNode&)>& visit);

} // namespace engine
