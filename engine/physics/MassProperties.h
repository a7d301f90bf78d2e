#pragma once
// A body's mass properties from its solid colliders, as plain numbers: each part is weighted by
// the volume of its box in the body's frame (no side under 1 mm), the centre of mass is the
// weighted centre of the boxes unless code chose one, and the inertia (diagonal, for a unit mass)
// adds each part's own about its centre to the parallel-axis term, no axis under 1e-4.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

namespace engine {

struct MassPart {
    glm::vec3 boxMin, boxMax;  // the part's box in the body's frame
    glm::quat rotation;        // the part's rotation in the body's frame
    glm::vec3 unitInertia;     // the shape's own diagonal inertia for a unit mass
};

struct MassProperties {
    glm::vec3 centre{0.0f};
    glm::vec3 inertia{1.0f};
};

// Without parts (a body with no solid collider) the body keeps what it had.
MassProperties compoundMass(const std::vector<MassPart>& parts, std::optional<glm::vec3> chosenCentre,
                            const MassProperties& current);

} // namespace engine
