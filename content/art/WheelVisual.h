#pragma once
// Puts a wheel's tyre and rim where the wheel collider on its hub says the wheel is: dropped by
// the suspension, turned by the steering and spun by the rolling. Without a wheel collider on
// the parent it stays where it was placed.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "platform/vehicle/WheelCollider.h"

namespace content {

class WheelVisual : public engine::Component {
protected:
    void start() override;
    void lateUpdate() override;

private:
    engine::Weak<platform::WheelCollider> wheel_;
};

} // namespace content
