#include "engine/physics/DynamicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// One Bullet world and everything in it, built the same way whatever the world's class.
template <class World>
struct Sim {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape crateShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape slabShape{btVector3(2.0f, 0.25f, 2.0f)};
    btStaticPlaneShape groundShape{btVector3(0, 1, 0), 0.0f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;

    Sim() {
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        addStatic(&groundShape, btVector3(0, 0, 0));
        // A field of static slabs (the roadside's props), some under the crates.
        for (int i = 0; i < 40; ++i) addStatic(&slabShape, btVector3(static_cast<float>(i % 8) * 5.0f, 0.25f, static_cast<float>(i / 8) * 5.0f));
        // Six stacks of five crates dropped onto them, so islands form, merge and fall asleep.
        for (int i = 0; i < 30; ++i)
            addBody(8.0f, btVector3(static_cast<float>(i % 6) * 5.0f + 0.02f * static_cast<float>(i % 3),
                                    1.0f + static_cast<float>(i / 6) * 1.05f, 0.0f));
        // A kinematic paddle that sweeps through a stack.
        btRigidBody* paddle = addBody(0.0f, btVector3(-3, 1, 0));
        paddle->setCollisionFlags(paddle->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        paddle->setActivationState(DISABLE_DEACTIVATION);
        world.removeRigidBody(paddle);
        world.addRigidBody(paddle);
    }
    void addStatic(btCollisionShape* shape, btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        statics.push_back(std::move(o));
    }
    btRigidBody* addBody(float mass, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) crateShape.calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        bodies.push_back(std::make_unique<btRigidBody>(mass, motions.back().get(), &crateShape, inertia));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    // The same script for both worlds: the paddle sweeps into the first stack, objects leave and
    // join, and a crate in the middle of the second stack is pinned (made static in play, as a
    // faulted body is) while the crates above and below touch it.
    void step(int i) {
        btRigidBody* paddle = bodies[30].get();
        btTransform t = paddle->getWorldTransform();
        t.setOrigin(btVector3(-3.0f + 0.05f * static_cast<float>(i), 1.0f, 0.0f));
        paddle->getMotionState()->setWorldTransform(t);
        paddle->setWorldTransform(t);
        if (i == 40) world.removeCollisionObject(statics[5].get());
        if (i == 60) world.addCollisionObject(statics[5].get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (i == 80) {
            btRigidBody* pinned = bodies[7].get();
            world.removeRigidBody(pinned);
            pinned->setMassProps(0.0f, btVector3(0, 0, 0));
            pinned->setCollisionFlags(pinned->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            world.addRigidBody(pinned);
        }
        if (i == 120) addBody(8.0f, btVector3(10.0f, 6.0f, 5.0f));
        if (i == 150) world.removeRigidBody(bodies[3].get());
        world.stepSimulation(1.0f / 50.0f, 0, 1.0f / 50.0f);
    }
};

// The twelve numbers of a pose, bit for bit (a vector's unused fourth lane is left out).
bool sameBits(const btTransform& a, const btTransform& b) {
    auto same = [](const btVector3& x, const btVector3& y) { return std::memcmp(&x[0], &y[0], 3 * sizeof(btScalar)) == 0; };
    return same(a.getOrigin(), b.getOrigin()) && same(a.getBasis()[0], b.getBasis()[0]) &&
           same(a.getBasis()[1], b.getBasis()[1]) && same(a.getBasis()[2], b.getBasis()[2]);
}

} // namespace

// The narrowed passes must give Bullet's own result exactly, bit for bit, step after step.
TEST(DynamicsWorld, StepsExactlyAsBulletsOwnWorld) {
    Sim<btDiscreteDynamicsWorld> stock;
    Sim<engine::DynamicsWorld> narrowed;
    int asleep = 0;
    for (int i = 0; i < 400; ++i) {
        stock.step(i);
        narrowed.step(i);
        ASSERT_EQ(stock.bodies.size(), narrowed.bodies.size());
        for (std::size_t b = 0; b < stock.bodies.size(); ++b) {
            const btTransform& a = stock.bodies[b]->getWorldTransform();
            const btTransform& n = narrowed.bodies[b]->getWorldTransform();
            ASSERT_TRUE(sameBits(a, n)) << "body " << b << " at step " << i;
            ASSERT_EQ(stock.bodies[b]->getActivationState(), narrowed.bodies[b]->getActivationState()) << "body " << b;
        }
    }
    for (const auto& b : narrowed.bodies) asleep += b->getActivationState() == ISLAND_SLEEPING;
    EXPECT_GT(asleep, 10) << "the crates settle and sleep, so the sleeping paths ran too";
}
