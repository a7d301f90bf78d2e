#pragma once
// A value between minValue and maxValue shown by a fill and a handle; pressing or dragging sets
// the value from the pointer's place along the slide area (the handle's parent, else the
// fill's parent, else the slider itself). A press on the handle, wherever it is drawn (also
// past the ends of the track), holds it at the point touched. Every change of the value raises
// onValueChanged. A slider without a handle that does not take input is a progress bar.
#include "engine/core/Weak.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    // Stretched from the start of the area to the value.
    Weak<RectTransform> fillRect;
    // Anchored at the value.
    Weak<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Changing the range or wholeNumbers brings the value into it (notifying when it moves).
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool w);

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    // 0 at minValue, 1 at maxValue; 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

protected:
    void onEnable() override { updateVisuals(); }
    void lateUpdate() override;

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    bool reversed() const;
    int axis() const;
    void setFromPointer(glm::vec2 screenPoint);
    void updateVisuals();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_ = false;
    glm::vec2 grabOffset_{0.0f}; // from the pointer to the handle's centre, for a press on the handle
};

} // namespace engine
