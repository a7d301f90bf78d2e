#pragma once
// The tyre of a loose wheel part. While the wheel sits on a hub it is shown where the hub's wheel
// collider says the wheel is (dropped by the suspension, steered, spinning); off the car it
// stays on the part.
#include "engine/core/Component.h"

namespace content {

class FittedWheel : public engine::Component {
protected:
    void lateUpdate() override;
};

} // namespace content
