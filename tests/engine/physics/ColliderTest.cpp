/*
 * Checks how colliders are grouped into bodies and what they collide with, mostly by dropping
 * boxes and reading where they come to rest. Tests build a fresh PhysicsScene, let frames run,
 * then compare heights: a unit box resting on ground whose top is at 0 has its centre at 0.5, and
 * a solid unit box hanging one unit below it lifts that to 1.5. Downward rays through probe() add
 * which body and object own the topmost collider at a spot.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::PhysicsScene;

namespace {

// What a downward ray at (x, z) hits first: the body it belongs to and its object.
struct Probe {
    // Null both when the ray misses and when it hits a collider without a body, so a test
    // expecting null also has to check object, which stays empty on a miss.
    Rigidbody* body = nullptr;
    std::string object;
};
// The ray starts at y = 50, so only surfaces below that height can be found.
Probe probe(float x, float z) {
    RaycastHit hit;
    Probe p;
    if (Physics::raycast({x, 50.0f, z}, {0, -1, 0}, hit)) {
        p.body = hit.rigidbody();
        p.object = hit.collider->gameObject().name();
    }
    return p;
}

} // namespace

TEST(Collider, ChildCollidersJoinTheNearestBodyUpTheHierarchy) {
    PhysicsScene s;
    s.ground();
    Rigidbody* car = s.box("Car", {0.0f, 3.0f, 0.0f}, 10.0f, {2.0f, 1.0f, 2.0f});
    GameObject* slot = s.object("Slot", {0.0f, 3.0f, 3.0f}, &car->gameObject());
    slot->addComponent<BoxCollider>();
    GameObject* inner = s.object("Inner", {0.0f, 3.0f, 3.0f}, slot);
    // A second body between Slot and Bolt: the walk up from Bolt stops here and never reaches the
    // car.
    Rigidbody* part = inner->addComponent<Rigidbody>();
    part->setKinematic(true);
    GameObject* bolt = s.object("Bolt", {0.0f, 4.0f, 3.0f}, inner);
    bolt->addComponent<SphereCollider>()->setRadius(0.2f);

    EXPECT_EQ(slot->getComponent<BoxCollider>()->attachedRigidbody(), car);
    EXPECT_EQ(bolt->getComponent<SphereCollider>()->attachedRigidbody(), part) << "the nearest body wins";
    s.seconds(3.0);
    // The slot's box hangs from the car: the car rests on both, level.
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(slot->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(probe(0.0f, 0.0f).body, car);
    EXPECT_EQ(probe(0.0f, 3.0f).object, "Bolt");
    EXPECT_EQ(probe(0.0f, 3.0f).body, part);
}

TEST(Collider, DetachedChildBelongsToNoBodyAndAttachedOneJoinsItsNewParent) {
    PhysicsScene s;
    s.ground();
    Rigidbody* a = s.box("CarA", {0.0f, 2.0f, 0.0f}, 10.0f);
    Rigidbody* b = s.box("CarB", {10.0f, 2.0f, 0.0f}, 10.0f);
    a->setUseGravity(false);
    b->setUseGravity(false);
    GameObject* door = s.object("Door", {0.0f, 2.0f, 2.0f}, &a->gameObject());
    door->addComponent<BoxCollider>()->setSize({1.0f, 1.0f, 0.2f});
    s.oneStep();
    EXPECT_EQ(probe(0.0f, 2.0f).body, a);

    door->setParent(static_cast<GameObject*>(nullptr));
    s.oneStep();
    EXPECT_EQ(probe(0.0f, 2.0f).object, "Door");
    EXPECT_EQ(probe(0.0f, 2.0f).body, nullptr) << "a detached collider is static";
    // Half a second at 3 units per second takes the car about 1.5 units away, far more than the
    // tolerance on the door.
    a->setVelocity({0.0f, 0.0f, -3.0f});
    s.seconds(0.5);
    EXPECT_NEAR(door->transform().position().z, 2.0f, 1e-5f) << "it no longer moves with the car";

    // Passing false skips keeping the world pose; the local position set next puts the door at
    // (10, 1, 0), directly under CarB.
    door->setParent(&b->gameObject(), false);
    door->transform().setLocalPosition({0.0f, -1.0f, 0.0f});
    s.oneStep();
    EXPECT_EQ(probe(10.0f, 0.0f).body, b) << "it joined the new parent's compound";
    b->setUseGravity(true);
    s.seconds(3.0);
    // B now rests on the door hanging 1 unit below it.
    EXPECT_NEAR(b->transform().position().y, 1.5f, 0.05f);
}

TEST(Collider, DisablingAChildColliderOrItsObjectTakesItOutOfTheBody) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, bool)> set;
    };
    std::vector<Case> cases{
        {"collider", [](GameObject* o, bool on) { o->getComponent<BoxCollider>()->setEnabled(on); }},
        {"object", [](GameObject* o, bool on) { o->setActive(on); }},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        s.ground();
        Rigidbody* car = s.box("Car", {0.0f, 3.0f, 0.0f}, 10.0f);
        GameObject* leg = s.object("Leg", {0.0f, 2.0f, 0.0f}, &car->gameObject());
        leg->addComponent<BoxCollider>();
        s.seconds(3.0);
        EXPECT_NEAR(car->transform().position().y, 1.5f, 0.05f) << c.name << ": standing on its leg";
        c.set(leg, false);
        s.seconds(2.0);
        EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f) << c.name << ": the leg is gone";
        // The car is lifted first because at rest height 0.5 the leg would come back at y = -0.5,
        // buried in the ground.
        car->transform().setPosition({0.0f, 3.0f, 0.0f});
        c.set(leg, true);
        s.seconds(3.0);
        EXPECT_NEAR(car->transform().position().y, 1.5f, 0.05f) << c.name << ": the leg is back";
    }
}

TEST(Collider, TriggersDoNotCollide) {
    PhysicsScene s;
    s.ground();
    // The zone spans y = 0 to 2, so the crate has to pass right through it to reach 0.5.
    GameObject* zone = s.trigger("Zone", {0.0f, 1.0f, 0.0f}, {3.0f, 2.0f, 3.0f});
    (void)zone;
    Rigidbody* rb = s.box("Crate", {0.0f, 4.0f, 0.0f});
    s.seconds(3.0);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f) << "it fell through the trigger onto the ground";
    rb->gameObject().getComponent<BoxCollider>()->setTrigger(true);
    s.seconds(1.0);
    // The ground slab is 1 unit thick, from -1 to 0, so a centre below -1 has left it altogether.
    EXPECT_LT(rb->transform().position().y, -1.0f) << "a body whose only collider is a trigger falls through everything";
}

TEST(Collider, LayersThatDoNotCollidePassThrough) {
    PhysicsScene s;
    GameObject* g = s.ground();
    g->setLayer(9);
    Rigidbody* rb = s.box("Ghost", {0.0f, 2.0f, 0.0f});
    rb->gameObject().setLayer(10);
    s.physics.setLayerCollision(9, 10, false);
    // Set as (9, 10) and asked as (10, 9): the rule holds in either order, and layer 9 against
    // itself is untouched.
    EXPECT_FALSE(s.physics.layersCollide(10, 9));
    EXPECT_TRUE(s.physics.layersCollide(9, 9));
    s.seconds(1.5);
    EXPECT_LT(rb->transform().position().y, -2.0f);
    s.physics.setLayerCollision(9, 10, true);
    rb->transform().setPosition({0.0f, 2.0f, 0.0f});
    // Clears the speed gathered while falling, so the second drop starts from rest.
    rb->setVelocity(glm::vec3(0.0f));
    s.seconds(2.0);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
}

TEST(Collider, StaticTriangleMeshCarriesBodies) {
    PhysicsScene s;
    auto mesh = std::make_shared<CollisionMesh>();
    // Four corners of a 20 by 20 square plus a centre point that only the degenerate triangle
    // uses. The two real triangles are wound so that their normals point up.
    mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {0, 0, 0}};
    mesh->indices = {0, 3, 2, 0, 2, 1, 4, 4, 4}; // the last triangle has no area and is dropped
    GameObject* road = s.object("Road", {0.0f, 1.0f, 0.0f});
    road->addComponent<MeshCollider>()->setMesh(mesh);
    Rigidbody* rb = s.box("Crate", {2.0f, 4.0f, 3.0f});
    s.seconds(3.0);
    EXPECT_NEAR(rb->transform().position().y, 1.5f, 0.05f);
    RaycastHit hit;
    // At x = z = 5 the ray lands exactly on the diagonal shared by both triangles, so a gap along
    // that seam would show as a miss.
    ASSERT_TRUE(Physics::raycast({5.0f, 10.0f, 5.0f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Road");
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
}
