#pragma once
// A directional light: it shines along its object's forward axis. The scene's main light is the
// enabled one with the highest intensity; game code changes its colour every frame.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    glm::vec4 color{1.0f, 0.95f, 0.84f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;

    // The direction the light travels, in world space.
    glm::vec3 direction() const;

    static Light* main();
    static const std::vector<Light*>& all();

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
