/*
 * Drops, drives and carries bodies into trigger volumes and checks which objects are told about
 * the entry. Each test builds its own PhysicsScene, hangs ContactLog components on the objects it
 * asks about, steps the simulation and compares the names that were logged. The logs go on before
 * the steps that bring the contact, because they can record only what happens afterwards.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/physics/CharacterController.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::ContactLog;
using testing_support::PhysicsScene;

TEST(Trigger, EnterIsReportedOncePerEnteringCollider) {
    PhysicsScene s;
    s.ground();
    GameObject* zone = s.trigger("Zone", {0.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 3.0f});
    auto* zoneLog = zone->addComponent<ContactLog>();
    zoneLog->setEnabled(false); // disabled components hear it too
    Rigidbody* a = s.box("A", {-1.5f, 4.0f, 0.0f});
    Rigidbody* b = s.box("B", {1.5f, 6.0f, 0.0f});
    auto* aLog = a->gameObject().addComponent<ContactLog>();
    s.seconds(4.0); // both fall in and come to rest inside
    EXPECT_EQ(zoneLog->count("A"), 1);
    EXPECT_EQ(zoneLog->count("B"), 1);
    EXPECT_EQ(zoneLog->triggers.size(), 2u);
    EXPECT_EQ(aLog->triggers, std::vector<std::string>{"Zone"}) << "the entering side hears it too";
    EXPECT_TRUE(b->isSleeping()) << "resting inside, asleep, no repeats";

    // Leaving and coming back is a new entry.
    a->transform().setPosition({20.0f, 0.5f, 0.0f});
    s.seconds(0.5);
    a->transform().setPosition({-1.5f, 0.5f, 0.0f});
    s.seconds(0.5);
    EXPECT_EQ(zoneLog->count("A"), 2);
    EXPECT_EQ(zoneLog->count("B"), 1);
}

TEST(Trigger, KinematicBodiesAndCharacterControllersEnterStaticOnesDoNot) {
    PhysicsScene s;
    s.ground();
    GameObject* zone = s.trigger("Ladder", {0.0f, 1.0f, 5.0f}, {2.0f, 2.0f, 2.0f});
    auto* log = zone->addComponent<ContactLog>();
    s.staticBox("Post", {0.5f, 1.0f, 5.0f}, {0.2f, 2.0f, 0.2f}); // static in a static trigger: nothing

    Rigidbody* hand = s.box("Hand", {3.0f, 1.0f, 5.0f}, 1.0f, glm::vec3(0.3f));
    hand->setKinematic(true);
    GameObject* player = s.object("Player", {0.0f, 1.08f, 0.0f});
    auto* cc = player->addComponent<CharacterController>();
    auto* playerLog = player->addComponent<ContactLog>();
    // Post stands inside from the start while the hand and the player are still outside, so an
    // empty log here clears the static pair alone.
    s.seconds(0.2);
    EXPECT_TRUE(log->triggers.empty());

    // Sixty steps take the hand from x = 3 to 0 and the player from z = 0 to 5, both to the middle
    // of the zone. A step covers less than 0.1, so neither can jump over a zone 2 wide.
    for (int i = 0; i < 60; ++i) {
        hand->transform().translate({-3.0f / 60.0f, 0.0f, 0.0f});
        cc->move({0.0f, -0.01f, 5.0f / 60.0f});
        s.engine.step();
    }
    s.seconds(0.2);
    EXPECT_EQ(log->count("Hand"), 1);
    EXPECT_EQ(log->count("Player"), 1);
    EXPECT_EQ(log->count("Post"), 0);
    EXPECT_EQ(log->count("Ground"), 0);
    EXPECT_EQ(playerLog->triggers, std::vector<std::string>{"Ladder"});
}

TEST(Trigger, ATriggerOnABodyReportsToItsObjectAndTheBody) {
    PhysicsScene s;
    s.ground();
    // A car with a filler slot trigger, and a canister carried in with its collider a trigger.
    Rigidbody* car = s.box("Car", {0.0f, 0.5f, 0.0f}, 1000.0f, {2.0f, 1.0f, 4.0f});
    auto* carLog = car->gameObject().addComponent<ContactLog>();
    GameObject* slot = s.object("Filler", {1.2f, 0.7f, -1.0f}, &car->gameObject());
    auto* slotBox = slot->addComponent<BoxCollider>();
    slotBox->setSize(glm::vec3(0.4f));
    slotBox->setTrigger(true);
    auto* slotLog = slot->addComponent<ContactLog>();
    Rigidbody* can = s.box("Canister", {4.0f, 0.7f, -1.0f}, 5.0f, glm::vec3(0.3f));
    // A trigger collider holds nothing up, so with gravity the canister would drop through the
    // ground before it is pushed.
    can->setUseGravity(false);
    can->gameObject().getComponent<BoxCollider>()->setTrigger(true);
    auto* canLog = can->gameObject().addComponent<ContactLog>();
    s.seconds(1.0);
    EXPECT_TRUE(slotLog->triggers.empty());
    can->setVelocity({-2.0f, 0.0f, 0.0f});
    // From x = 4 to 1.3 at speed 2 takes about 1.35 s; the step limit ends the test if the
    // canister never arrives. At 1.3 its near side is at 1.15, past the car's side at 1.
    ASSERT_TRUE(s.engine.stepUntil([&] { return can->transform().position().x < 1.3f; }, 120));
    can->setVelocity(glm::vec3(0.0f)); // held in the slot, clear of the car's body
    s.seconds(0.5);
    EXPECT_EQ(slotLog->triggers, std::vector<std::string>{"Canister"});
    EXPECT_EQ(carLog->triggers, std::vector<std::string>{"Canister"}) << "the body's object hears its trigger";
    // The canister hears the object that carries the collider, not the car whose body the collider
    // belongs to.
    EXPECT_EQ(canLog->triggers, std::vector<std::string>{"Filler"});
    EXPECT_EQ(slotBox->attachedRigidbody(), car);
}
