/*
 * Keeps an enabled joint registered with the current physics world and converts its anchors to
 * world points. world_ doubles as the registered flag, so enabling or disabling twice does nothing
 * more. Setters store a value and call settingsChanged; the automatic connected anchor is worked
 * out later, once, by resolveAutoAnchor.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
// A zero scale leaves its component undivided: (2, 3, 4) by (2, 0, 1) gives (1, 3, 4).
glm::vec3 safeDivide(glm::vec3 v, glm::vec3 s) {
    for (int i = 0; i < 3; ++i)
        if (s[i] != 0.0f) v[i] /= s[i];
    return v;
}
} // namespace

// Unregisters the joint so that the world keeps no pointer to it; does nothing if it has already
// left.
Joint::~Joint() { onDisable(); }

void Joint::onEnable() {
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w || world_) return;
    world_ = w;
    w->sync().addJoint(*this);
}

void Joint::joinWorld() {
    if (isActiveAndEnabled()) onEnable();
}

void Joint::onDisable() {
    if (!world_) return;
    world_->sync().removeJoint(*this);
    world_ = nullptr;
}

void Joint::setConnectedBody(Rigidbody* b) {
    connected_ = b;
    autoDone_ = false;
    settingsChanged();
}

void Joint::setAnchor(glm::vec3 local) {
    anchor_ = local;
    autoDone_ = false;
    settingsChanged();
}

// autoDone_ stays as it is: with auto-configuration still pending, the next resolveAutoAnchor
// overwrites this point.
void Joint::setConnectedAnchor(glm::vec3 p) {
    connectedAnchor_ = p;
    settingsChanged();
}

void Joint::setAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    autoDone_ = false;
    settingsChanged();
}

Rigidbody* Joint::body() const { return gameObject().getComponent<Rigidbody>(); }

bool Joint::uses(const Rigidbody* b) const { return b && (body() == b || connected_.get() == b); }

void Joint::resolveAutoAnchor() {
    if (!autoConfigure_ || autoDone_) return;
    autoDone_ = true;
    glm::vec3 a = anchorWorld();
    if (Rigidbody* c = connected_.get()) {
        auto p = c->objectPose();
        // Inverse of connectedAnchorWorld: for an unrotated body at x = 10 with scale 2, an anchor
        // at x = 14 is stored as 2.
        connectedAnchor_ = safeDivide(glm::inverse(p.rotation) * (a - p.position), c->transform().lossyScale());
    } else {
        connectedAnchor_ = a;
    }
}

glm::vec3 Joint::anchorWorld() const {
    Rigidbody* b = body();
    if (!b) return transform().transformPoint(anchor_);
    auto p = b->objectPose();
    return p.position + p.rotation * (anchor_ * transform().lossyScale());
}

glm::vec3 Joint::connectedAnchorWorld() const {
    Rigidbody* c = connected_.get();
    if (!c) return connectedAnchor_;
    auto p = c->objectPose();
    return p.position + p.rotation * (connectedAnchor_ * c->transform().lossyScale());
}

} // namespace engine
