/*
 * Ties a grab point to its body through a weak reference. GrabOffset is worked out afresh on each
 * call, so it follows a handle that moves relative to the body.
 */
#include "game/handling/DraggableRigidbodyHandle.h"

#include "engine/core/GameObject.h"
#include "game/handling/DraggableRigidbody.h"

namespace Grabbex {

DraggableRigidbody* DraggableRigidbodyHandle::RigidbodyDrag() const { return _rigidbodyDrag.get(); }

glm::vec3 DraggableRigidbodyHandle::GrabOffset() const {
    DraggableRigidbody* body = _rigidbodyDrag.get();
    return body ? body->transform().inverseTransformPoint(Position()) : glm::vec3(0.0f);
}

glm::vec3 DraggableRigidbodyHandle::Position() const { return transform().position(); }

void DraggableRigidbodyHandle::SetRigidbodyDrag(DraggableRigidbody* body) { _rigidbodyDrag = body; }

} // namespace Grabbex
