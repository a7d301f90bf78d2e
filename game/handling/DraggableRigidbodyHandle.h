#pragma once
// A grab point of a draggable body, on the body's object or one of its descendants (usually a
// child placed at the grip). The body claims its handles when it starts.
#include "engine/core/Component.h"
#include "game/handling/IDraggableRigidbodyHandle.h"

namespace Grabbex {

class DraggableRigidbodyHandle : public engine::Component, public IDraggableRigidbodyHandle {
public:
    DraggableRigidbody* RigidbodyDrag() const override;
    // This object's position in the owning body's local space (zero without a body).
    glm::vec3 GrabOffset() const override;
    glm::vec3 Position() const override;

    void SetRigidbodyDrag(DraggableRigidbody* body);

private:
    engine::Weak<DraggableRigidbody> _rigidbodyDrag;
};

} // namespace Grabbex
