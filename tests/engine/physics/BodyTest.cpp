/*
 * Runs rigid bodies in small physics scenes and checks how they fall, rest, take forces, follow
 * their transforms and recover from bad values. Frames last 1/60 s and physics steps 0.02 s, so a
 * frame may contain no step, and several tolerances allow for that. Two positions are compared
 * throughout: the object's transform, which code may set at will, and the simulated one behind it.
 * Each case of a table gets a fresh scene, so nothing carries over between cases.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;
using testing_support::PhysicsScene;

namespace {

// Builds the eight corners of a cube, with no triangles, for use as a convex mesh. Each bit of i
// picks the sign on one axis: i = 5 sets bits 0 and 2 and gives (half, -half, half).
std::shared_ptr<CollisionMesh> cubeMesh(float half) {
    auto m = std::make_shared<CollisionMesh>();
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half});
    return m;
}

} // namespace

TEST(Body, EveryShapeFallsAndRestsOnTheGround) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        // Half of the shape's extent along y once it lies still: 0.2 for the box of height 0.4,
        // and the radius 0.25 for the capsule, since it lies along X and its height does not
        // count. The scaled box is a unit box doubled, so 1.0.
        float restHeight; // of the object's origin
    };
    std::vector<Case> cases{
        {"box", [](GameObject* o) { o->addComponent<BoxCollider>()->setSize({1.0f, 0.4f, 1.0f}); }, 0.2f},
        {"sphere", [](GameObject* o) { o->addComponent<SphereCollider>()->setRadius(0.3f); }, 0.3f},
        {"capsule", [](GameObject* o) {
             auto* c = o->addComponent<CapsuleCollider>();
             c->setRadius(0.25f);
             c->setHeight(1.5f);
             c->setDirection(CapsuleCollider::Direction::X);
         }, 0.25f},
        {"convex mesh", [](GameObject* o) {
             auto* m = o->addComponent<MeshCollider>();
             m->setConvex(true);
             m->setMesh(cubeMesh(0.35f));
         }, 0.35f},
        {"scaled box", [](GameObject* o) {
             o->transform().setLocalScale(glm::vec3(2.0f));
             o->addComponent<BoxCollider>();
         }, 1.0f},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        s.ground();
        GameObject* o = s.object(c.name, {0.0f, 3.0f, 0.0f});
        c.add(o);
        auto* rb = o->addComponent<Rigidbody>();
        // Free fall covers 0.5 * 9.81 * 0.3 * 0.3 = 0.44 in this time, from 3.0 to about 2.56.
        s.seconds(0.3);
        EXPECT_LT(o->transform().position().y, 2.7f) << c.name << " falls";
        s.seconds(5.0);
        EXPECT_NEAR(o->transform().position().y, c.restHeight, 0.04f) << c.name;
        EXPECT_LT(glm::length(rb->velocity()), 0.05f) << c.name;
        EXPECT_TRUE(rb->isSleeping()) << c.name << " goes to sleep at rest";
    }
}

TEST(Body, ForcesChangeVelocityByTheDocumentedAmounts) {
    struct Case {
        ForceMode mode;
        // Force gives 10 / 2 * 0.02 = 0.1 and Acceleration 10 * 0.02 = 0.2, as it ignores mass.
        // Impulse gives 10 / 2 = 5 without the step length, and VelocityChange is added as it
        // stands.
        glm::vec3 expected; // for (10, 0, 0) on 2 kg over one 0.02 s step
    };
    for (Case c : {Case{ForceMode::Force, {0.1f, 0, 0}}, Case{ForceMode::Acceleration, {0.2f, 0, 0}},
                   Case{ForceMode::Impulse, {5.0f, 0, 0}}, Case{ForceMode::VelocityChange, {10.0f, 0, 0}}}) {
        PhysicsScene s;
        Rigidbody* rb = s.box("Crate", {0, 5, 0}, 2.0f);
        rb->setUseGravity(false);
        s.oneStep();
        rb->addForce({10.0f, 0.0f, 0.0f}, c.mode);
        s.oneStep();
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f) << static_cast<int>(c.mode);
        // With no new call the velocity must hold, so the force has to be cleared after the step
        // that used it.
        s.oneStep();
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f) << "a force lasts one step only";
    }
}

TEST(Body, ImpulseAtAPointAlsoTurnsAboutTheCentreOfMass) {
    PhysicsScene s;
    Rigidbody* rb = s.box("Crate", {0, 5, 0}, 1.0f); // unit cube: inertia 1/6 on every axis
    rb->setUseGravity(false);
    s.oneStep();
    rb->addForceAtPosition({0, 0, 1}, {0.5f, 5.0f, 0.0f}, ForceMode::Impulse);
    // Read without a step in between: an impulse changes the velocity at once.
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
    // r x J = (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0), over inertia 1/6.
    EXPECT_NEAR(rb->angularVelocity().y, -3.0f, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().x, 0.0f, 1e-4f);

    // Clears the effect of the first impulse, so that only the second one is measured.
    rb->setVelocity(glm::vec3(0.0f));
    rb->setAngularVelocity(glm::vec3(0.0f));
    rb->addForceAtPosition({0, 0, 1}, rb->worldCenterOfMass(), ForceMode::Impulse);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-5f) << "at the centre of mass it only pushes";
}

TEST(Body, CodeMovesABodyAndKeepsItsVelocity) {
    PhysicsScene s;
    Rigidbody* rb = s.box("Car", {0, 5, 0});
    rb->setUseGravity(false);
    rb->setVelocity({5.0f, 0.0f, 0.0f});
    s.oneStep();
    float x = rb->transform().position().x;
    EXPECT_NEAR(x, 0.1f, 1e-3f);
    // A road relocation shifts the car back by hundreds of metres.
    rb->transform().setPosition({x - 400.0f, 5.0f, 0.0f});
    s.oneStep();
    // The body goes on from its new place by one step of 5 * 0.02 = 0.1. The jump must not be
    // taken for motion, which over one step would mean a speed of 20000.
    EXPECT_NEAR(rb->transform().position().x, x - 400.0f + 0.1f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->position().x, rb->transform().position().x, 1e-4f);
}

TEST(Body, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    PhysicsScene s;
    s.ground();
    Rigidbody* pusher = s.box("Pusher", {-3.0f, 0.5f, 0.0f});
    pusher->setKinematic(true);
    Rigidbody* crate = s.box("Crate", {0.0f, 0.5f, 0.0f});
    s.seconds(0.5);
    EXPECT_NEAR(pusher->transform().position().x, -3.0f, 1e-5f) << "gravity does not move a kinematic body";
    for (int i = 0; i < 120; ++i) {
        // 120 frames of 2/60 each add up to 4 units, from -3 to 1.
        pusher->transform().translate({2.0f / 60.0f, 0.0f, 0.0f});
        s.engine.step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pusher->position().x, 1.0f, 0.05f) << "the simulation follows the transform";
    // Frames and steps differ in length, so the measured speed is not exactly 2: one frame's shift
    // over a 0.02 s step gives 1.67, which the tolerance admits.
    EXPECT_NEAR(pusher->velocity().x, 2.0f, 0.35f) << "at the speed it is moved";
    // The pusher's front face ends at 1.5, which puts the centre of a unit crate ahead of it near
    // 2; the bound leaves some room.
    EXPECT_GT(crate->transform().position().x, 1.8f) << "it pushed the crate";

    pusher->setKinematic(false);
    s.seconds(1.0);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 0.05f) << "dynamic again, it settles on the ground";
}

TEST(Body, GravitySwitchSleepAndWake) {
    PhysicsScene s;
    Rigidbody* rb = s.box("Ball", {0, 5, 0});
    rb->setUseGravity(false);
    s.seconds(0.5);
    EXPECT_NEAR(rb->transform().position().y, 5.0f, 1e-5f);
    rb->setUseGravity(true);
    s.seconds(0.5);
    // Half a second of free fall covers about 1.2 units.
    EXPECT_LT(rb->transform().position().y, 4.0f);

    rb->sleep();
    EXPECT_TRUE(rb->isSleeping());
    // Going to sleep clears the velocity, so after waking the fall starts again from rest.
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    float y = rb->transform().position().y;
    rb->transform().setPosition({10.0f, y, 0.0f}); // moved while asleep, as the wind ball is
    rb->wakeUp();
    EXPECT_FALSE(rb->isSleeping());
    s.seconds(0.5);
    EXPECT_LT(rb->transform().position().y, y - 0.5f);
    // The body must wake at the place it was moved to, not at the one where it fell asleep.
    EXPECT_NEAR(rb->transform().position().x, 10.0f, 1e-4f);
}

TEST(Body, BadInputIsRefusedWithOneErrorLineAndTheBodyStaysPut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case breaks one value of a healthy body and later restores it, with the same checks in
    // between.
    struct Case {
        const char* name;
        std::function<void(Rigidbody*)> spoil;
        std::function<void(Rigidbody*)> mend;
    };
    std::vector<Case> cases{
        {"zero mass", [](Rigidbody* rb) { rb->setMass(0.0f); }, [](Rigidbody* rb) { rb->setMass(1.0f); }},
        {"negative mass", [](Rigidbody* rb) { rb->setMass(-3.0f); }, [](Rigidbody* rb) { rb->setMass(1.0f); }},
        {"NaN mass", [nan](Rigidbody* rb) { rb->setMass(nan); }, [](Rigidbody* rb) { rb->setMass(1.0f); }},
        {"NaN position", [nan](Rigidbody* rb) { rb->transform().setPosition({nan, 4.0f, 0.0f}); },
         [](Rigidbody* rb) { rb->transform().setPosition({0.0f, 4.0f, 0.0f}); }},
        {"degenerate box", [](Rigidbody* rb) { rb->gameObject().getComponent<BoxCollider>()->setSize({1.0f, 0.0f, 1.0f}); },
         [](Rigidbody* rb) { rb->gameObject().getComponent<BoxCollider>()->setSize(glm::vec3(1.0f)); }},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        Rigidbody* rb = s.box("Crate", {0, 5, 0});
        s.seconds(0.2);
        // The pose just before the damage, which the body has to keep while it is faulted.
        glm::vec3 good = rb->transform().position();
        // Captures from here on, across a full second of about 50 steps, so an error repeated at
        // each step would show as a count far above 1.
        LogCapture log;
        c.spoil(rb);
        s.seconds(1.0);
        EXPECT_EQ(log.errorCount(), 1) << c.name;
        EXPECT_TRUE(rb->isFaulted()) << c.name;
        glm::vec3 p = rb->transform().position();
        EXPECT_TRUE(std::isfinite(p.x)) << c.name;
        // Most cases leave the transform alone, so height is enough to show that the body no
        // longer falls. The NaN case overwrote the transform itself, so the whole position has to
        // be restored.
        if (std::string(c.name) != "NaN position") EXPECT_NEAR(p.y, good.y, 1e-4f) << c.name << " stays static";
        else EXPECT_NEAR(glm::length(p - good), 0.0f, 1e-4f) << c.name << " keeps its last good pose";
        c.mend(rb);
        s.seconds(0.5);
        EXPECT_FALSE(rb->isFaulted()) << c.name;
        // The mended body starts from about 4.8, or from 4.0 in the NaN case, and half a second of
        // falling takes off about 1.2. Both end below 3.9.
        EXPECT_LT(rb->transform().position().y, 3.9f) << c.name << " falls again once mended";
    }
}

TEST(Body, InterpolationMovesTheTransformEveryFrame) {
    for (auto mode : {RigidbodyInterpolation::None, RigidbodyInterpolation::Interpolate}) {
        PhysicsScene s;
        Rigidbody* rb = s.box("Crate", {0, 50, 0});
        rb->setInterpolation(mode);
        rb->setUseGravity(false);
        rb->setVelocity({0.0f, 0.0f, 6.0f});
        s.seconds(0.2);
        int still = 0;
        float last = rb->transform().position().z;
        for (int i = 0; i < 60; ++i) {
            s.engine.step();
            float z = rb->transform().position().z;
            // Adds 1 for a frame in which the transform did not move. Exact comparison is right
            // here, because an untouched transform keeps the very same value.
            still += z == last;
            EXPECT_GE(z, last);
            last = z;
        }
        // At 60 frames per second and 50 steps, one frame in six has no step.
        if (mode == RigidbodyInterpolation::None) EXPECT_EQ(still, 10);
        else EXPECT_EQ(still, 0);
        // The simulated position depends on the number of steps alone, so interpolation may change
        // what the transform shows but not where the body is.
        EXPECT_NEAR(rb->position().z, 6.0f * static_cast<float>(s.engine.time().physicsSteps) * 0.02f, 1e-3f);
    }
}

TEST(Body, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    for (auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::ContinuousDynamic}) {
        PhysicsScene s;
        s.staticBox("Wall", {0.0f, 5.0f, 5.0f}, {4.0f, 4.0f, 0.1f});
        GameObject* o = s.object("Bolt", {0.0f, 5.0f, 0.0f});
        o->addComponent<SphereCollider>()->setRadius(0.05f);
        auto* rb = o->addComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setCollisionDetectionMode(mode);
        // At 150 units per second a step covers 3 units, so the bolt goes from z = 3 to z = 6 and
        // is never inside the wall, which is only 0.1 thick, at the end of a step.
        rb->setVelocity({0.0f, 0.0f, 150.0f});
        s.seconds(0.5);
        float z = o->transform().position().z;
        if (mode == CollisionDetectionMode::Discrete) EXPECT_GT(z, 5.0f) << "a discrete body tunnels";
        else EXPECT_LT(z, 5.0f) << "a continuous one does not";
    }
}

TEST(Body, CentreOfMassComesFromTheCollidersUnlessSet) {
    PhysicsScene s;
    GameObject* o = s.object("Dumbbell", {0, 10, 0});
    o->addComponent<BoxCollider>()->setCenter({-1.0f, 0.0f, 0.0f});
    // This child has a collider but no body of its own, so its box counts towards the body of its
    // parent.
    GameObject* heavy = s.object("Heavy", {2.0f, 10.0f, 0.0f}, o);
    heavy->addComponent<BoxCollider>()->setSize({2.0f, 1.0f, 1.0f}); // twice the volume
    auto* rb = o->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    s.oneStep();
    // Volume weighted: (1 * -1 + 2 * 2) / 3 = 1.
    EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-4f);
    // An explicit centre, in the body's local space, replaces the computed one: 10 - 0.5 = 9.5 in
    // the world.
    rb->setCenterOfMass({0.0f, -0.5f, 0.0f});
    s.oneStep();
    EXPECT_NEAR(rb->worldCenterOfMass().y, 9.5f, 1e-4f);
    EXPECT_NEAR(o->transform().position().y, 10.0f, 1e-4f) << "moving the centre of mass does not move the body";
}

TEST(Body, AnInterpolatedBodyMovedByCodeJumpsWithoutSweepingBack) {
    PhysicsScene s;
    Rigidbody* car = s.box("Car", {500.0f, 50.0f, 0.0f});
    car->setInterpolation(RigidbodyInterpolation::Interpolate);
    car->setUseGravity(false);
    car->setVelocity({20.0f, 0.0f, 0.0f});
    s.seconds(0.5);
    float x = car->transform().position().x;
    car->transform().setPosition({x - 400.0f, 50.0f, 0.0f}); // the road relocation
    for (int i = 0; i < 30; ++i) {
        s.engine.step();
        float now = car->transform().position().x;
        ASSERT_GT(now, x - 400.0f - 0.01f) << "frame " << i;
        // The car may get only as far as its speed allows since the jump, 20/60 per frame, plus
        // about one frame of slack. Blending between the old place and the new one would put it up
        // to 400 units beyond this limit.
        ASSERT_LT(now, x - 400.0f + 20.0f * (i + 1) / 60.0f + 0.35f) << "frame " << i << ": never back towards the old place";
    }
    EXPECT_NEAR(car->velocity().x, 20.0f, 1e-3f);
}

TEST(Body, ABodyJoiningOrLeavingLeavesSleepingBodiesElsewhereAsleep) {
    PhysicsScene s;
    s.ground();
    std::vector<Rigidbody*> crates;
    // The crates stand 3 apart and do not touch, so each one has to fall asleep, and stay asleep,
    // by itself.
    for (int i = 0; i < 5; ++i) crates.push_back(s.box("Crate", {3.0f * static_cast<float>(i), 0.5f, 0.0f}));
    s.seconds(4.0);
    // Stops the test if a crate is still awake, since the later checks would then say nothing.
    for (Rigidbody* c : crates) ASSERT_TRUE(c->isSleeping());
    std::vector<glm::vec3> rest;
    for (Rigidbody* c : crates) rest.push_back(c->transform().position());

    // Lands 20 units away from the row, so no contact can be the reason for a crate to wake.
    Rigidbody* visitor = s.box("Visitor", {0.0f, 0.5f, 20.0f});
    s.seconds(0.1);
    // Disabling the component takes the body out of the simulation, the second event that must not
    // disturb the others.
    visitor->setEnabled(false);
    s.seconds(0.1);
    for (std::size_t i = 0; i < crates.size(); ++i) {
        EXPECT_TRUE(crates[i]->isSleeping()) << "crate " << i;
        // Exact equality: a sleeping body's transform must not be shifted even by a rounding
        // error.
        EXPECT_EQ(crates[i]->transform().position(), rest[i]) << "crate " << i;
    }
}
