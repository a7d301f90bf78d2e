#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

PhysicsWorld* g_world = nullptr;

// The kinds of a collider's own Bullet object.
enum OwnKind { kStatic = 0, kStaticTrigger = 1, kAttachedTrigger = 2, kController = 3 };

// A kinematic body that jumps further than this in one step was placed, not moved: it gets no
// velocity from the jump (a road relocation shifts the hand with the player by hundreds of metres).
constexpr float kTeleportDistance = 5.0f;

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

Pose transformPose(const Transform& t) { return {t.position(), t.rotation()}; }

bool finitePose(const Pose& p) { return bt::finite(p.position) && bt::finite(p.rotation); }

} // namespace

// Pairs are only created for objects that can touch in a way anyone cares about.
class PhysicsFilter : public btOverlapFilterCallback {
public:
    explicit PhysicsFilter(const PhysicsWorld& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world_.pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    layerMatrix_.fill(0xffffffffu);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    filter_ = std::make_unique<PhysicsFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(bt::vec(gravity_));
    // Sleeping and static objects keep their boxes; we refresh the ones we move.
    world_->setForceUpdateAllAabbs(false);

    if (g_world) Log::error("A second physics world was created; the newest one is current");
    g_world = this;
    engine_.addSubsystem(this);
    // Components that were enabled before the world existed join it now.
    for (Collider* c : engine_.findObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) addCollider(c);
    for (Rigidbody* b : engine_.findObjectsOfType<Rigidbody>())
        if (b->isActiveAndEnabled()) addBody(b);
    for (Joint* j : engine_.findObjectsOfType<Joint>())
        if (j->isActiveAndEnabled()) addJoint(j);
}

PhysicsWorld::~PhysicsWorld() {
    for (Joint* j : joints_) {
        j->dropConstraint();
        j->world_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        removeBodyFromWorld(b);
        b->solids_.clear();
        b->triggers_.clear();
        b->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        removeOwnObject(c);
        c->owner_ = nullptr;
        c->world_ = nullptr;
    }
    engine_.removeSubsystem(this);
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::current() { return g_world; }

void PhysicsWorld::setGravity(glm::vec3 g) {
    gravity_ = g;
    world_->setGravity(bt::vec(g));
    for (Rigidbody* b : bodies_) b->flagsDirty_ = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMatrix_[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::error("Layer collision between " + std::to_string(a) + " and " + std::to_string(b) +
                   " is out of range 0 to 31");
        return;
    }
    auto set = [collide](std::uint32_t& row, int bit) {
        row = collide ? (row | (1u << bit)) : (row & ~(1u << bit));
    };
    set(layerMatrix_[static_cast<std::size_t>(a)], b);
    set(layerMatrix_[static_cast<std::size_t>(b)], a);
    filterDirty_ = true;
}

// --- registration

void PhysicsWorld::addCollider(Collider* c) {
    if (c->world_) return;
    c->world_ = this;
    c->ownerDirty_ = true;
    c->shapeDirty_ = true;
    c->lastChange_ = ~0u;
    colliders_.push_back(c);
    dirty_ = true;
}

void PhysicsWorld::removeCollider(Collider* c) {
    if (c->world_ != this) return;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    removeOwnObject(c);
    if (Rigidbody* b = c->owner_) {
        // Until the body is rebuilt its lists keep a hole where the collider was.
        b->compoundDirty_ = true;
        std::replace(b->solids_.begin(), b->solids_.end(), c, static_cast<Collider*>(nullptr));
        std::replace(b->triggers_.begin(), b->triggers_.end(), c, static_cast<Collider*>(nullptr));
        if (b->selfOnly_) b->selfOnly_ = false;
    }
    // A compound may still point at the shape until it is rebuilt at the next sync.
    retire(std::move(c->shape_));
    c->owner_ = nullptr;
    c->world_ = nullptr;
    dirty_ = true;
}

void PhysicsWorld::addBody(Rigidbody* b) {
    if (b->world_) return;
    b->world_ = this;
    b->compoundDirty_ = true;
    b->flagsDirty_ = true;
    b->lastChange_ = ~0u;
    b->hasHistory_ = false;
    bodies_.push_back(b);
    ownersChangedUnder(b);
}

void PhysicsWorld::removeBody(Rigidbody* b) {
    if (b->world_ != this) return;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
    removeBodyFromWorld(b);
    for (Collider* c : colliders_)
        if (c->owner_ == b) {
            removeOwnObject(c);
            c->owner_ = nullptr;
                }
    b->solids_.clear();
    b->triggers_.clear();
    // A body that comes back starts at rest.
    b->body_->setLinearVelocity(btVector3(0, 0, 0));
    b->body_->setAngularVelocity(btVector3(0, 0, 0));
    b->world_ = nullptr;
    ownersChangedUnder(b);
}

void PhysicsWorld::ownersChangedUnder(Rigidbody*) {
    // Any collider may now have a different nearest body; resolving is cheap and rare.
    for (Collider* c : colliders_) c->ownerDirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::addJoint(Joint* j) {
    if (j->world_) return;
    j->world_ = this;
    joints_.push_back(j);
}

void PhysicsWorld::removeJoint(Joint* j) {
    if (j->world_ != this) return;
    j->dropConstraint();
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
    j->world_ = nullptr;
}

void PhysicsWorld::retire(std::unique_ptr<btCollisionShape> shape) {
    if (shape) retired_.push_back(std::move(shape));
}

// --- sync

void PhysicsWorld::syncTransforms() {
    if (batchDepth_ == 0) sync();
}

PhysicsWorld::QueryBatch::QueryBatch() : world_(PhysicsWorld::current()) {
    if (!world_) return;
    world_->syncTransforms();
    ++world_->batchDepth_;
}

PhysicsWorld::QueryBatch::~QueryBatch() {
    if (world_ && g_world == world_) --world_->batchDepth_;
}

void PhysicsWorld::sync() {
    if (filterDirty_) {
        // The layer matrix changed: every pair is judged afresh.
        filterDirty_ = false;
        for (Rigidbody* b : bodies_) b->flagsDirty_ = true;
        for (Collider* c : colliders_) c->builtKind_ = -1;
        dirty_ = true;
    }
    if (dirty_) {
        dirty_ = false;
        for (Collider* c : colliders_) syncCollider(c);
        rebuildBodies();
        for (Collider* c : colliders_) refreshOwnObject(c);
    }
    for (Rigidbody* b : bodies_) syncBody(b);
    for (Collider* c : colliders_) {
        if (!c->owner_ && c->object_) placeOwnObject(c);
        if (c->object_ && c->builtLayer_ != c->gameObject().layer()) dirty_ = true;
    }
    retired_.clear();
}

void PhysicsWorld::syncCollider(Collider* c) {
    if (c->ownerDirty_) {
        Rigidbody* owner = nullptr;
        if (!c->isController())
            for (const Transform* t = &c->transform(); t && !owner; t = t->parent())
                for (Rigidbody* rb : t->gameObject().getComponents<Rigidbody>())
                    if (rb->world_ == this) {
                        owner = rb;
                        break;
                    }
        if (c->owner_) c->owner_->compoundDirty_ = true;
        if (owner) owner->compoundDirty_ = true;
        if (owner != c->owner_) {
            c->owner_ = owner;
                    c->lastChange_ = ~0u;
        }
        c->ownerDirty_ = false;
    }
    bool dynamic = c->owner_ != nullptr;
    if (c->shapeDirty_ || (c->shape_ && c->builtForDynamic_ != dynamic)) {
        retire(std::move(c->shape_));
        glm::vec3 scale = c->isController() ? glm::vec3(1.0f) : c->transform().lossyScale();
        c->shape_ = c->buildShape(scale, dynamic);
        c->shapeBad_ = !c->shape_;
        c->builtScale_ = scale;
        c->builtForDynamic_ = dynamic;
        c->shapeDirty_ = false;
        c->builtKind_ = -1;
        c->lastChange_ = ~0u;
        if (c->owner_) c->owner_->compoundDirty_ = true;
    }
}

void PhysicsWorld::removeOwnObject(Collider* c) {
    if (!c->object_) return;
    if (c->objectInWorld_) world_->removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->objectInWorld_ = false;
    c->builtKind_ = -1;
}

void PhysicsWorld::refreshOwnObject(Collider* c) {
    bool need = c->shape_ && (!c->owner_ || c->trigger_);
    if (!need) {
        removeOwnObject(c);
        return;
    }
    int kind = c->isController() ? kController : c->owner_ ? kAttachedTrigger : c->trigger_ ? kStaticTrigger : kStatic;
    int layer = c->gameObject().layer();
    if (c->object_ && c->builtKind_ == kind && c->builtLayer_ == layer) return;
    removeOwnObject(c);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c->shape_.get());
    obj->setUserIndex(kColliderObject);
    obj->setUserPointer(c);
    obj->setFriction(0.6f);
    int flags = 0;
    switch (kind) {
    case kStatic: flags = btCollisionObject::CF_STATIC_OBJECT; break;
    case kStaticTrigger: flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE; break;
    case kAttachedTrigger: flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE; break;
    default: flags = btCollisionObject::CF_KINEMATIC_OBJECT; break;
    }
    obj->setCollisionFlags(flags);
    obj->forceActivationState(kind == kController ? DISABLE_DEACTIVATION : kind == kAttachedTrigger ? ACTIVE_TAG : ISLAND_SLEEPING);
    c->object_ = std::move(obj);
    c->builtKind_ = kind;
    c->builtLayer_ = layer;
    c->lastChange_ = ~0u;
    if (kind != kAttachedTrigger) placeOwnObject(c);
    world_->addCollisionObject(c->object_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c->objectInWorld_ = true;
}

void PhysicsWorld::placeOwnObject(Collider* c) {
    const Transform& t = c->transform();
    unsigned cc = t.changeCount();
    if (cc == c->lastChange_) return;
    c->lastChange_ = cc;
    Pose p = transformPose(t);
    if (!finitePose(p)) {
        Log::error("Collider on '" + c->gameObject().name() + "' has a position that is not a number; it stays where it was");
        return;
    }
    if (!c->isController() && t.lossyScale() != c->builtScale_) {
        c->shapeDirty_ = true;
        dirty_ = true;
    }
    btTransform pose;
    if (c->isController()) pose = bt::pose(p.position + c->shapeCenter(), glm::quat(1, 0, 0, 0));
    else pose = bt::pose(p.position + p.rotation * (c->shapeCenter() * t.lossyScale()), p.rotation);
    c->object_->setWorldTransform(pose);
    if (c->objectInWorld_) world_->updateSingleAabb(c->object_.get());
}

void PhysicsWorld::rebuildBodies() {
    bool any = false;
    for (Rigidbody* b : bodies_)
        if (b->compoundDirty_) {
            any = true;
            b->solids_.clear();
            b->triggers_.clear();
            b->shapeBad_ = false;
        }
    if (!any) return;
    for (Collider* c : colliders_) {
        Rigidbody* b = c->owner_;
        if (!b || !b->compoundDirty_) continue;
        if (c->shapeBad_) b->shapeBad_ = true;
        if (!c->shape_) continue;
        (c->trigger_ ? b->triggers_ : b->solids_).push_back(c);
    }
    for (Rigidbody* b : bodies_)
        if (b->compoundDirty_) rebuildBody(b);
}

void PhysicsWorld::rebuildBody(Rigidbody* b) {
    removeBodyFromWorld(b);
    btRigidBody& r = *b->body_;
    Rigidbody::Pose pose = b->lastChange_ == ~0u ? Rigidbody::Pose{b->transform().position(), b->transform().rotation()}
                                                 : b->objectPose();
    const Transform& bt0 = b->transform();
    glm::vec3 bp = bt0.position();
    glm::quat bqInv = glm::inverse(bt0.rotation());
    auto local = [&](Collider* c) {
        const Transform& ct = c->transform();
        glm::vec3 centre = ct.position() + ct.rotation() * (c->shapeCenter() * ct.lossyScale());
        c->localPos_ = bqInv * (centre - bp);
        c->localRot_ = glm::normalize(bqInv * ct.rotation());
        c->lastChange_ = ct.changeCount() - bt0.changeCount();
    };
    for (Collider* c : b->solids_) local(c);
    for (Collider* c : b->triggers_) local(c);

    // Mass properties from the solid shapes, each weighted by the volume of its box.
    if (!b->solids_.empty()) {
        struct Part {
            glm::vec3 centre;
            float volume;
            glm::vec3 inertia; // per unit mass, in the body's frame, about the part's centre
        };
        std::vector<Part> parts;
        float total = 0.0f;
        glm::vec3 weighted(0.0f);
        for (Collider* c : b->solids_) {
            btTransform lt(bt::quat(c->localRot_), bt::vec(c->localPos_));
            btVector3 lo, hi;
            c->shape_->getAabb(lt, lo, hi);
            glm::vec3 ext = glm::max(bt::vec(hi - lo), glm::vec3(1e-3f));
            float vol = ext.x * ext.y * ext.z;
            btVector3 li;
            c->shape_->calculateLocalInertia(1.0f, li);
            glm::mat3 rot = glm::mat3_cast(c->localRot_);
            glm::mat3 tensor = rot * glm::mat3(glm::vec3(li.x(), 0, 0), glm::vec3(0, li.y(), 0), glm::vec3(0, 0, li.z())) *
                               glm::transpose(rot);
            parts.push_back({bt::vec((lo + hi) * 0.5f), vol, {tensor[0][0], tensor[1][1], tensor[2][2]}});
            total += vol;
            weighted += vol * bt::vec((lo + hi) * 0.5f);
        }
        if (!b->comSet_) b->com_ = weighted / total;
        glm::vec3 inertia(0.0f);
        for (const Part& p : parts) {
            glm::vec3 d = p.centre - b->com_;
            float f = p.volume / total;
            inertia += f * (p.inertia + glm::vec3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y));
        }
        b->inertia_ = glm::max(inertia, glm::vec3(1e-4f));
    }

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->solids_.size()));
    for (std::size_t i = 0; i < b->solids_.size(); ++i) {
        Collider* c = b->solids_[i];
        compound->addChildShape(btTransform(bt::quat(c->localRot_), bt::vec(c->localPos_ - b->com_)), c->shape_.get());
    }
    // One convex collider centred on the centre of mass is used as it is: cheaper, and Bullet's
    // continuous detection only sweeps convex bodies.
    b->direct_ = false;
    if (b->solids_.size() == 1) {
        Collider* c = b->solids_[0];
        b->direct_ = c->shape_->isConvex() && glm::length(c->localPos_ - b->com_) < 1e-5f &&
                     std::abs(std::abs(c->localRot_.w) - 1.0f) < 1e-6f;
    }
    btCollisionShape* shape = b->solids_.empty() ? static_cast<btCollisionShape*>(b->empty_.get())
                              : b->direct_        ? b->solids_[0]->shape_.get()
                                                  : compound.get();
    r.setCollisionShape(shape);
    b->compound_ = std::move(compound);
    b->builtCom_ = b->com_;
    btTransform world = bt::pose(pose.position + pose.rotation * b->com_, pose.rotation);
    r.setWorldTransform(world);
    r.setInterpolationWorldTransform(world);
    // A body whose one collider sits on its own object, centred, has nothing to follow.
    b->selfOnly_ = b->direct_ && b->triggers_.empty() && &b->solids_[0]->gameObject() == &b->gameObject();
    b->compoundDirty_ = false;
    b->flagsDirty_ = true;
}

void PhysicsWorld::applyBodyFlags(Rigidbody* b) {
    removeBodyFromWorld(b);
    btRigidBody& r = *b->body_;
    bool fault = b->isFaulted();
    bool dynamic = !fault && !b->kinematic_;
    int cf = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (dynamic) {
        r.setMassProps(b->mass_, bt::vec(b->inertia_ * b->mass_));
    } else {
        r.setMassProps(0.0f, btVector3(0, 0, 0));
        cf |= fault ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    }
    r.setCollisionFlags(cf);
    r.updateInertiaTensor();
    int f = r.getFlags();
    r.setFlags(b->useGravity_ ? (f & ~BT_DISABLE_WORLD_GRAVITY) : (f | BT_DISABLE_WORLD_GRAVITY));
    r.setGravity(dynamic && b->useGravity_ ? bt::vec(gravity_) : btVector3(0, 0, 0));
    r.setDamping(0.0f, 0.05f);
    r.setSleepingThresholds(0.2f, 0.25f);
    r.setFriction(0.6f);
    if (b->ccdMode_ != CollisionDetectionMode::Discrete && !b->solids_.empty()) {
        btVector3 lo, hi;
        r.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = (hi - lo) * 0.5f;
        float smallest = std::min(ext.x(), std::min(ext.y(), ext.z()));
        r.setCcdMotionThreshold(smallest * 0.5f);
        r.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        r.setCcdMotionThreshold(0.0f);
        r.setCcdSweptSphereRadius(0.0f);
    }
    if (b->kinematic_ && !fault) r.forceActivationState(DISABLE_DEACTIVATION);
    else if (dynamic) {
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0.0f);
    }
    b->flagsDirty_ = false;
    addBodyToWorld(b);
}

void PhysicsWorld::addBodyToWorld(Rigidbody* b) {
    if (b->inWorld_) return;
    world_->addRigidBody(b->body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->inWorld_ = true;
    b->builtLayer_ = b->gameObject().layer();
    ++b->generation_;
}

void PhysicsWorld::removeBodyFromWorld(Rigidbody* b) {
    if (!b->inWorld_) return;
    dropConstraintsOf(b);
    world_->removeRigidBody(b->body_.get());
    b->inWorld_ = false;
}

void PhysicsWorld::dropConstraintsOf(Rigidbody* b) {
    for (Joint* j : joints_)
        if (j->uses(b)) j->dropConstraint();
}

void PhysicsWorld::syncBody(Rigidbody* b) {
    if (b->flagsDirty_ || b->builtLayer_ != b->gameObject().layer()) applyBodyFlags(b);
    btRigidBody& r = *b->body_;
    Transform& t = b->transform();
    unsigned cc = t.changeCount();
    bool moved = cc != b->lastChange_;
    if (moved) {
        Pose p = transformPose(t);
        if (!finitePose(p)) {
            if (!b->poseBad_)
                Log::error("Rigidbody on '" + b->gameObject().name() +
                           "' was given a position that is not a number; it stays static at its last good pose");
            b->poseBad_ = true;
            t.setPosition(b->lastGood_.position);
            t.setRotation(b->lastGood_.rotation);
            b->lastChange_ = t.changeCount();
            applyBodyFlags(b);
            return;
        }
        if (b->poseBad_) {
            b->poseBad_ = false;
            applyBodyFlags(b);
        }
        btTransform world = bt::pose(p.position + p.rotation * b->builtCom_, p.rotation);
        // Bullet gives a kinematic body the speed from its pose at the last step to this one; a
        // jump (a road relocation moving the hand with the player) is a placement with no speed.
        bool jumped = glm::length(p.position - b->lastGood_.position) > kTeleportDistance || b->lastChange_ == ~0u;
        r.setWorldTransform(world);
        if (!b->kinematic_ || jumped) r.setInterpolationWorldTransform(world);
        if (!b->kinematic_) {
            r.activate(true);
            b->hasHistory_ = false;
        }
        if (b->inWorld_) world_->updateSingleAabb(&r);
        b->lastGood_ = {p.position, p.rotation};
        b->lastChange_ = cc;
        if (b->selfOnly_ && t.lossyScale() != b->solids_[0]->builtScale_) {
            b->solids_[0]->shapeDirty_ = true; // rescaled: its shape is rebuilt at the next sync
            dirty_ = true;
        }
    }
    updateChildren(b, moved);
}

void PhysicsWorld::updateChildren(Rigidbody* b, bool bodyMoved) {
    if (b->selfOnly_) return;
    const Transform& bt0 = b->transform();
    unsigned bc = bt0.changeCount();
    bool childMoved = false;
    auto relocal = [&](Collider* c) {
        const Transform& ct = c->transform();
        unsigned rel = ct.changeCount() - bc;
        if (rel == c->lastChange_) return false;
        glm::vec3 centre = ct.position() + ct.rotation() * (c->shapeCenter() * ct.lossyScale());
        glm::quat bqInv = glm::inverse(bt0.rotation());
        c->localPos_ = bqInv * (centre - bt0.position());
        c->localRot_ = glm::normalize(bqInv * ct.rotation());
        c->lastChange_ = rel;
        if (ct.lossyScale() != c->builtScale_) {
            c->shapeDirty_ = true;
            dirty_ = true;
        }
        return true;
    };
    for (std::size_t i = 0; i < b->solids_.size(); ++i) {
        Collider* c = b->solids_[i];
        if (!c || !relocal(c)) continue;
        if (b->direct_) {
            // The collider moved off the centre: it needs the compound now.
            b->compoundDirty_ = true;
            dirty_ = true;
            continue;
        }
        b->compound_->updateChildTransform(static_cast<int>(i),
                                           btTransform(bt::quat(c->localRot_), bt::vec(c->localPos_ - b->builtCom_)), false);
        childMoved = true;
    }
    btRigidBody& r = *b->body_;
    if (childMoved && !b->direct_) {
        b->compound_->recalculateLocalAabb();
        if (!b->kinematic_) r.activate(true);
        if (b->inWorld_) world_->updateSingleAabb(&r);
    }
    if (b->triggers_.empty()) return;
    Rigidbody::Pose bp = b->objectPose();
    bool active = r.isActive() || bodyMoved || childMoved;
    for (Collider* c : b->triggers_) {
        if (!c) continue;
        relocal(c);
        if (!c->object_) continue;
        c->object_->setWorldTransform(bt::pose(bp.position + bp.rotation * c->localPos_, bp.rotation * c->localRot_));
        c->object_->forceActivationState(active ? ACTIVE_TAG : ISLAND_SLEEPING);
        if (c->objectInWorld_) world_->updateSingleAabb(c->object_.get());
    }
}

// --- the step

void PhysicsWorld::frameBegin() {
    // Frames without a physics step still move interpolated bodies along. In a frame with steps,
    // interpolated bodies show their simulation pose while the steps run, so per-step code (the
    // wheels' rays, forces at points) never works from a pose that lags the simulation.
    const TimeState& t = engine_.time();
    if (t.fixedNs + TimeState::kFixedNs > t.timeNs) applyInterpolation();
    else showSimulationPose();
}

void PhysicsWorld::showSimulationPose() {
    for (Rigidbody* b : bodies_) {
        if (b->interpolation_ != RigidbodyInterpolation::Interpolate || !b->hasHistory_ || !b->inWorld_ || b->kinematic_ ||
            b->isFaulted())
            continue;
        Transform& t = b->transform();
        if (t.changeCount() != b->lastChange_) continue; // moved by code: the next sync places it
        t.setPosition(b->cur_.position);
        t.setRotation(b->cur_.rotation);
        b->lastChange_ = t.changeCount();
    }
}

void PhysicsWorld::physicsStep(float dt) {
    sync();
    std::vector<Joint*> joints = joints_;
    for (Joint* j : joints) j->prepareStep(dt);
    world_->stepSimulation(dt, 0, dt);
    writeBack();
    collectTriggers();
    deliverTriggers();
    const TimeState& t = engine_.time();
    if (t.fixedNs + TimeState::kFixedNs > t.timeNs) applyInterpolation();
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || b->kinematic_ || b->isFaulted()) continue;
        btRigidBody& r = *b->body_;
        bool interpolate = b->interpolation_ == RigidbodyInterpolation::Interpolate;
        if (!r.isActive()) {
            if (interpolate) b->prev_ = b->cur_;
            continue;
        }
        Rigidbody::Pose p = b->objectPose();
        if (!finitePose({p.position, p.rotation})) {
            Log::error("Rigidbody on '" + b->gameObject().name() + "' lost its pose in the solver; it stays static at its last good pose");
            b->poseBad_ = true;
            applyBodyFlags(b);
            continue;
        }
        b->lastGood_ = p;
        if (interpolate) {
            b->prev_ = b->hasHistory_ ? b->cur_ : p;
            b->cur_ = p;
            b->hasHistory_ = true;
        }
        // Every step shows the simulated pose; the frame's last step then shows the blend.
        Transform& t = b->transform();
        t.setPosition(p.position);
        t.setRotation(p.rotation);
        b->lastChange_ = t.changeCount();
    }
}

void PhysicsWorld::applyInterpolation() {
    const TimeState& time = engine_.time();
    float alpha = std::clamp(static_cast<float>(time.timeNs - time.fixedNs) / static_cast<float>(TimeState::kFixedNs), 0.0f, 1.0f);
    for (Rigidbody* b : bodies_) {
        if (b->interpolation_ != RigidbodyInterpolation::Interpolate || !b->hasHistory_ || !b->inWorld_ || b->kinematic_ ||
            b->isFaulted())
            continue;
        Transform& t = b->transform();
        if (t.changeCount() != b->lastChange_) continue; // moved by code: the next sync places it
        t.setPosition(glm::mix(b->prev_.position, b->cur_.position, alpha));
        t.setRotation(glm::slerp(b->prev_.rotation, b->cur_.rotation, alpha));
        b->lastChange_ = t.changeCount();
    }
}

// --- triggers

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<Rigidbody*>(o->getUserPointer());
        if (b->direct_ && !b->solids_.empty()) return b->solids_[0];
        if (childIndex >= 0 && childIndex < static_cast<int>(b->solids_.size()))
            return b->solids_[static_cast<std::size_t>(childIndex)];
    }
    return nullptr;
}

bool PhysicsWorld::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        bool moving = false, dynamic = false, trigger = false;
        const Collider* controller = nullptr;
        const Rigidbody* body = nullptr;
        const GameObject* object = nullptr;
    };
    auto side = [](const btCollisionObject* o, Side& s) {
        if (o->getUserIndex() == kBodyObject) {
            auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
            if (rb->solids_.empty()) return false;
            s.body = rb;
            s.dynamic = !o->isStaticOrKinematicObject();
            s.moving = !o->isStaticObject();
            s.object = &rb->gameObject();
            return true;
        }
        if (o->getUserIndex() != kColliderObject) return false;
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        s.trigger = c->trigger_;
        s.body = c->owner_;
        if (c->isController()) s.controller = c;
        s.moving = s.controller || s.body;
        s.object = &c->gameObject();
        return true;
    };
    Side sa, sb;
    if (!side(a, sa) || !side(b, sb)) return false;
    if (!sa.moving && !sb.moving) return false;
    if (sa.body && sa.body == sb.body) return false;
    if (!layersCollide(sa.object->layer(), sb.object->layer())) return false;
    if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;
    // A character controller ignores what it carries.
    if (sa.controller && sb.object->transform().isChildOf(&sa.object->transform())) return false;
    if (sb.controller && sa.object->transform().isChildOf(&sb.object->transform())) return false;
    return true;
}

void PhysicsWorld::collectTriggers() {
    std::vector<TriggerPair> now;
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        auto isTrigger = [](const btCollisionObject* o) {
            return o->getUserIndex() == kColliderObject && static_cast<const Collider*>(o->getUserPointer())->trigger_;
        };
        if (!isTrigger(o0) && !isTrigger(o1)) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > 0.0f) continue;
            Collider* c0 = colliderOf(o0, p.m_index0);
            Collider* c1 = colliderOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1 || (!c0->trigger_ && !c1->trigger_)) continue;
            bool eligible = c0->owner_ || c1->owner_ || c0->isController() || c1->isController();
            if (!eligible) continue;
            TriggerPair pair;
            if (c0->id_ > c1->id_) std::swap(c0, c1);
            pair.a = c0->id_;
            pair.b = c1->id_;
            pair.first = c0;
            pair.second = c1;
            now.push_back(pair);
        }
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    for (const TriggerPair& p : now)
        if (!std::binary_search(overlaps_.begin(), overlaps_.end(), p)) entered_.push_back(p);
    overlaps_ = std::move(now);
}

void PhysicsWorld::deliverTriggers() {
    std::vector<TriggerPair> events;
    events.swap(entered_);
    for (const TriggerPair& e : events) {
        Weak<Collider> trigger = e.first, other = e.second;
        if (trigger && !trigger->trigger_) std::swap(trigger, other);
        if (Collider* t = trigger.get(); t && other) deliverSide(t, other.get());
        if (Collider* o = other.get(); o && trigger) deliverSide(o, trigger.get());
    }
}

void PhysicsWorld::deliverSide(Collider* self, Collider* other) {
    Weak<Collider> selfW(self), otherW(other);
    std::vector<Weak<GameObject>> objects{&self->gameObject()};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->gameObject() != &self->gameObject())
        objects.emplace_back(&rb->gameObject());
    for (const Weak<GameObject>& o : objects) {
        if (!o) continue;
        std::vector<Weak<Component>> comps;
        for (const auto& c : o->components()) comps.emplace_back(c.get());
        for (const Weak<Component>& c : comps) {
            if (!selfW || !otherW) return;
            if (Component* live = c.get(); live && !live->isDestroyed()) live->onTriggerEnter(*otherW.get());
        }
    }
}

} // namespace engine
