#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/render/LiveList.h"

namespace engine {
namespace {
LiveList<ScrollRect> g_live;
} // namespace

const std::vector<ScrollRect*>& ScrollRect::all() { return g_live.items(); }
void ScrollRect::onEnable() { g_live.add(this); }
void ScrollRect::onDisable() { g_live.remove(this); }
namespace {

// How far the content [cMin, cMax] must move to stay in range of the view [vMin, vMax]. A
// content shorter than the view keeps to the view's max end (the top) with alignMax, else its min.
float correction(float cMin, float cMax, float vMin, float vMax, bool alignMax) {
    if (cMax - cMin <= vMax - vMin) return alignMax ? vMax - cMax : vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    if (cMin > vMin) return vMin - cMin;
    return 0.0f;
}

} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().getComponent<RectTransform>();
}

void ScrollRect::onDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c) return;
    glm::vec3 move(horizontal ? e.delta.x : 0.0f, vertical ? e.delta.y : 0.0f, 0.0f);
    c->transform().setPosition(c->transform().position() + move);
    clampContent();
}

void ScrollRect::onScroll(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c) return;
    // Canvas units to screen pixels: the content's scale on the overlay canvas.
    glm::vec3 scale = c->transform().lossyScale();
    glm::vec3 move(horizontal ? -e.scrollDelta.x * scale.x : 0.0f, vertical ? -e.scrollDelta.y * scale.y : 0.0f, 0.0f);
    c->transform().setPosition(c->transform().position() + move * scrollSensitivity);
    clampContent();
}

void ScrollRect::clampContent() {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    // Screen pixels are world units on the overlay canvas.
    UiRect cr = c->screenRect(), vr = v->screenRect();
    glm::vec3 shift(0.0f);
    if (horizontal) shift.x = correction(cr.min.x, cr.max.x, vr.min.x, vr.max.x, false);
    if (vertical) shift.y = correction(cr.min.y, cr.max.y, vr.min.y, vr.max.y, true);
    if (shift != glm::vec3(0.0f)) c->transform().setPosition(c->transform().position() + shift);
}

} // namespace engine
