#pragma once
// The ears of the scene, on the camera object. The most recently enabled listener that is still
// active and enabled is the one heard through; with none, the world origin facing +z is.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    static AudioListener* current();

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
