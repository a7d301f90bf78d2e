#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Canvas* Canvas::create(Engine& engine, std::string name) {
    GameObject* o = engine.createObject(std::move(name));
    o->addComponent<RectTransform>();
    return o->addComponent<Canvas>();
}

float Canvas::scaleFactor() const {
    float w = static_cast<float>(Application::screenWidth());
    float h = static_cast<float>(Application::screenHeight());
    if (w <= 0.0f || h <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logScale = (1.0f - m) * std::log2(w / referenceResolution.x) + m * std::log2(h / referenceResolution.y);
    return std::exp2(logScale);
}

void Canvas::refresh() {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    float s = scaleFactor();
    Transform& t = transform();
    if (t.localScale() != glm::vec3(s, s, 1.0f)) t.setLocalScale(glm::vec3(s, s, 1.0f));
    if (t.localPosition() != glm::vec3(0.0f)) t.setLocalPosition(glm::vec3(0.0f));
    rt->setAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rt->setPivot(glm::vec2(0.0f));
    glm::vec2 screen(static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight()));
    rt->setSizeDelta(screen / s);
}

} // namespace engine
