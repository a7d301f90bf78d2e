/*
 * Fits a UI root to the screen by scaling its object and sizing its rectangle in canvas units.
 * Enabling a canvas lists it in all() and refreshes it; later calls to refresh() follow changes of
 * screen size or margins.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/LiveList.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {
LiveList<Canvas> g_canvases;
} // namespace

const std::vector<Canvas*>& Canvas::all() { return g_canvases.items(); }

void Canvas::onEnable() {
    g_canvases.add(this);
    refresh();
}

void Canvas::onDisable() { g_canvases.remove(this); }

Canvas* Canvas::create(Engine& engine, std::string name) {
    GameObject* o = engine.createObject(std::move(name));
    o->addComponent<RectTransform>();
    RectTransform* safe = RectTransform::create(engine, "SafeArea", o);
    auto* canvas = o->addComponent<Canvas>();
    canvas->safeArea_ = safe;
    // The safe area was linked only just now, so a refresh run by onEnable() could not have fitted
    // it.
    canvas->refresh();
    return canvas;
}

float Canvas::scaleFactorFor(glm::vec2 screen) const {
    // refresh() divides by this factor, so a screen or reference without a positive size gives 1.
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    // Against 1920x1080, a 2400x1080 screen gives min(1.25, 1) = 1 and a canvas 2400 units wide;
    // 960x720 gives min(0.5, 0.667) = 0.5 and a canvas of 1920x1440.
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

float Canvas::scaleFactor() const {
    return scaleFactorFor({static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())});
}

RectTransform* Canvas::safeArea() const {
    if (RectTransform* safe = safeArea_.get()) return safe;
    return gameObject().getComponent<RectTransform>();
}

void Canvas::refresh() {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    float s = scaleFactor();
    Transform& t = transform();
    // Written only when different, so a repeated refresh at the same screen size leaves the
    // transform alone.
    if (t.localScale() != glm::vec3(s, s, 1.0f)) t.setLocalScale(glm::vec3(s, s, 1.0f));
    if (t.localPosition() != glm::vec3(0.0f)) t.setLocalPosition(glm::vec3(0.0f));
    rt->setAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rt->setPivot(glm::vec2(0.0f));
    glm::vec2 screen(static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight()));
    rt->setSizeDelta(screen / s);
    if (RectTransform* safe = safeArea_.get()) {
        const RectOffset& m = safeAreaInsets;
        safe->setAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
        safe->setPivot(glm::vec2(0.0f));
        // The anchors stretch over the whole canvas, so a negative delta shrinks it: margins of
        // 100 left and right and 40 top and bottom turn 1920x1080 into 1720x1000, starting at
        // (100, 40).
        safe->setSizeDelta({-(m.left + m.right), -(m.top + m.bottom)});
        safe->setAnchoredPosition({m.left, m.bottom});
    }
}

} // namespace engine
