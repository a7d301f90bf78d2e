#pragma once
// A line of text in the world, centred on its object and turned to face the camera.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class TextLabel3D : public Component {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float characterSize = 0.25f;   // world height of the line, before the object's scale

    static const std::vector<TextLabel3D*>& all();

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
