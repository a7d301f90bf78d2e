#pragma once
// Enumerations shared by bodies, queries and joints.

namespace engine {

enum class ForceMode {
    Force,          // continuous: F dt / m at the next step
    Acceleration,   // continuous, mass ignored
    Impulse,        // instant: F / m
    VelocityChange, // instant, mass ignored
};

enum class RigidbodyInterpolation { None, Interpolate };

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

} // namespace engine
