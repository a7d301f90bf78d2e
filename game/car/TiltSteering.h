#pragma once
// Tilt steering, on "GamesManagers": while the player drives and the setting is on (and the
// device has an accelerometer), the phone's tilt steers beside the steering buttons. The phone's
// angle when driving starts is straight ahead; the stored sensitivity is read then too.
#include "engine/core/Component.h"
#include "platform/virtual_input/TiltAxis.h"

namespace platform {
class VehicleController;
}

class TiltSteering : public engine::Component {
protected:
    void update() override;
    void onDisable() override;

private:
    const platform::VehicleController* car_ = nullptr;
    bool on_ = false;
    float sensitivity_ = 1.0f;
    platform::TiltAxis axis_;
};
