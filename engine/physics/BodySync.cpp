#include "engine/physics/BodySync.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/EraseOne.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyMotion.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

// The kinds of a collider's own Bullet object.
enum OwnKind { kStatic = 0, kStaticTrigger = 1, kAttachedTrigger = 2, kController = 3 };

constexpr std::size_t kRoom = 256;

// A kinematic body that jumps further than this in one step was placed, not moved: it gets no
// velocity from the jump (a road relocation shifts the hand with the player by hundreds of metres).
constexpr float kTeleportDistance = 5.0f;

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

Pose transformPose(const Transform& t) { return {t.position(), t.rotation()}; }

bool finitePose(const Pose& p) { return bt::finite(p.position) && bt::finite(p.rotation); }

// Changes whenever the pose of child relative to the body's object may have changed: the newest
// local version between the two.
std::uint64_t relativeVersion(const Transform& child, const Transform& body) {
    std::uint64_t v = 0;
    for (const Transform* t = &child; t && t != &body; t = t->parent()) v = std::max(v, t->localVersion());
    return v;
}

// The live components of o that are a T, without a list.
template <class T, class F>
void forEachLive(const GameObject& o, F&& f) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) f(t);
}

// Removal without keeping the order: lists kept in no order are sorted where order matters.
template <class T>
void swapErase(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

bool isTriggerObject(const btCollisionObject& o) {
    return (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

} // namespace

BodySync::BodySync(PhysicsWorld& world) : world_(world), bullet_(world.bulletWorld()) {
    // Room for a busy road from the start: lists that only grow in the first relocations.
    scratchColliders_.reserve(kRoom);
    triggerBodies_.reserve(kRoom);
    retired_.reserve(kRoom);
}

BodySync::~BodySync() {
    for (Joint* j : joints_) {
        j->dropConstraint();
        j->world_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        removeBodyFromWorld(b);
        b->members_.clear();
        b->solids_.clear();
        b->triggers_.clear();
        b->syncQueued_ = b->rebuildQueued_ = false;
        b->reported_ = b->awake_ = false;
        b->gameObject().removeWatcher(b);
        b->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        removeOwnObject(c);
        c->owner_ = nullptr;
        c->structureQueued_ = c->poseQueued_ = false;
        c->gameObject().removeWatcher(c);
        c->world_ = nullptr;
    }
}

// --- registration

void BodySync::addCollider(Collider* c) {
    if (c->world_) return;
    c->world_ = &world_;
    c->ownerDirty_ = true;
    c->shapeDirty_ = true;
    c->lastChange_ = ~0ull;
    c->serial_ = ++serials_;
    colliders_.push_back(c);
    queueStructure(c);
    c->gameObject().addWatcher(c);
}

void BodySync::removeCollider(Collider* c) {
    if (c->world_ != &world_) return;
    swapErase(colliders_, c);
    removeOwnObject(c);
    if (Rigidbody* b = c->owner_) {
        // Until the body is rebuilt its lists keep a hole where the collider was.
        queueRebuild(b);
        std::replace(b->solids_.begin(), b->solids_.end(), c, static_cast<Collider*>(nullptr));
        std::replace(b->triggers_.begin(), b->triggers_.end(), c, static_cast<Collider*>(nullptr));
        if (b->selfOnly_) b->selfOnly_ = false;
    }
    // A compound may still point at the shape until it is rebuilt at the next sync.
    retire(std::move(c->shape_));
    setOwner(c, nullptr);
    if (c->structureQueued_) eraseOne(structureQueue_, c);
    if (c->poseQueued_) eraseOne(poseQueue_, c);
    c->structureQueued_ = c->poseQueued_ = false;
    c->gameObject().removeWatcher(c);
    c->world_ = nullptr;
}

void BodySync::addBody(Rigidbody* b) {
    if (b->world_) return;
    b->world_ = &world_;
    b->flagsDirty_ = true;
    b->lastChange_ = Rigidbody::kNever;
    b->hasHistory_ = false;
    b->serial_ = ++serials_;
    bodies_.push_back(b);
    queueRebuild(b);
    bodyChanged(b);
    ownersChangedUnder(b);
    b->gameObject().addWatcher(b);
    world_.motion().bodyAdded(b);
}

void BodySync::removeBody(Rigidbody* b) {
    if (b->world_ != &world_) return;
    swapErase(bodies_, b);
    removeBodyFromWorld(b);
    // setOwner takes each collider out of members_: walk a copy, kept for its room.
    std::vector<Collider*>& members = scratchColliders_;
    members.assign(b->members_.begin(), b->members_.end());
    for (Collider* c : members) {
        removeOwnObject(c);
        setOwner(c, nullptr);
        c->ownerDirty_ = true;
        queueStructure(c);
    }
    b->solids_.clear();
    b->triggers_.clear();
    // A body that comes back starts at rest.
    b->body_->setLinearVelocity(btVector3(0, 0, 0));
    b->body_->setAngularVelocity(btVector3(0, 0, 0));
    ownersChangedUnder(b);
    if (b->syncQueued_) eraseOne(bodyQueue_, b);
    if (b->rebuildQueued_) eraseOne(rebuildQueue_, b);
    b->syncQueued_ = b->rebuildQueued_ = false;
    eraseOne(triggerBodies_, b);
    b->gameObject().removeWatcher(b);
    world_.motion().bodyRemoved(b);
    b->world_ = nullptr;
}

void BodySync::ownersChangedUnder(Rigidbody* b) {
    // Only colliders at or below the body's object can have it as their nearest body.
    auto mark = [this](Collider* c) {
        if (c->world_ != &world_) return;
        c->ownerDirty_ = true;
        queueStructure(c);
    };
    std::vector<const Transform*>& open = scratchTransforms_;
    open.assign(1, &b->transform());
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        forEachLive<Collider>(t->gameObject(), mark);
        for (const Transform* ch : t->children()) open.push_back(ch);
    }
    for (Collider* c : b->members_) mark(c);
}

void BodySync::addJoint(Joint* j) {
    if (j->world_) return;
    j->world_ = &world_;
    joints_.push_back(j);
}

void BodySync::removeJoint(Joint* j) {
    if (j->world_ != &world_) return;
    j->dropConstraint();
    eraseOne(joints_, j);
    j->world_ = nullptr;
}

void BodySync::retire(std::unique_ptr<btCollisionShape> shape) {
    if (shape) retired_.push_back(std::move(shape));
}

// --- change reports

void BodySync::queueStructure(Collider* c) {
    if (c->structureQueued_) return;
    c->structureQueued_ = true;
    structureQueue_.push_back(c);
}

void BodySync::queueRebuild(Rigidbody* b) {
    b->compoundDirty_ = true;
    if (b->rebuildQueued_) return;
    b->rebuildQueued_ = true;
    rebuildQueue_.push_back(b);
}

void BodySync::colliderChanged(Collider* c) { queueStructure(c); }

void BodySync::colliderMoved(Collider* c) {
    if (c->poseQueued_) return;
    c->poseQueued_ = true;
    poseQueue_.push_back(c);
}

void BodySync::bodyChanged(Rigidbody* b) {
    if (b->syncQueued_) return;
    b->syncQueued_ = true;
    bodyQueue_.push_back(b);
}

void BodySync::compoundChanged(Rigidbody* b) { queueRebuild(b); }

void BodySync::gravityChanged() {
    for (Rigidbody* b : bodies_) {
        b->flagsDirty_ = true;
        bodyChanged(b);
    }
}

void BodySync::layerMatrixChanged() { layersDirty_ = true; }

void BodySync::setOwner(Collider* c, Rigidbody* owner) {
    if (c->owner_ == owner) return;
    if (c->owner_) eraseOne(c->owner_->members_, c);
    c->owner_ = owner;
    if (owner) owner->members_.push_back(c);
}

// --- sync

void BodySync::sync() {
    if (layersDirty_) {
        // The layer matrix changed: every pair is judged afresh.
        layersDirty_ = false;
        for (Rigidbody* b : bodies_) {
            b->flagsDirty_ = true;
            bodyChanged(b);
        }
        for (Collider* c : colliders_) {
            c->builtKind_ = -1;
            queueStructure(c);
        }
    }
    // Placing bodies and colliders can find structure to redo (a rescaled collider, a child
    // moved off the centre of its body): a second pass does it, so that a query never sees
    // Bullet behind the scene.
    for (int pass = 0; pass < 2; ++pass) {
        if (structureQueue_.empty() && rebuildQueue_.empty() && pass > 0) break;
        syncStructure();
        syncBodies();
        placeColliders();
    }
    retired_.clear();
}

void BodySync::syncStructure() {
    if (structureQueue_.empty() && rebuildQueue_.empty()) return;
    // Copied, not swapped, here and below: each list keeps its own room, so none shrinks.
    colliderBatch_.assign(structureQueue_.begin(), structureQueue_.end());
    structureQueue_.clear();
    std::sort(colliderBatch_.begin(), colliderBatch_.end(),
              [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
    for (Collider* c : colliderBatch_) {
        c->structureQueued_ = false;
        syncCollider(c);
    }
    rebuildBodies();
    for (Collider* c : colliderBatch_) refreshOwnObject(c);
}

void BodySync::syncCollider(Collider* c) {
    c->transform().version(); // read, so that the next move is reported
    if (c->ownerDirty_) {
        Rigidbody* owner = nullptr;
        if (!c->isController())
            for (const Transform* t = &c->transform(); t && !owner; t = t->parent())
                forEachLive<Rigidbody>(t->gameObject(), [&](Rigidbody* rb) {
                    if (!owner && rb->world_ == &world_) owner = rb;
                });
        if (c->owner_) queueRebuild(c->owner_);
        if (owner) queueRebuild(owner);
        if (owner != c->owner_) {
            setOwner(c, owner);
            c->lastChange_ = ~0ull;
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
        c->lastChange_ = ~0ull;
        if (c->owner_) queueRebuild(c->owner_);
    }
}

void BodySync::removeOwnObject(Collider* c) {
    if (!c->object_) return;
    if (isTriggerObject(*c->object_)) --triggerObjects_;
    if (c->objectInWorld_) bullet_.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->objectInWorld_ = false;
    c->builtKind_ = -1;
}

void BodySync::refreshOwnObject(Collider* c) {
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
    if (isTriggerObject(*c->object_)) ++triggerObjects_;
    c->builtKind_ = kind;
    c->builtLayer_ = layer;
    c->lastChange_ = ~0ull;
    if (kind != kAttachedTrigger) placeOwnObject(c);
    bullet_.addCollisionObject(c->object_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c->objectInWorld_ = true;
}

void BodySync::placeOwnObject(Collider* c) {
    const Transform& t = c->transform();
    std::uint64_t v = t.version();
    if (v == c->lastChange_) return;
    c->lastChange_ = v;
    Pose p = transformPose(t);
    if (!finitePose(p)) {
        Log::error("Collider on '" + c->gameObject().name() + "' has a position that is not a number; it stays where it was");
        return;
    }
    if (!c->isController() && t.lossyScale() != c->builtScale_) {
        c->shapeDirty_ = true;
        queueStructure(c);
    }
    btTransform pose;
    if (c->isController()) pose = bt::pose(p.position + c->shapeCenter(), glm::quat(1, 0, 0, 0));
    else pose = bt::pose(p.position + p.rotation * (c->shapeCenter() * t.lossyScale()), p.rotation);
    c->object_->setWorldTransform(pose);
    if (c->objectInWorld_) bullet_.updateSingleAabb(c->object_.get());
}

void BodySync::rebuildBodies() {
    if (rebuildQueue_.empty()) return;
    bodyBatch_.assign(rebuildQueue_.begin(), rebuildQueue_.end());
    rebuildQueue_.clear();
    std::sort(bodyBatch_.begin(), bodyBatch_.end(), [](const Rigidbody* a, const Rigidbody* b) { return a->serial_ < b->serial_; });
    for (Rigidbody* b : bodyBatch_) {
        b->rebuildQueued_ = false;
        b->solids_.clear();
        b->triggers_.clear();
        b->shapeBad_ = false;
        std::sort(b->members_.begin(), b->members_.end(), [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
        for (Collider* c : b->members_) {
            if (c->shapeBad_) b->shapeBad_ = true;
            if (!c->shape_) continue;
            (c->trigger_ ? b->triggers_ : b->solids_).push_back(c);
        }
    }
    for (Rigidbody* b : bodyBatch_) rebuildBody(b);
}

void BodySync::rebuildBody(Rigidbody* b) {
    removeBodyFromWorld(b);
    btRigidBody& r = *b->body_;
    Rigidbody::Pose pose = b->lastChange_ == Rigidbody::kNever
                               ? Rigidbody::Pose{b->transform().position(), b->transform().rotation()}
                               : b->objectPose();
    const Transform& bt0 = b->transform();
    glm::vec3 bp = bt0.position();
    glm::quat bqInv = glm::inverse(bt0.rotation());
    auto local = [&](Collider* c) {
        const Transform& ct = c->transform();
        glm::vec3 centre = ct.position() + ct.rotation() * (c->shapeCenter() * ct.lossyScale());
        c->localPos_ = bqInv * (centre - bp);
        c->localRot_ = glm::normalize(bqInv * ct.rotation());
        c->lastChange_ = relativeVersion(ct, bt0);
    };
    for (Collider* c : b->solids_) local(c);
    for (Collider* c : b->triggers_) local(c);

    // Mass properties from the solid shapes, each weighted by the volume of its box.
    if (!b->solids_.empty()) {
        std::vector<MassPart>& parts = scratchParts_;
        parts.clear();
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
        for (const MassPart& p : parts) {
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
    bodyChanged(b);
    bool listed = std::find(triggerBodies_.begin(), triggerBodies_.end(), b) != triggerBodies_.end();
    if (!b->triggers_.empty() && !listed) triggerBodies_.push_back(b);
    else if (b->triggers_.empty() && listed) eraseOne(triggerBodies_, b);
}

void BodySync::applyBodyFlags(Rigidbody* b) {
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
    r.setGravity(dynamic && b->useGravity_ ? bt::vec(world_.gravity()) : btVector3(0, 0, 0));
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

void BodySync::addBodyToWorld(Rigidbody* b) {
    if (b->inWorld_) return;
    bullet_.addRigidBody(b->body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->inWorld_ = true;
    b->builtLayer_ = b->gameObject().layer();
    ++b->generation_;
}

void BodySync::removeBodyFromWorld(Rigidbody* b) {
    if (!b->inWorld_) return;
    dropConstraintsOf(b);
    bullet_.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
}

void BodySync::dropConstraintsOf(Rigidbody* b) {
    for (Joint* j : joints_)
        if (j->uses(b)) j->dropConstraint();
}

void BodySync::syncBodies() {
    // The bodies to look at: reported ones, those carrying triggers (placed with the body every
    // sync) and the owners of children that moved.
    ++syncMarks_;
    bodyBatch_.clear();
    auto take = [this](Rigidbody* b) {
        if (b->syncMark_ == syncMarks_) return;
        b->syncMark_ = syncMarks_;
        bodyBatch_.push_back(b);
    };
    for (Rigidbody* b : bodyQueue_) {
        b->syncQueued_ = false;
        take(b);
    }
    bodyQueue_.clear();
    for (Rigidbody* b : triggerBodies_) take(b);
    for (Collider* c : poseQueue_)
        if (c->owner_) take(c->owner_);
    std::sort(bodyBatch_.begin(), bodyBatch_.end(), [](const Rigidbody* a, const Rigidbody* b) { return a->serial_ < b->serial_; });
    for (Rigidbody* b : bodyBatch_) syncBody(b);
}

void BodySync::syncBody(Rigidbody* b) {
    if (b->flagsDirty_ || b->builtLayer_ != b->gameObject().layer()) applyBodyFlags(b);
    btRigidBody& r = *b->body_;
    Transform& t = b->transform();
    std::uint64_t v = t.version();
    bool moved = v != b->lastChange_;
    if (moved) {
        Pose p = transformPose(t);
        if (!finitePose(p)) {
            if (!b->poseBad_)
                Log::error("Rigidbody on '" + b->gameObject().name() +
                           "' was given a position that is not a number; it stays static at its last good pose");
            b->poseBad_ = true;
            t.setPosition(b->lastGood_.position);
            t.setRotation(b->lastGood_.rotation);
            b->lastChange_ = t.version();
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
        bool jumped = glm::length(p.position - b->lastGood_.position) > kTeleportDistance || b->lastChange_ == Rigidbody::kNever;
        r.setWorldTransform(world);
        if (!b->kinematic_ || jumped) r.setInterpolationWorldTransform(world);
        if (!b->kinematic_) {
            r.activate(true);
            b->hasHistory_ = false;
        }
        if (b->inWorld_) bullet_.updateSingleAabb(&r);
        b->lastGood_ = {p.position, p.rotation};
        b->lastChange_ = v;
        if (b->selfOnly_ && t.lossyScale() != b->solids_[0]->builtScale_) {
            b->solids_[0]->shapeDirty_ = true; // rescaled: its shape is rebuilt at the next sync
            queueStructure(b->solids_[0]);
        }
    }
    updateChildren(b, moved);
}

void BodySync::updateChildren(Rigidbody* b, bool bodyMoved) {
    if (b->selfOnly_) return;
    const Transform& bt0 = b->transform();
    bool childMoved = false;
    auto relocal = [&](Collider* c) {
        const Transform& ct = c->transform();
        std::uint64_t rel = relativeVersion(ct, bt0);
        if (rel == c->lastChange_) return false;
        glm::vec3 centre = ct.position() + ct.rotation() * (c->shapeCenter() * ct.lossyScale());
        glm::quat bqInv = glm::inverse(bt0.rotation());
        c->localPos_ = bqInv * (centre - bt0.position());
        c->localRot_ = glm::normalize(bqInv * ct.rotation());
        c->lastChange_ = rel;
        if (ct.lossyScale() != c->builtScale_) {
            c->shapeDirty_ = true;
            queueStructure(c);
        }
        return true;
    };
    for (std::size_t i = 0; i < b->solids_.size(); ++i) {
        Collider* c = b->solids_[i];
        if (!c || !relocal(c)) continue;
        if (b->direct_) {
            // The collider moved off the centre: it needs the compound now.
            queueRebuild(b);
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
        if (b->inWorld_) bullet_.updateSingleAabb(&r);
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
        if (c->objectInWorld_) bullet_.updateSingleAabb(c->object_.get());
    }
}

void BodySync::placeColliders() {
    colliderBatch_.assign(poseQueue_.begin(), poseQueue_.end());
    poseQueue_.clear();
    std::sort(colliderBatch_.begin(), colliderBatch_.end(),
              [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
    for (Collider* c : colliderBatch_) {
        c->poseQueued_ = false;
        c->transform().version(); // read, so that the next move is reported
        if (!c->owner_ && c->object_) placeOwnObject(c);
        if (c->object_ && c->builtLayer_ != c->gameObject().layer()) queueStructure(c);
    }
}

// --- lookups

Collider* BodySync::colliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<Rigidbody*>(o->getUserPointer());
        if (b->direct_ && !b->solids_.empty()) return b->solids_[0];
        if (childIndex >= 0 && childIndex < static_cast<int>(b->solids_.size()))
            return b->solids_[static_cast<std::size_t>(childIndex)];
    }
    return nullptr;
}

Rigidbody* BodySync::ownerOf(const Collider* c) const { return c->owner_; }

bool BodySync::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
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
    if (!world_.layersCollide(sa.object->layer(), sb.object->layer())) return false;
    if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;
    // A character controller ignores what it carries, and light loose bodies.
    if (sa.controller && sb.body && sb.dynamic && sb.body->mass() < CharacterController::kPassThroughMass) return false;
    if (sb.controller && sa.body && sa.dynamic && sa.body->mass() < CharacterController::kPassThroughMass) return false;
    if (sa.controller && sb.object->transform().isChildOf(&sa.object->transform())) return false;
    if (sb.controller && sa.object->transform().isChildOf(&sb.object->transform())) return false;
    return true;
}

} // namespace engine
