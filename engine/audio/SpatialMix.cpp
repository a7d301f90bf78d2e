/*
 * Works out the loudness and direction of a sound by fading both from a flat mix to a fully placed
 * one.
 */
#include "engine/audio/SpatialMix.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

float linearRolloff(float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    // With minDistance 2, maxDistance 10 and distance 4 this gives 6 / 8 = 0.75. Equal limits
    // never divide by zero, as one of the returns above applies.
    return (maxDistance - distance) / (maxDistance - minDistance);
}

SpatialMix spatialMix(glm::vec3 offset, float spatialBlend, float minDistance, float maxDistance) {
    const glm::vec3 ahead(0.0f, 0.0f, 1.0f);
    float b = std::clamp(spatialBlend, 0.0f, 1.0f);
    float distance = glm::length(offset);
    glm::vec3 toSource = distance > 1e-6f ? offset / distance : ahead;
    SpatialMix m;
    // A rolloff of 0.2 at half blend gives 0.6.
    m.gain = 1.0f + (linearRolloff(distance, minDistance, maxDistance) - 1.0f) * b;
    glm::vec3 d = ahead + (toSource - ahead) * b;
    float len = glm::length(d);
    // Half blended and straight behind: the two cancel; overhead pans to the centre as well.
    m.direction = len > 1e-4f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
    return m;
}

} // namespace engine
