#pragma once
// An on-screen driving control that holds a value while a finger is on it: throttle, brake,
// steering left or right. The HUD's car panel is made of these.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

#include <functional>

namespace content {

class PedalButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    // Called with true when pressed and false when released (or when the control goes away).
    std::function<void(bool)> onHold;

    void onPointerDown(const engine::PointerEventData& e) override;
    void onPointerUp(const engine::PointerEventData& e) override;
    bool held() const { return held_; }

protected:
    void onDisable() override;

private:
    bool held_ = false;
};

} // namespace content
