#pragma once
// The touch-grab controller. Grabbing arrives with the object-handling code; the game-mode
// manager already hands it the camera to aim with.
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace Grabbex {

class DraggableRigidbodyController : public engine::Component {
public:
    engine::Camera* m_camera = nullptr;
};

} // namespace Grabbex
