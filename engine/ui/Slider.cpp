/*
 * Maps a clamped value to a place along one axis and back. A pointer position is taken into the
 * slide area's local space, turned into a fraction from 0 to 1 and then into a value. Storing a
 * new value moves the anchors of fill and handle before listeners hear of it. The anchors are
 * written again at each late update, which picks up changes to public fields such as direction.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::setMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    set(value_, true);
    // Needed even after set, which returns early when the value itself stays: lowering the minimum
    // of a 0 to 10 range to -10 moves a value of 5 from 0.5 to 0.75 of the track.
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setWholeNumbers(bool w) {
    if (w == whole_) return;
    whole_ = w;
    set(value_, true);
}

float Slider::clampValue(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::nearbyint(v);
    return v;
}

void Slider::set(float v, bool notify) {
    float c = clampValue(v);
    // Compared after clamping, so pushing further past an end raises no event.
    if (c == value_) return;
    value_ = c;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

// Holds for a range given backwards too: from 10 down to 0, the value 2.5 gives 0.75.
float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }

void Slider::setNormalizedValue(float t) { setValue(min_ + std::clamp(t, 0.0f, 1.0f) * (max_ - min_)); }

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    // A press on the handle takes hold of it where it was touched: the value does not jump, and
    // a drag moves the handle by as much as the pointer. Elsewhere the value jumps to the pointer.
    grabOffset_ = glm::vec2(0.0f);
    RectTransform* h = handleRect.get();
    if (h && h->gameObject().activeInHierarchy()) {
        UiRect r = h->screenRect();
        if (r.contains(e.position)) {
            int a = axis();
            // With the handle's centre at 200 and the press at 206 this is -6, so a drag to 216
            // sets the value for 210.
            grabOffset_[a] = r.center()[a] - e.position[a];
            return;
        }
    }
    setFromPointer(e.position);
}

void Slider::onDrag(const PointerEventData& e) {
    if (isInteractable()) setFromPointer(e.position + grabOffset_);
}

void Slider::setFromPointer(glm::vec2 screenPoint) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) area = h->parentRectTransform();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRectTransform();
    if (!area) area = gameObject().getComponent<RectTransform>();
    glm::vec2 local;
    if (!area || !RectTransformUtility::screenPointToLocalPointInRectangle(*area, screenPoint, local)) return;
    UiRect r = area->rect();
    int a = axis();
    float length = r.size()[a];
    if (length <= 0.0f) return;
    float t = std::clamp((local[a] - r.min[a]) / length, 0.0f, 1.0f);
    setNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::lateUpdate() {
    Selectable::lateUpdate();
    updateVisuals();
}

void Slider::updateVisuals() {
    float n = normalizedValue();
    int a = axis();
    // Reversed and at 0.25, the handle sits at 0.75 and the fill runs from 0.75 to 1.
    float at = reversed() ? 1.0f - n : n;
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed()) lo[a] = at;
        else hi[a] = at;
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[a] = hi[a] = at;
        handle->setAnchors(lo, hi);
    }
}

} // namespace engine
