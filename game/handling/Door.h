#pragma once
// The older door form: a draggable body that locks itself (kinematic) when it starts closed.
// Doors that open and shut use DraggableDoor.
#include "game/handling/DraggableRigidbody.h"

namespace Grabbex {

class Door : public DraggableRigidbody {
public:
    void OnStart() override;
};

} // namespace Grabbex
