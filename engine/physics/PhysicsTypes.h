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

// Both continuous modes sweep the body's own motion against everything (Bullet's swept sphere).
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

} // namespace engine
