#pragma once
// The run field beside the joystick: the run lock. The joystick forwards its drags here, so the
// flag follows the joystick finger and stays on after a release over the field.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

class RunField : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler {
public:
    static bool inRunField;
    engine::Weak<engine::RectTransform> fieldRectTransform;
    engine::Weak<engine::Outline> runFieldOutline; // shown while the finger is over the field

    static bool isLockRun() { return inRunField; }
    static void setIsLockRun(bool on) { inRunField = on; }

    void onPointerDown(const engine::PointerEventData& e) override { onDrag(e); }
    void onDrag(const engine::PointerEventData& e) override;
    // Only for a press that began on the field itself.
    void onPointerUp(const engine::PointerEventData& e) override;

protected:
    void awake() override;

private:
    void showOutline(bool on);
};
