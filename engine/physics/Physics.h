#pragma once
// Scene queries against the current physics world. Results come in a stable order (colliders by
// creation). The default ray mask is every layer but "Ignore Raycast"; queries hit triggers
// unless told to ignore them. A ray that starts inside a character controller does not hit it.
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

class Physics {
public:
    static constexpr LayerMask kDefaultRaycastLayers = ~(1u << Layers::kIgnoreRaycast);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Nearest hit along the ray within maxDistance. ignore: colliders of that body are skipped.
    static bool raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide,
                        const Rigidbody* ignore = nullptr);
    static bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Every collider that overlaps the sphere, in the order they were made.
    static std::vector<Collider*> overlapSphere(glm::vec3 centre, float radius, LayerMask mask = Layers::kAll,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The same into out (emptied first), so a caller that keeps it allocates nothing once it has grown.
    static void overlapSphere(glm::vec3 centre, float radius, std::vector<Collider*>& out, LayerMask mask = Layers::kAll,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
};

} // namespace engine
