#pragma once
// What the physics world asks of its components beyond their public API. Each component
// inherits its hooks privately and hands them to the world when it joins, as it does with
// ObjectWatcher; the world keeps them in the component's record. worldGone: the world is being
// destroyed and has let go of the component, which forgets it.
#include <glm/vec3.hpp>
#include <memory>
#include <optional>

class btCollisionShape;

namespace engine {

class Rigidbody;

class BodyHooks {
public:
    // The last mass set was refused: the body stays static.
    virtual bool massRejected() const = 0;
    // The centre of mass set by code, in the object's local space; none: computed.
    virtual std::optional<glm::vec3> chosenCenterOfMass() const = 0;
    virtual void worldGone() = 0;

protected:
    ~BodyHooks() = default;
};

class ColliderHooks {
public:
    // The Bullet shape with the object's scale applied, centred on the collider's own centre;
    // null, after one error line, when the settings are degenerate.
    virtual std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale, bool forDynamicBody) const = 0;
    // The shape's centre in the object's local (unscaled) space.
    virtual glm::vec3 shapeCenter() const = 0;
    virtual void worldGone() = 0;

protected:
    ~ColliderHooks() = default;
};

class JointHooks {
public:
    // Before each Bullet step while the joint is in a world.
    virtual void prepareStep(float dt) = 0;
    // Removes any Bullet constraint: a body it uses was rebuilt or left the world, or the
    // joint itself did.
    virtual void dropConstraint() = 0;
    // The joint ties b (to the world or another body).
    virtual bool uses(const Rigidbody* b) const = 0;
    virtual void worldGone() = 0;

protected:
    ~JointHooks() = default;
};

} // namespace engine
