/*
 * Makes the body kinematic at start when its local rotation is within one degree of zero.
 */
#include "game/handling/Door.h"

#include "engine/core/GameObject.h"
#include "game/handling/DraggableDoor.h"

namespace Grabbex {

void Door::OnStart() {
    engine::Rigidbody* rb = GetRigidbody();
    if (rb && DraggableDoor::AngleMagnitude(transform().localEulerAngles()) < 1.0f) rb->setKinematic(true);
}

} // namespace Grabbex
