#pragma once
// Bullet's broadphase filter: a pair is made only for objects that may touch (PairRules), read
// from the records of the two sides.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

class btCollisionObject;

namespace engine {

class GameObject;
struct PairSide;
class PhysicsRecords;
class PhysicsWorld;

class PairFilter : public btOverlapFilterCallback {
public:
    PairFilter(const PhysicsWorld& world, const PhysicsRecords& records) : world_(world), records_(records) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    bool allowed(const btCollisionObject* a, const btCollisionObject* b) const;
    // Fills s from o's record; false for an object with none.
    bool side(const btCollisionObject* o, PairSide& s, const GameObject*& object) const;

    const PhysicsWorld& world_;
    const PhysicsRecords& records_;
};

} // namespace engine
