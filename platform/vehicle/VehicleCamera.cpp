/*
 * Places the object in each late update while there is a live target: pinned to the seat, or eased
 * towards a spot behind the car. Both modes settle the parent first, so the mode can change
 * between frames.
 */
#include "platform/vehicle/VehicleCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "platform/vehicle/VehicleController.h"

#include <cmath>

namespace platform {

void VehicleCamera::awake() {
    if (!transform().find("Camera")) engine().createObject("Camera", &gameObject());
}

engine::Transform& VehicleCamera::cameraTransform() const {
    engine::Transform* cam = transform().find("Camera");
    return cam ? *cam : transform();
}

void VehicleCamera::lateUpdate() {
    if (!target || target->isDestroyed()) return;
    if (mode == Mode::FirstPerson) sitIn();
    else chase(engine::Time::deltaTime());
}

void VehicleCamera::sitIn() {
    engine::Transform& seat = target->seatAnchor();
    if (transform().parent() != &seat) gameObject().setParent(&seat, false);
    transform().setLocalPosition(glm::vec3(0.0f));
    transform().setLocalRotation(glm::quat(1, 0, 0, 0));
}

void VehicleCamera::chase(float dt) {
    if (transform().parent()) gameObject().setParent(static_cast<engine::Transform*>(nullptr), true);
    const engine::Transform& car = target->transform();
    // Behind the car along its heading kept level, so a pitching car does not swing the view.
    glm::vec3 back = car.forward();
    back.y = 0.0f;
    // Holds the forward heading, subtracted below. A car pointing straight up or down has no level
    // heading, so world +Z stands in.
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
    glm::vec3 wanted = car.position() - back * distance + glm::vec3(0, height, 0);
    // Exponential easing keeps the pace independent of frame rate: at rate 6 and a 1/60 s step, t
    // is about 0.095.
    float t = 1.0f - std::exp(-followRate * dt);
    glm::vec3 pos = glm::mix(transform().position(), wanted, t);
    transform().setPosition(pos);
    // Aims from the eased position, not the wanted one, so the view stays on the car while the
    // camera lags.
    glm::vec3 look = car.position() + glm::vec3(0, lookHeight, 0) - pos;
    if (glm::length(look) > 1e-4f) transform().setRotation(engine::math::lookRotation(look));
}

} // namespace platform
