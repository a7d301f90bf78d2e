#pragma once
// Bullet's dynamics world with its per-step passes over every collision object (bounding boxes,
// kinematic state, simulation islands) narrowed to the objects that can move. Static colliders,
// most of a roadside, then cost nothing per step. The movable objects are visited in the
// world's own order, so a step gives exactly what Bullet's full passes give, as long as a static
// object (static flag, not kinematic) stays asleep: it is added asleep, and Bullet's own
// activate() leaves static objects alone, so only a forced activation could wake one.
#include <btBulletDynamicsCommon.h>
#include <vector>

namespace engine {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

    // The movable objects in the order of the world's object list.
    const std::vector<btCollisionObject*>& movable();
    // Static objects added since the last island pass, which still need its one setting of them.
    std::vector<btCollisionObject*>& joinedStatic() { return joinedStatic_; }

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    void forget(btCollisionObject* object);

    std::vector<btCollisionObject*> movable_;
    std::vector<btCollisionObject*> joinedStatic_;
    bool sorted_ = true;
};

} // namespace engine
