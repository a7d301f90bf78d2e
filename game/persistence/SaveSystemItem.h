#pragma once
// A marker under a car slot: with demontage set, the slot's part comes off when the scene
// starts (and the marker is lifted 5 units out of the way), so a scene can show a car with a
// part already taken off.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

class SaveSystemItem : public engine::Component {
public:
    bool demontage = false;
    glm::vec3 lastPos{0.0f};

protected:
    void start() override;
};
