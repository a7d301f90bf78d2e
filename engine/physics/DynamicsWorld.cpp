#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <algorithm>
#include <new>

namespace engine {
namespace {

// The island pass over the movable objects only. Static objects keep the island tag -1 and a
// negative companion id that Bullet's full pass would give them every step; one that just
// joined gets them once here.
class IslandManager : public btSimulationIslandManager {
public:
    explicit IslandManager(DynamicsWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* o : world_.movable()) {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1.0));
        }
        for (btCollisionObject* o : world_.joinedStatic()) {
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1.0));
        }
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* o : world_.movable()) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
        for (btCollisionObject* o : world_.joinedStatic()) {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
        world_.joinedStatic().clear();
    }

private:
    DynamicsWorld& world_;
};

} // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Swap in the narrowed island pass; the base class frees it as it would its own.
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    void* mem = btAlignedAlloc(sizeof(IslandManager), 16);
    m_islandManager = new (mem) IslandManager(*this);
    m_ownsIslandManager = true;
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    // Bullet's kinematic idiom keeps the static flag beside the kinematic one: that one moves.
    const int flags = object->getCollisionFlags();
    if ((flags & btCollisionObject::CF_STATIC_OBJECT) && !(flags & btCollisionObject::CF_KINEMATIC_OBJECT)) {
        joinedStatic_.push_back(object);
    } else {
        movable_.push_back(object);
        sorted_ = false;
    }
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    // A body goes through removeRigidBody, which forgets it.
    if (!btRigidBody::upcast(object)) forget(object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    forget(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::forget(btCollisionObject* object) {
    if (auto it = std::find(movable_.begin(), movable_.end(), object); it != movable_.end()) movable_.erase(it);
    // Any removal moves the world's last object into the freed place.
    sorted_ = false;
    if (auto it = std::find(joinedStatic_.begin(), joinedStatic_.end(), object); it != joinedStatic_.end())
        joinedStatic_.erase(it);
}

const std::vector<btCollisionObject*>& DynamicsWorld::movable() {
    if (!sorted_) {
        std::sort(movable_.begin(), movable_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        sorted_ = true;
    }
    return movable_;
}

void DynamicsWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* o : movable())
        if (o->isActive()) updateSingleAabb(o);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* o : movable()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

} // namespace engine
