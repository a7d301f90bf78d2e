#pragma once
// The camera that follows the driven car. Chase: a free object that trails behind and above the
// car, smoothed. First person: parented to the car's seat anchor, so it moves exactly with the
// car. It holds a child object named "Camera" for the render camera; content adds that.
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace platform {

class VehicleController;

class VehicleCamera : public engine::Component {
public:
    enum class Mode { Chase, FirstPerson };

    VehicleController* target = nullptr;
    Mode mode = Mode::Chase;
    float distance = 6.0f;     // chase: behind the car
    float height = 2.2f;       // chase: above the car's origin
    float lookHeight = 1.0f;   // chase: aims at this height above the car's origin
    float followRate = 6.0f;   // chase: how quickly it closes on its place, per second

    // The "Camera" child.
    engine::Transform& cameraTransform() const;

protected:
    void awake() override;
    void lateUpdate() override;

private:
    void chase(float dt);
    void sitIn();
};

} // namespace platform
