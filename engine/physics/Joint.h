#pragma once
// Base of the joints: ties the body on this object to a connected body or, without one, to the
// world. Joints can be added and removed at any time; settings take effect at the next step.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
public:
    ~Joint() override;

    // Null ties the joint to the world.
    Rigidbody* connectedBody() const { return connected_.get(); }
    void setConnectedBody(Rigidbody* body);
    // In the local space of this object.
    glm::vec3 anchor() const { return anchor_; }
    void setAnchor(glm::vec3 local);
    // In the connected body's local space, or world space without one.
    glm::vec3 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(glm::vec3 p);
    // When on (the default) the connected anchor is taken, at the first step, as the point
    // where the anchor is then, so the joint starts at rest.
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool on);

    // The body on this object, or null.
    Rigidbody* body() const;

protected:
    void onEnable() override;
    void onDisable() override;

    // Called before each Bullet step while the joint is enabled.
    virtual void prepareStep(float dt) = 0;
    // Removes any Bullet constraint; called when a body it uses is rebuilt or leaves the world.
    virtual void dropConstraint() {}
    virtual void settingsChanged() {}
    // Fills the connected anchor when auto-configured and not done yet.
    void resolveAutoAnchor();

    // World positions of the two anchors, from the simulated poses.
    glm::vec3 anchorWorld() const;
    glm::vec3 connectedAnchorWorld() const;
    bool uses(const Rigidbody* b) const;

    PhysicsWorld* world_ = nullptr;

private:
    friend class BodySync;     // adds and drops it with its bodies
    friend class PhysicsWorld; // prepares it before each step

    Weak<Rigidbody> connected_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 connectedAnchor_{0.0f};
    bool autoConfigure_ = true;
    bool autoDone_ = false;
};

} // namespace engine
