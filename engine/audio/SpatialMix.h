#pragma once
// How loud a source is and where it sits for the listener. Computed by the engine, not by the
// device, so that every backend (and the null one tests read) hears the same numbers.
#include <glm/vec3.hpp>

namespace engine {

// 1 up to minDistance, 0 from maxDistance on, a straight line between.
float linearRolloff(float distance, float minDistance, float maxDistance);

struct SpatialMix {
    float gain = 1.0f;
    // Unit direction of the sound in listener space (x right, y up, z forward).
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// offset: the source's position in listener space. spatialBlend 0 is flat (full gain, straight
// ahead), 1 fully 3D (rolled off, from its direction); values between blend the two.
SpatialMix spatialMix(glm::vec3 offset, float spatialBlend, float minDistance, float maxDistance);

} // namespace engine
