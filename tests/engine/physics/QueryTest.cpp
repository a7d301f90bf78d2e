/*
 * Checks rays and sphere overlaps against scenes laid out mostly along the z axis, so that the
 * expected hit and its distance follow from the boxes' front faces: a unit box centred at z = 5 is
 * met at 4.5. Masks, trigger handling and an ignored body are varied in tables of cases over the
 * same layout, and the name of the first object hit tells which filter applied. Some tests move
 * objects or change layers between queries, to show that a query sees the scene as it now stands.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using testing_support::PhysicsScene;

namespace {

// Keeps the order of the query's result, because the overlap test compares order as well as
// content.
std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    return out;
}

// A row of boxes along z, one per layer setting, for masks.
struct Row {
    // Front faces lie at z = 1.5, 3.5, 5.5 and 7.5, so a ray from the origin meets Near, Zone, Car
    // and Wall in that order, and each one filtered out reveals the next.
    PhysicsScene s;
    Row() {
        s.staticBox("Near", {0, 0, 2}, glm::vec3(1.0f))->setLayer(Layers::kIgnoreRaycast);
        s.trigger("Zone", {0, 0, 4}, glm::vec3(1.0f));
        s.staticBox("Car", {0, 0, 6}, glm::vec3(1.0f))->setLayer(8);
        s.staticBox("Wall", {0, 0, 8}, glm::vec3(1.0f));
    }
};

} // namespace

TEST(Query, RayGivesTheNearestHitWithPointNormalAndDistance) {
    PhysicsScene s;
    s.staticBox("Far", {0, 0, 10}, glm::vec3(2.0f));
    Rigidbody* crate = s.box("Crate", {0, 0, 5});
    crate->setUseGravity(false);
    RaycastHit hit;
    // The direction has length 2, yet the distance is expected in world units: 4.5, not 2.25.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
    EXPECT_EQ(hit.rigidbody(), crate);
    EXPECT_EQ(hit.transform(), &crate->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The crate's face is at 4.5, so a reach of 4.4 falls just short.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 4.4f)) << "beyond the maximum distance";
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 1, 0}));

    // Moved by code in this frame, found where it now is.
    crate->transform().setPosition({0, 0, 2});
    // No frame runs between the move and this ray, so the query itself has to pick up the new
    // position: centre 2, face 1.5.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST(Query, RayMasksIgnoreRaycastAndTriggers) {
    struct Case {
        const char* what;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        const char* first;
    };
    // Zone and Wall are on layer 0, Car is on 8. With triggers ignored and only layer 0 allowed,
    // for example, Near and Car fail the mask and Zone is a trigger, which leaves Wall.
    const Case cases[] = {
        {"default mask skips Ignore Raycast", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, "Zone"},
        {"every layer", Layers::kAll, QueryTriggerInteraction::Collide, "Near"},
        {"triggers ignored", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, "Car"},
        {"car layer only", Layers::mask(8), QueryTriggerInteraction::Collide, "Car"},
        {"default layer only, no triggers", Layers::mask(0), QueryTriggerInteraction::Ignore, "Wall"},
    };
    Row row;
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask, c.triggers)) << c.what;
        EXPECT_EQ(hit.collider->gameObject().name(), c.first) << c.what;
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, Layers::mask(5))) << "nothing on that layer";
}

TEST(Query, SphereOverlapFindsEveryColliderInCreationOrderByMask) {
    Row row;
    // Hangs above the row with its underside at y = 0.95, inside a sphere of radius 1.6 around z =
    // 5. It is made last, so it must be listed last although its z lies between Zone and Car.
    Rigidbody* crate = row.s.box("Crate", {0.0f, 1.2f, 5.0f}, 1.0f, glm::vec3(0.5f));
    crate->setUseGravity(false);
    // The sphere covers z = 3.4 to 6.6 on the axis, which reaches Zone and Car but neither Near,
    // ending at 2.5, nor Wall, starting at 7.5.
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 5}, 1.6f)), (std::vector<std::string>{"Zone", "Car", "Crate"}));
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 4}, 10.0f)),
              (std::vector<std::string>{"Near", "Zone", "Car", "Wall", "Crate"}))
        << "the default mask is every layer, Ignore Raycast included";
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 4}, 10.0f, Layers::mask(8))), std::vector<std::string>{"Car"});
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 4}, 10.0f, Layers::kAll, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Near", "Car", "Wall", "Crate"}));
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 20}, 1.0f).empty());
    // The centre lies inside Zone, yet a radius of zero finds nothing.
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 4}, 0.0f).empty());
}

TEST(Query, ChildCollidersAreMaskedByTheirOwnLayer) {
    PhysicsScene s;
    Rigidbody* car = s.box("Car", {0, 0, 5}, 1000.0f, {2.0f, 1.0f, 2.0f});
    car->setUseGravity(false);
    car->gameObject().setLayer(8);
    // The slot fills z = 3 to 4, right in front of the car's face at 4. Both belong to one body,
    // so the mask has to be applied per collider: the body's layer 8 would let the slot through.
    GameObject* slot = s.object("Slot", {0, 0, 3.5f}, &car->gameObject());
    slot->setLayer(Layers::kIgnoreRaycast);
    slot->addComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Car") << "the slot on Ignore Raycast is skipped";
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, Layers::kAll));
    EXPECT_EQ(hit.collider->gameObject().name(), "Slot");
    EXPECT_EQ(hit.rigidbody(), car);
}

TEST(Query, ARayFromInsideACharacterControllerDoesNotHitIt) {
    PhysicsScene s;
    s.ground();
    GameObject* player = s.object("Player", {0, 1.08f, 0});
    auto* cc = player->addComponent<CharacterController>();
    // Starts at the very top of the controller's bounds, where its own capsule would be the first
    // thing to get in the way.
    glm::vec3 head(0.0f, cc->bounds().max().y, 0.0f);
    EXPECT_FALSE(Physics::raycast(head, {0, 1, 0}, 1.0f)) << "the head-clearance ray sees nothing above";
    // The underside is at y = 2.5, within one unit of the head.
    s.staticBox("Ceiling", {0, 2.6f, 0}, {2.0f, 0.2f, 2.0f});
    EXPECT_TRUE(Physics::raycast(head, {0, 1, 0}, 1.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, cc) << "from outside, the capsule is hit";
    // Starting at z = -5, a distance of 4.5 puts the capsule's surface at z = -0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

namespace {

struct Moved {
    // The returned change holds pointers to objects in the scene it was built in, so it must be
    // called while that scene still exists.
    const char* what;
    // Builds what the ray will meet; returns the change to make once the world has been synced.
    std::function<std::function<void()>(PhysicsScene&)> build;
    const char* hit; // name of the object hit after the change
    // From the origin to the front face after the change.
    float distance;
};

} // namespace

TEST(Query, RaysSeeCollidersWhereAChangeAboveThemPutThem) {
    const Moved cases[] = {
        {"a static box whose parent moved",
         [](PhysicsScene& s) {
             GameObject* holder = s.object("Holder", {0, 0, 5});
             s.object("Box", {0, 0, 5}, holder)->addComponent<BoxCollider>()->setSize(glm::vec3(1.0f));
             // The box keeps its zero offset from the holder and moves with it to z = 10, which
             // puts its face at 9.5.
             return std::function<void()>([holder] { holder->transform().setPosition({0, 0, 10}); });
         },
         "Box", 9.5f},
        {"a body's collider whose middle object moved",
         [](PhysicsScene& s) {
             GameObject* car = s.object("Car", {0, 0, 5});
             // Kinematic, so gravity doesn't move the car during the frame that follows the
             // change.
             car->addComponent<Rigidbody>()->setKinematic(true);
             GameObject* arm = s.object("Arm", {0, 0, 5}, car);
             s.object("Bumper", {0, 0, 5}, arm)->addComponent<BoxCollider>()->setSize(glm::vec3(1.0f));
             // Arm goes to 5 + 3 = 8 and Bumper with it, face at 7.5, while the car that owns the
             // collider stays where it is.
             return std::function<void()>([arm] { arm->transform().setLocalPosition({0, 0, 3}); });
         },
         "Bumper", 7.5f},
        {"a static box moved to a layer rays ignore",
         [](PhysicsScene& s) {
             GameObject* near = s.staticBox("Near", {0, 0, 3}, glm::vec3(1.0f));
             s.staticBox("Wall", {0, 0, 8}, glm::vec3(1.0f));
             return std::function<void()>([near] { near->setLayer(Layers::kIgnoreRaycast); });
         },
         "Wall", 7.5f},
    };
    for (const Moved& m : cases) {
        PhysicsScene s;
        std::function<void()> change = m.build(s);
        RaycastHit before;
        // Queried before the change so that the colliders are already in the world at their old
        // places; otherwise the second ray might only show that a first build works.
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, before)) << m.what;
        change();
        s.engine.step();
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit)) << m.what;
        EXPECT_EQ(hit.collider->gameObject().name(), m.hit) << m.what;
        EXPECT_NEAR(hit.distance, m.distance, 1e-3f) << m.what;
    }
}

// A car's wheel rays leave out the car itself: every solid part of the ignored body, however
// deep below it, and its own triggers, while another body right behind it is still hit.
TEST(Query, ARayLeavesOutEveryColliderOfTheIgnoredBody) {
    // Everything sits on the ray's line, nearest first: Car at 2.5, Door at 4, Handle at 5.2, Zone
    // at 6, Trailer at 8.5 and Wall at 11.5. A part of the car that was not left out would
    // therefore be hit before the trailer.
    PhysicsScene s;
    s.staticBox("Wall", {0, 0, 12}, glm::vec3(1.0f));
    Rigidbody* car = s.box("Car", {0, 0, 3});
    car->setUseGravity(false);
    GameObject* door = s.object("Door", {0, 0, 4.5f}, &car->gameObject());
    door->addComponent<BoxCollider>()->setSize(glm::vec3(1.0f));
    GameObject* handle = s.object("Handle", {0, 0, 5.5f}, door);
    handle->addComponent<SphereCollider>()->setRadius(0.3f);
    GameObject* zone = s.object("Zone", {0, 0, 6.5f}, &car->gameObject());
    zone->addComponent<BoxCollider>()->setTrigger(true);
    Rigidbody* trailer = s.box("Trailer", {0, 0, 9});
    trailer->setUseGravity(false);
    s.engine.frame(0.02);

    struct Case {
        const char* what;
        const Rigidbody* ignore;
        QueryTriggerInteraction triggers;
        const char* hit;
    };
    // Zone matters only in the third case: triggers count there, so it would be hit at 6 if the
    // car's own triggers were not left out too. The last case shows that ignoring a body further
    // back doesn't change the nearest hit.
    const Case cases[] = {
        {"nothing left out", nullptr, QueryTriggerInteraction::Ignore, "Car"},
        {"the car left out", car, QueryTriggerInteraction::Ignore, "Trailer"},
        {"the car left out, triggers seen", car, QueryTriggerInteraction::Collide, "Trailer"},
        {"the trailer left out", trailer, QueryTriggerInteraction::Ignore, "Car"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::kDefaultRaycastLayers, c.triggers, c.ignore));
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
    }
}
