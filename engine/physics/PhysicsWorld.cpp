#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyMotion.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsHooks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerDelivery.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {
PhysicsWorld::PhysicsWorld(Engine& engine)
    : CurrentSubsystem(engine, SubsystemOrder::Physics, "physics world"), engine_(engine) {
    layerMatrix_.fill(0xffffffffu);
    BulletHeap::install();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    sync_ = std::make_unique<BodySync>(*this);
    motion_ = std::make_unique<BodyMotion>(*sync_);
    triggers_ = std::make_unique<TriggerDelivery>(*sync_, *dispatcher_);
    filter_ = std::make_unique<PairFilter>(*this, sync_->records());
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(bt::vec(gravity_));
    // Sleeping and static objects keep their boxes; we refresh the ones we move.
    world_->setForceUpdateAllAabbs(false);

    // Components that were enabled before the world existed join it now.
    for (Collider* c : engine_.findObjectsOfType<Collider>()) c->joinWorld();
    for (Rigidbody* b : engine_.findObjectsOfType<Rigidbody>()) b->joinWorld();
    for (Joint* j : engine_.findObjectsOfType<Joint>()) j->joinWorld();
}

PhysicsWorld::~PhysicsWorld() {
    // The components let go first, while the Bullet world they are in still exists.
    sync_.reset();
}

void PhysicsWorld::setGravity(glm::vec3 g) {
    gravity_ = g;
    world_->setGravity(bt::vec(g));
    sync_->gravityChanged();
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
    sync_->layerMatrixChanged();
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
    ColliderRecord* c = sync_->records().colliderOf(o, childIndex);
    return c ? &c->component : nullptr;
}

Rigidbody* PhysicsWorld::bodyOf(const btCollisionObject* o) const {
    BodyRecord* b = sync_->records().bodyOf(o);
    return b ? &b->component : nullptr;
}

void PhysicsWorld::syncTransforms() {
    if (batchDepth_ == 0) sync_->sync();
}

PhysicsWorld::QueryBatch::QueryBatch() : world_(PhysicsWorld::current()) {
    if (!world_) return;
    world_->syncTransforms();
    ++world_->batchDepth_;
}

PhysicsWorld::QueryBatch::~QueryBatch() {
    if (world_ && PhysicsWorld::current() == world_) --world_->batchDepth_;
}

void PhysicsWorld::frameBegin() {
    // Frames without a physics step still move interpolated bodies along. In a frame with steps,
    // interpolated bodies show their simulation pose while the steps run, so per-step code (the
    // wheels' rays, forces at points) never works from a pose that lags the simulation.
    const TimeState& t = engine_.time();
    if (t.fixedNs + TimeState::kFixedNs > t.timeNs) applyInterpolation();
    else motion_->showSimulationPose();
}

void PhysicsWorld::applyInterpolation() {
    const TimeState& time = engine_.time();
    motion_->applyInterpolation(
        std::clamp(static_cast<float>(time.timeNs - time.fixedNs) / static_cast<float>(TimeState::kFixedNs), 0.0f, 1.0f));
}

void PhysicsWorld::physicsStep(float dt) {
    sync_->sync();
    stepJoints_ = sync_->joints(); // a joint's step may add or remove joints
    for (JointHooks* j : stepJoints_) j->prepareStep(dt);
    world_->stepSimulation(dt, 0, dt);
    motion_->writeBack();
    triggers_->collect();
    triggers_->deliver();
    const TimeState& t = engine_.time();
    if (t.fixedNs + TimeState::kFixedNs > t.timeNs) applyInterpolation();
}

} // namespace engine
