#pragma once
// Base of the joints: ties the body on this object to a connected body or, without one, to the
// world. Joints can be added and removed at any time; settings take effect at the next step.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsHooks.h"

#include <glm/vec3.hpp>

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component, private JointHooks {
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

    // Joins the current physics world if enabled: the world calls it, when it is made, for the
    // joints enabled before it.
    void joinWorld();

protected:
    void onEnable() override;
    void onDisable() override;

    // Called before each Bullet step while the joint is enabled.
    void prepareStep(float dt) override = 0;
    // Removes any Bullet constraint; called when a body it uses is rebuilt or leaves the world.
    void dropConstraint() override {}
    virtual void settingsChanged() {}
    // Fills the connected anchor when auto-configured and not done yet.
    void resolveAutoAnchor();

    // World positions of the two anchors, from the simulated poses.
    glm::vec3 anchorWorld() const;
    glm::vec3 connectedAnchorWorld() const;
    bool uses(const Rigidbody* b) const override;

    PhysicsWorld* world_ = nullptr; // set while the joint is in a world

private:
    void worldGone() override { world_ = nullptr; }

    Weak<Rigidbody> connected_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 connectedAnchor_{0.0f};
    bool autoConfigure_ = true;
    bool autoDone_ = false;
};

} // namespace engine
