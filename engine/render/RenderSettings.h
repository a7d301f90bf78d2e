#pragma once
// Scene-wide lighting, fog and sky, set by the scene being played.
#include <glm/glm.hpp>

namespace engine {

struct RenderSettings {
    glm::vec3 ambientLight{0.42f, 0.40f, 0.38f};
    bool fog = true;
    glm::vec3 fogColor{0.86f, 0.78f, 0.66f};
    float fogStartDistance = 60.0f;
    float fogEndDistance = 320.0f;
    // Sky gradient: straight up, at the horizon, and below it.
    glm::vec3 skyTopColor{0.36f, 0.56f, 0.80f};
    glm::vec3 skyHorizonColor{0.86f, 0.78f, 0.66f};
    glm::vec3 skyGroundColor{0.55f, 0.47f, 0.38f};

    // The settings every renderer reads. Tests reset it with `RenderSettings::current() = {}`.
    static RenderSettings& current();
};

} // namespace engine
