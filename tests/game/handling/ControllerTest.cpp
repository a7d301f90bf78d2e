// The drag controller in a small scene: the buttons the aim shows, grabbing, carrying, the break
// test, letting go and throwing, eating, and bodies or the hand going away while held.
#include "engine/core/Log.h"
#include "game/car/InterectableObjects.h"
#include "game/handling/CursorProcessor.h"
#include "game/survival/EatItem.h"
#include "game/survival/EatManager.h"
#include "tests/game/handling/HandlingFixture.h"

namespace handling_test {
namespace {

using Grabbex::DraggableRigidbody;
using engine::KeyCode;

// Tests drive the controller as a player does, by key presses and frames. Results are read from
// the body it holds, the buttons shown, the clips playing and the list of hold changes, where true
// marks a take and false a letting go. The camera starts at height 1.7 looking along +z, so a
// target at (0, 1.7, 2) is in the aim.
class ControllerTest : public HandlingFixture {
protected:
    // A crate 2 m ahead at eye height, aimed at.
    DraggableRigidbody* aimedCrate(float mass = 2.0f) {
        // With gravity off the crate stays in the aim however long a test waits. It also gives the
        // body a setting of its own, which later checks expect to find again after it is let go.
        // The step lets the aim find the crate before a grab.
        DraggableRigidbody* crate = looseBox("Crate", vec3(0, 1.7f, 2.0f), mass);
        crate->GetRigidbody()->setUseGravity(false);
        e.step();
        return crate;
    }
    // One key both takes and lets go: with a body in the hand it drops or throws it, otherwise it
    // tries to take what is aimed at. The press runs its frame, so the outcome can be checked
    // right after it.
    void grab() { press(KeyCode::Q); }
    vec3 handLocal() const { return hand->transform().localPosition(); }
    // A slot 2 m ahead: a box collider on a slot object.
    InterectableObjects* slotAhead(const char* tag = "Untagged") {
        engine::GameObject* o = e.createObject("Slot");
        o->transform().setPosition(vec3(0, 1.7f, 2.0f));
        o->addComponent<engine::BoxCollider>()->setSize(vec3(0.6f));
        o->setTag(tag);
        return o->addComponent<InterectableObjects>();
    }
    // That slot with a hood fitted in it, taken off by a grab.
    InterectableObjects* slotWithPartAhead() {
        InterectableObjects* slot = slotAhead();
        // Being the slot's child is what makes the part fitted, as dragObj still points to it
        // after it has been taken off. Its box is smaller than the slot's, so the aim meets the
        // slot and not the part.
        engine::GameObject* part = e.createObject("Hood", &slot->gameObject());
        part->addComponent<engine::BoxCollider>()->setSize(vec3(0.3f));
        part->addComponent<engine::Rigidbody>()->setUseGravity(false);
        slot->dragObj = part->addComponent<DraggableRigidbody>();
        return slot;
    }
};

// The buttons' starting state is part of each case, because it tells a button that was left alone
// from one that was switched. A loose body turns none into grab alone but leaves all three on when
// they were on, so it switches grab on and does not touch the other two.
TEST_F(ControllerTest, TheAimShowsTheButtonsForWhatItFinds) {
    enum Target { kNothing, kLooseBody, kBodyWithHandles, kItsHandle, kModificationSlot, kFittedPart, kRemovedPart,
                  kSeat, kTaggedSlot, kPlainSlot };
    struct Case {
        const char* what;
        Target target;
        std::vector<bool> before, after; // grab, interact, eat
        // Whether the aim ends with a target handle. A loose body and a handle give one; slots
        // show their buttons without it.
        bool targetSet;
    };
    const std::vector<bool> none{false, false, false}, all{true, true, true};
    const Case cases[] = {
        {"nothing", kNothing, all, none, false},
        {"a loose body", kLooseBody, none, {true, false, false}, true},
        {"a loose body keeps interact and eat", kLooseBody, all, all, true},
        {"the own collider of a body with handles", kBodyWithHandles, all, all, false},
        {"the own collider of a body with handles", kBodyWithHandles, none, none, false},
        {"its handle", kItsHandle, none, {true, false, false}, true},
        {"a modification slot", kModificationSlot, none, {true, false, false}, false},
        {"a fitted body part", kFittedPart, none, {true, true, false}, false},
        {"a body part off its slot", kRemovedPart, none, {true, false, false}, false},
        {"a seat", kSeat, none, {false, true, false}, false},
        {"a slot tagged Interact", kTaggedSlot, all, {false, true, false}, false},
        {"a plain slot", kPlainSlot, all, none, false},
    };
    for (const Case& k : cases) {
        std::vector<engine::GameObject*> made;
        auto box = [&](const char* name, vec3 p, float size) {
            engine::GameObject* o = e.createObject(name);
            o->transform().setPosition(p);
            o->addComponent<engine::BoxCollider>()->setSize(vec3(size));
            made.push_back(o);
            return o;
        };
        const vec3 ahead(0, 1.7f, 2.0f);
        switch (k.target) {
        case kNothing: break;
        case kLooseBody: box("Body", ahead, 0.4f)->addComponent<DraggableRigidbody>(); break;
        case kBodyWithHandles:
        case kItsHandle: {
            // The handle's own collider sits to the side for the first, in the aim for the second.
            engine::GameObject* o = box("Body", ahead + vec3(k.target == kItsHandle ? 1.0f : 0.0f, 0, 0), 0.4f);
            // Adding the draggable brings a Rigidbody with it, which is why one can be fetched
            // below without having been added.
            auto* body = o->addComponent<DraggableRigidbody>();
            engine::GameObject* h = e.createObject("Handle", o);
            h->transform().setPosition(k.target == kItsHandle ? ahead - vec3(0, 0, 0.3f) : ahead + vec3(1.5f, 0, 0));
            h->addComponent<engine::BoxCollider>()->setSize(vec3(0.2f));
            h->addComponent<Grabbex::DraggableRigidbodyHandle>();
            // The search runs after the handle has been added, or the body would count as one
            // without handles and be grabbed by its own collider.
            body->FindHandles();
            o->getComponent<engine::Rigidbody>()->setUseGravity(false);
            break;
        }
        default: {
            const char* tag = k.target == kTaggedSlot ? "Interact" : "Untagged";
            InterectableObjects* slot = box("Slot", ahead, 0.6f)->addComponent<InterectableObjects>();
            slot->gameObject().setTag(tag);
            if (k.target == kModificationSlot) slot->modifacation = true;
            if (k.target == kSeat) slot->thisInteractibe = TypeInteract::seatCar;
            if (k.target == kFittedPart || k.target == kRemovedPart) {
                // The part stands at z = 4, behind the slot's box that spans 1.7 to 2.3, so the
                // aim meets the slot in both cases.
                engine::GameObject* part = box("Door", ahead + vec3(0, 0, 2), 0.2f);
                slot->dragObj = part->addComponent<DraggableRigidbody>();
                part->getComponent<engine::Rigidbody>()->setKinematic(true);
                // The parent is the one difference between the two part cases: dragObj is set in
                // both, but interact shows just for the part that is still a child of its slot.
                if (k.target == kFittedPart) part->setParent(&slot->gameObject());
            }
        }
        }
        for (std::size_t i = 0; i < 3; ++i) buttons()[i]->setActive(k.before[i]);
        e.stepFrames(2);
        EXPECT_EQ(shown(), k.after) << k.what;
        EXPECT_EQ(controller->TargetHandle() != nullptr, k.targetSet) << k.what;
        // The targets share one spot, so the last one must be gone, with a frame passed, before
        // the next is built there.
        for (engine::GameObject* o : made) e.destroy(o);
        e.step();
    }
}

// The hand starts where it took the crate, 2.0 ahead, and then settles at 1.98 with the crate
// following it. The crate is a trigger during the carry and gets its solid collider back when the
// joint breaks.
TEST_F(ControllerTest, ACarriedBodyIsHeldOnePointNineEightAheadAndDroppedPastNineUnits) {
    DraggableRigidbody* crate = aimedCrate();
    grab();
    ASSERT_EQ(controller->HeldBody(), crate);
    EXPECT_TRUE(controller->IsCarrying());
    EXPECT_EQ(holds, std::vector<bool>{true});
    EXPECT_EQ(playing(grabClip), 1);
    EXPECT_TRUE(crate->gameObject().getComponent<engine::Collider>()->isTrigger()) << "passes through everything";
    EXPECT_NEAR(glm::length(handLocal() - vec3(0, 0, 2.0f)), 0.0f, 0.01f) << "the hand starts on the handle";
    seconds(2.0);
    EXPECT_NEAR(handLocal().z, 1.98f, 0.005f);
    EXPECT_NEAR(glm::distance(crate->transform().position(), vec3(0, 1.7f, 1.98f)), 0.0f, 0.02f);
    EXPECT_TRUE(shown()[0]) << "the drop button stays while carrying";

    // The break test runs before the joint pulls: put the hand 8.9 and then 9.1 units away.
    for (float gap : {8.9f, 9.1f}) {
        // The shift first brings the hand onto the crate and then adds the gap, so the distance is
        // exactly 8.9 or 9.1 however far the crate was lagging.
        vec3 shift = crate->transform().position() + vec3(gap, 0, 0) - hand->transform().position();
        cameraObject->transform().translate(shift);
        oneStep();
        EXPECT_EQ(controller->Joint() == nullptr, gap > 9.0f) << gap;
        cameraObject->transform().translate(-shift);
        // After the gap of 8.9 the crate is still held and has been pulled aside, so it gets a
        // second to settle before the next gap is measured.
        if (gap < 9.0f) seconds(1.0);
    }
    EXPECT_FALSE(controller->IsCarrying());
    EXPECT_EQ(holds.back(), false);
    EXPECT_FALSE(crate->gameObject().getComponent<engine::Collider>()->isTrigger());
}

// A carry says so once as it starts; the line of every later frame of it is a debug line.
TEST_F(ControllerTest, ACarryLogsOneLineAsItStartsAndItsLaterFramesOnlyAtTheDebugLevel) {
    DraggableRigidbody* crate = aimedCrate();
    engine::LogCapture log;
    auto carried = [&](engine::LogLevel level) {
        int n = 0;
        for (const engine::LogLine& l : log.lines()) n += l.text == "GRABpRESS" && l.level == level;
        return n;
    };
    // The second carry shows that the normal line comes once for each carry and not once for the
    // controller's lifetime.
    for (int carry = 1; carry <= 2; ++carry) {
        grab(); // the frame of the pick is the carry's first
        ASSERT_EQ(controller->HeldBody(), crate) << carry;
        seconds(1.0);
        grab();
        ASSERT_FALSE(controller->IsCarrying()) << carry;
        EXPECT_EQ(carried(engine::LogLevel::Normal), carry);
        // One second is 60 frames, so the debug count is 60 after the first carry and 120 after
        // the second. The frame of the pick logs the normal line instead, and the frame of the
        // drop adds none.
        EXPECT_EQ(carried(engine::LogLevel::Debug), 60 * carry) << "one a frame after the first";
    }
}

// The hand is moved 20 units away at once, far past the limit of nine, so the grace time alone
// keeps the joint. The half second ends between the 24th and the 28th physics step.
TEST_F(ControllerTest, TheBreakTestWaitsHalfASecondAfterAGrab) {
    DraggableRigidbody* locked = aimedCrate();
    locked->GetRigidbody()->setKinematic(true); // fixed: the pull cannot move it
    grab();
    ASSERT_NE(controller->Joint(), nullptr);
    cameraObject->transform().translate(vec3(20, 0, 0));
    std::int64_t start = e.time().physicsSteps;
    // Physics steps are counted rather than frames, because a frame need not contain exactly one
    // of them.
    e.stepUntil([&] { return e.time().physicsSteps - start >= 24; }, 100);
    EXPECT_NE(controller->Joint(), nullptr) << "within the grace time";
    e.stepUntil([&] { return e.time().physicsSteps - start >= 28; }, 100);
    EXPECT_EQ(controller->Joint(), nullptr);
}

// A kinematic body cannot be turned or drawn closer, so the joint has no angular spring and the
// hand does not move to the carrying distance.
TEST_F(ControllerTest, AFixedBodyGetsTheLinearPullOnlyAndTheHandStaysWhereItTookIt) {
    DraggableRigidbody* locked = aimedCrate();
    locked->GetRigidbody()->setKinematic(true);
    grab();
    engine::ConfigurableJoint* joint = controller->Joint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->xMotion, engine::JointMotion::Free);
    EXPECT_EQ(joint->angularXDrive.positionSpring, 0.0f);
    EXPECT_EQ(joint->xDrive.positionSpring, 80.0f);
    seconds(1.0);
    // The tolerance of 0.01 is tight enough to tell the 2.0 of the grab from the 1.98 at which a
    // carried body settles.
    EXPECT_NEAR(handLocal().z, 2.0f, 0.01f);
}

// What decides between drop and throw is how far the handle trails the hand at the moment of
// release: 0.1 is a drop and 0.5 a throw. The two outcomes play different clips.
TEST_F(ControllerTest, LettingGoWithTheHandleNearIsADropAndFarBehindAFlick) {
    struct Case {
        float trail; // how far the handle trails the hand at the release
        bool thrown;
    };
    for (const Case& k : {Case{0.1f, false}, Case{0.5f, true}}) {
        DraggableRigidbody* crate = aimedCrate(2.0f);
        grab();
        seconds(1.5);
        ASSERT_EQ(controller->HeldBody(), crate);
        // Move the view in a frame without a physics step, so the body has not followed yet.
        vec3 before = crate->GetRigidbody()->velocity();
        // The hand is placed relative to the crate's present position, which makes the trail exact
        // even if the crate had not fully settled.
        cameraObject->transform().translate(vec3(k.trail, 0, 0) + crate->transform().position() - hand->transform().position());
        platform::VirtualInput::pressKey(KeyCode::Q);
        std::int64_t steps = e.time().physicsSteps;
        // A frame of one millisecond is too short for a physics step here, and the assertion after
        // it makes sure. With a step in between, the joint would pull the crate and change both
        // the trail and the velocity.
        e.frame(0.001);
        ASSERT_EQ(e.time().physicsSteps, steps);
        EXPECT_EQ(controller->HeldBody(), nullptr);
        EXPECT_EQ(playing(throwClip), k.thrown ? 1 : 0) << k.trail;
        EXPECT_EQ(playing(releaseClip), k.thrown ? 0 : 1) << k.trail;
        vec3 push = crate->GetRigidbody()->velocity() - before;
        // The throw adds speed in proportion to the trail and divided by the mass: 20 * 0.5 / 2 =
        // 5 units a second. Subtracting the velocity from before the release leaves just that
        // push.
        EXPECT_NEAR(push.x, k.thrown ? 20.0f * k.trail / 2.0f : 0.0f, 0.05f) << k.trail;
        EXPECT_FALSE(crate->GetRigidbody()->useGravity()) << "its own setting back";
        e.destroy(&crate->gameObject());
        // The view goes back to its start so that the next crate, built at the same place, is in
        // the aim again.
        cameraObject->transform().setPosition(vec3(0, 1.7f, 0));
        seconds(0.5);
    }
}

// If carry mode stayed on after a miss, the next press would count as letting go instead of as a
// new try.
TEST_F(ControllerTest, AGrabOnNothingTurnsCarryModeStraightOff) {
    grab();
    EXPECT_FALSE(controller->IsCarrying());
    EXPECT_EQ(controller->HeldBody(), nullptr);
    EXPECT_EQ(playing(grabClip), 0);
}

// The grip through a play of each way into and out of it.
TEST_F(ControllerTest, TheGripSaysWhatTheHandsAreDoing) {
    using Grip = Grabbex::DraggableRigidbodyController::Grip;
    // A grip whose body is away (on an inactive object): the pick finds it and cannot take it.
    engine::GameObject* away = e.createObject("Away");
    // The body sits on an inactive object while the grip that points to it is active, so a pick
    // can find a handle whose body cannot be taken.
    auto* awayBody = away->addComponent<DraggableRigidbody>();
    away->setActive(false);
    engine::GameObject* grip = e.createObject("Grip");
    grip->transform().setPosition(vec3(0, 1.7f, 2.0f));
    grip->addComponent<engine::BoxCollider>()->setSize(vec3(0.3f));
    grip->addComponent<Grabbex::DraggableRigidbodyHandle>()->SetRigidbodyDrag(awayBody);
    DraggableRigidbody* crate = nullptr;
    // The steps build on each other and must keep their order: the crate made in the fourth is
    // dropped in the fifth and taken again in the sixth, where deactivating it also clears the aim
    // for the slot that follows.
    const struct {
        const char* what;
        std::function<void()> act;
        Grip after;
    } steps[] = {
        {"at the start", [] {}, Grip::EmptyHanded},
        {"a grab aimed at a grip whose body is away", [&] { grab(); }, Grip::Reaching},
        {"a grab at nothing", [&] { e.destroy(grip); e.step(); grab(); }, Grip::EmptyHanded},
        {"a grab aimed at a crate", [&] { crate = aimedCrate(); grab(); }, Grip::Carrying},
        {"a grab while carrying", [&] { grab(); }, Grip::EmptyHanded},
        {"the crate taken again and deactivated", [&] { grab(); crate->gameObject().setActive(false); e.step(); },
         Grip::EmptyHanded},
        {"a part taken off its slot", [&] {
             slotWithPartAhead();
             e.step();
             grab();
         }, Grip::Holding},
        {"a grab while holding", [&] { grab(); }, Grip::EmptyHanded},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(static_cast<int>(controller->grip()), static_cast<int>(step.after)) << step.what;
        // Carry mode covers reaching as well as carrying. Holding a part taken off a slot is not
        // carry mode, although the hands are full.
        EXPECT_EQ(controller->IsCarrying(), step.after == Grip::Reaching || step.after == Grip::Carrying) << step.what;
    }
}

// The hand is moved a whole unit, more than the 0.5 that throws a crate in the flick test, and the
// short frame gives the body no time to follow. The release must still be a plain drop.
TEST_F(ControllerTest, ABodyWithoutInertiaIsNeverThrown) {
    DraggableRigidbody* crate = aimedCrate();
    crate->m_inertia = false;
    grab();
    seconds(1.0);
    cameraObject->transform().translate(vec3(1, 0, 0));
    platform::VirtualInput::pressKey(KeyCode::Q);
    e.frame(0.001);
    EXPECT_EQ(playing(throwClip), 0);
    EXPECT_EQ(playing(releaseClip), 1);
}

TEST_F(ControllerTest, AHeldBodyDeactivatedOrDestroyedByOtherCodeIsLetGoAtOnce) {
    for (bool destroy : {false, true}) {
        // The list gathers changes from both rounds, so it is emptied for the exact comparison
        // below.
        holds.clear();
        DraggableRigidbody* crate = aimedCrate();
        // A weak reference lets the test ask whether the object still exists instead of using a
        // pointer that may be dead.
        engine::Weak<engine::GameObject> object(&crate->gameObject());
        grab();
        seconds(0.5);
        ASSERT_NE(controller->Joint(), nullptr);
        if (destroy) e.destroy(&crate->gameObject());
        else crate->gameObject().setActive(false);
        e.step();
        EXPECT_EQ(controller->HeldBody(), nullptr) << destroy;
        EXPECT_FALSE(controller->IsCarrying()) << destroy;
        EXPECT_EQ(holds, (std::vector<bool>{true, false})) << destroy;
        EXPECT_EQ(playing(releaseClip) + playing(throwClip), 0) << "quietly";
        if (!destroy) {
            // The joint is looked for after one more frame, when its removal has taken effect. The
            // object is still inactive then, so the cleanup must not depend on it being switched
            // on again.
            e.step();
            ASSERT_TRUE(object);
            EXPECT_EQ(object->getComponent<engine::ConfigurableJoint>(), nullptr) << "no joint left behind";
            object->setActive(true);
            e.step();
            // Gravity, interpolation and the trigger flag were changed for the carry. They are
            // checked once the body is active again, because a body that keeps the carrying values
            // would come back without its solid collider.
            EXPECT_FALSE(crate->GetRigidbody()->useGravity()) << "its own setting back";
            EXPECT_EQ(crate->GetRigidbody()->interpolation(), engine::RigidbodyInterpolation::None);
            EXPECT_FALSE(object->getComponent<engine::Collider>()->isTrigger());
            e.destroy(object.get());
            e.step();
        }
    }
}

// The aim and the hand can be lost separately. With the hand inactive nothing can be grabbed, but
// aiming through another camera still works for interaction.
TEST_F(ControllerTest, WithoutTheHandNothingIsGrabbedAndAHeldBodyIsDropped) {
    // Getting into a car switches the walking camera, and the hand under it, off.
    DraggableRigidbody* crate = aimedCrate();
    grab();
    seconds(0.5);
    cameraObject->setActive(false);
    e.step();
    EXPECT_EQ(controller->HeldBody(), nullptr);
    EXPECT_FALSE(controller->IsCarrying());
    EXPECT_EQ(holds.back(), false);
    EXPECT_FALSE(crate->gameObject().getComponent<engine::Collider>()->isTrigger());

    // The aim goes through the car's camera from now on.
    engine::GameObject* carCamera = e.createObject("CarCamera");
    carCamera->transform().setPosition(vec3(0, 1.7f, 0));
    // Just the camera used for aiming is replaced. The hand stays under the walking camera that
    // was switched off, so the crate is in the aim and yet cannot be taken.
    controller->m_camera = carCamera->addComponent<engine::Camera>();
    crate->transform().setPosition(vec3(0, 1.7f, 2.0f));
    crate->GetRigidbody()->setUseGravity(false);
    e.step();
    grab();
    EXPECT_EQ(controller->HeldBody(), nullptr);
    EXPECT_FALSE(shown()[0]) << "no grab button";

    e.destroy(&crate->gameObject());
    InterectableObjects* seat = slotAhead();
    // A seat needs no hand to be used, which makes it the case where interact must survive while
    // grab is gone.
    seat->thisInteractibe = TypeInteract::seatCar;
    engine::LogCapture log;
    e.step();
    EXPECT_TRUE(shown()[1]) << "the interact button still shows";
    press(KeyCode::E);
    EXPECT_TRUE(log.contains("GRABBED")) << "and the interact command reaches the slot";
}

// Eating takes the values from the carried item, adds them to the meters and ends the carry:
// health goes from 50 to 50 + 20 = 70 and the water meter from 40 to 40 + 30 = 70. The item is
// deactivated, not destroyed, so its object can still be checked.
TEST_F(ControllerTest, TheEatCommandEatsTheCarriedItem) {
    engine::GameObject* managers = e.find("GamesManagers");
    auto* meters = managers->addComponent<EatManager>();
    // With no drain over time the meter still stands at 40 when the item is eaten, so the sum can
    // be compared exactly.
    meters->dehydrationRate = 0.0f;
    meters->currentHealth = 50.0f;
    meters->currentDehydration = 40.0f;
    DraggableRigidbody* bottle = aimedCrate();
    bottle->gameObject().setName("WaterBottle");
    bottle->gameObject().setTag("Eat");
    auto* food = bottle->gameObject().addComponent<EatItem>();
    food->Eat = 20.0f;
    food->Water = 30.0f;
    grab();
    e.step();
    EXPECT_TRUE(shown()[2]) << "the eat button shows while carrying food";
    engine::LogCapture log;
    press(KeyCode::G);
    EXPECT_TRUE(log.contains("WaterBottle"));
    EXPECT_FLOAT_EQ(meters->currentHealth, 70.0f);
    EXPECT_FLOAT_EQ(meters->currentDehydration, 70.0f);
    EXPECT_FALSE(bottle->gameObject().activeSelf());
    EXPECT_FALSE(controller->IsCarrying());
    EXPECT_EQ(holds.back(), false);
    // Either clip will do, since it depends on how far the item trails the hand at that moment.
    // The sum of one shows that it was let go once.
    EXPECT_EQ(playing(releaseClip) + playing(throwClip), 1) << "let go with the throw test";
    e.step();
    EXPECT_FALSE(shown()[2]);
}

// The slot gives the part to the hand, while the pick itself finds no handle. The part is
// therefore held with carry mode off, yet the same key still lets it go.
TEST_F(ControllerTest, TakingAPartOffItsSlotHoldsItWithoutCarryMode) {
    InterectableObjects* slot = slotWithPartAhead();
    e.step();
    engine::LogCapture log;
    grab();
    EXPECT_TRUE(log.contains("getDoor"));
    EXPECT_EQ(controller->HeldBody(), slot->dragObj.get());
    EXPECT_FALSE(controller->IsCarrying()) << "the pick found no handle on the slot";
    seconds(0.5);
    // A carried body would bring the hand to 1.98, which lies outside this tolerance.
    EXPECT_NEAR(handLocal().z, 2.0f, 0.01f) << "the hand stays where it took the part";
    EXPECT_TRUE(shown()[0]) << "the grab button is the drop button";
    grab();
    EXPECT_EQ(controller->HeldBody(), nullptr);
}

// The part in the hand must be let go before the engine is taken, or two bodies would be held at
// once. The engine starts about 28 units away, so finding it in front of the camera shows that it
// was moved there and not just joined.
TEST_F(ControllerTest, TheDeveloperKeyFetchesTheEngineLettingGoOfWhatWasHeldFirst) {
    InterectableObjects* slot = slotWithPartAhead();
    DraggableRigidbody* engineBlock = looseBox("Engine", vec3(20, 0.3f, 20), 40.0f, vec3(0.6f));
    controller->ENGINE = engineBlock;
    e.step();
    grab();
    ASSERT_EQ(controller->HeldBody(), slot->dragObj.get());
    seconds(0.5);

    input.keyDown(KeyCode::M);
    e.step();
    input.keyUp(KeyCode::M);
    EXPECT_EQ(controller->HeldBody(), engineBlock);
    EXPECT_FALSE(controller->IsCarrying());
    EXPECT_EQ(playing(releaseClip), 1) << "the part let go without a throw";
    EXPECT_EQ(playing(throwClip), 0);
    // The three entries are the part taken, the part let go and the engine taken, in that order.
    EXPECT_EQ(holds, (std::vector<bool>{true, false, true}));
    EXPECT_NEAR(glm::distance(engineBlock->transform().position(), vec3(0, 1.7f, 1.5f)), 0.0f, 0.05f)
        << "fetched 1.5 ahead of the camera";
}

// One of the three cursor objects is active at a time: the base one with nothing in the aim, the
// interactive one over a target, and the hold one while a body is held, even though that body is
// still in the aim.
TEST_F(ControllerTest, TheCursorShowsAimAndHold) {
    engine::GameObject* cursor = e.createObject("Cursor");
    auto* processor = cursor->addComponent<Grabbex::CursorProcessor>();
    engine::GameObject* base = e.createObject("Base", cursor);
    engine::GameObject* over = e.createObject("Over", cursor);
    engine::GameObject* holding = e.createObject("Holding", cursor);
    processor->m_baseCursor = base;
    processor->m_interactiveCursor = over;
    processor->m_interactiveHoldCursor = holding;
    // The two other cursors start hidden, so they are seen later only if the processor switches
    // them on.
    over->setActive(false);
    holding->setActive(false);
    auto states = [&] { return std::vector<bool>{base->activeSelf(), over->activeSelf(), holding->activeSelf()}; };
    e.step();

    aimedCrate();
    e.step();
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    grab();
    // The hold cursor is there in the frame of the grab itself. After the drop below, one more
    // frame runs before the cursor is compared.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    grab();
    e.step();
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    // Looking the opposite way leaves the crate behind the camera, so nothing is in the aim and
    // the base cursor returns.
    lookAt(vec3(0, 1.7f, -5));
    e.step();
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));

    engine::LogCapture log;
    cursor->setActive(false);
    EXPECT_TRUE(log.contains("Otpiska"));
}

} // namespace
} // namespace handling_test
