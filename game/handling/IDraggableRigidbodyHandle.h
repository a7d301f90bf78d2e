#pragma once
// Anything the drag controller can take hold of: a grab point of a draggable body.
#include <glm/vec3.hpp>

namespace Grabbex {

class DraggableRigidbody;

class IDraggableRigidbodyHandle {
public:
    virtual ~IDraggableRigidbodyHandle() = default;
    // The body that moves when this is grabbed; null when it has none (yet).
    virtual DraggableRigidbody* RigidbodyDrag() const = 0;
    // The grab point in that body's local space.
    virtual glm::vec3 GrabOffset() const = 0;
    // The grab point in world space.
    virtual glm::vec3 Position() const = 0;
};

} // namespace Grabbex
