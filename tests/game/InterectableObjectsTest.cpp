// The slots of a car: hinged panels, the seat, detachable body parts and modification slots.
#include "tests/game/CarSlotFixture.h"

#include "engine/core/Layers.h"
#include "engine/core/Time.h"

#include <cmath>

using glm::vec3;
using testing_support::CarSlotFixture;

namespace {

// Adds to the car slot scene the means to follow a hinge frame by frame and to reach a wheel hub
// of the current car.
class SlotTest : public CarSlotFixture {
protected:
    float angle(InterectableObjects* s) const {
        // The axis value is used as an index into the Euler angles, so the enumerators must stay
        // in the order x, y, z from 0. Angles come back within the circle: an opening of -60 reads
        // as 300.
        return s->transform().localEulerAngles()[static_cast<int>(s->axisRotation)];
    }
    // Frames until the swing ends, recording the angle after each; then one more, in which the
    // swing routine sees the end.
    std::vector<float> swing(InterectableObjects* s) {
        std::vector<float> angles;
        // The limit of 200 frames ends the loop if a swing never finishes. With no swing under way
        // the result is empty, which callers have to check before relying on it.
        for (int i = 0; i < 200 && s->OpenTime() < 1.0f; ++i) {
            e.step();
            angles.push_back(angle(s));
        }
        e.step();
        return angles;
    }
    platform::WheelCollider* hub(const char* name) {
        // The name must be that of a hub in the car, since the result of find is used directly.
        return car->transform().find(name)->gameObject().getComponent<platform::WheelCollider>();
    }
};

} // namespace

TEST_F(SlotTest, ACommandDuringASwingIsIgnoredAndOneAtRestTurnsBackFromWhereThePartStands) {
    InterectableObjects* door = panel({-0.9f, 0.6f, 0.3f});
    door->doorOpenAngle = 70.0f;
    e.step();
    engine::LogCapture log;
    door->Interact();
    EXPECT_TRUE(door->IsOpen());
    e.stepFrames(20);
    const float midway = angle(door);
    // The bounds make sure that the second command really arrives during the swing and not at
    // either end of it.
    ASSERT_GT(midway, 5.0f);
    ASSERT_LT(midway, 65.0f);
    door->Interact();
    EXPECT_TRUE(door->IsOpen()) << "ignored during the swing";
    std::vector<float> rest = swing(door);
    EXPECT_NEAR(angle(door), 70.0f, 1e-3f);
    // Still one after two calls: the ignored command returns before it logs anything.
    EXPECT_EQ(log.count("vizov"), 1);
    EXPECT_EQ(log.count("Open"), 1);

    // At rest again, nudged to 50 degrees: the next command closes it from there.
    door->transform().setLocalEulerAngles({0, 50, 0});
    door->Interact();
    EXPECT_FALSE(door->IsOpen());
    EXPECT_NEAR(angle(door), 50.0f, 1.0f) << "starts where it stands, not from the open angle";
    std::vector<float> closing = swing(door);
    ASSERT_FALSE(closing.empty());
    // The angle may only fall while closing; the small slack is for rounding in the conversion to
    // Euler angles.
    for (std::size_t i = 1; i < closing.size(); ++i) EXPECT_LE(closing[i], closing[i - 1] + 1e-3f);
    EXPECT_NEAR(angle(door), 0.0f, 1e-3f);
    EXPECT_EQ(log.count("Close"), 1);
}

TEST_F(SlotTest, AFullSwingTakesAboutASecond) {
    InterectableObjects* hood = panel({0, 1.0f, 1.2f}, AnimationAxisDoor::x);
    hood->doorOpenAngle = -60.0f;
    e.step();
    hood->Interact();
    const double t0 = engine::Time::time();
    swing(hood);
    // The measured time includes the extra frame that swing() steps after the end, so it is a
    // little over one second.
    EXPECT_NEAR(engine::Time::time() - t0, 1.07, 0.05);
    EXPECT_NEAR(angle(hood), 300.0f, 1e-3f) << "lifted at the front";
}

TEST_F(SlotTest, AHingeClosedAt350OpensTo80AndClosesBackThroughZero) {
    // The panel's default opening is 90 degrees, so 350 + 90 = 440, which reads as 80.
    InterectableObjects* door = panel({-0.9f, 0.6f, 0.3f}, AnimationAxisDoor::y, 350.0f);
    e.step();
    door->Interact();
    swing(door);
    EXPECT_NEAR(angle(door), 80.0f, 1e-3f);
    door->Interact();
    std::vector<float> closing = swing(door);
    bool passedZero = false;
    // Closing goes from 80 down through 0 to -10, which reads as 350. Turning the long way would
    // show values between 80 and 350.
    for (float a : closing) {
        // The short way: never anywhere near the far side of the circle.
        EXPECT_TRUE(a <= 80.01f || a >= 349.99f) << a;
        passedZero |= a >= 349.99f;
    }
    EXPECT_TRUE(passedZero);
    EXPECT_NEAR(angle(door), 350.0f, 1e-3f);
}

TEST_F(SlotTest, ASwingCutShortByPuttingTheCarAwayEndsWhenTheCarIsBack) {
    InterectableObjects* door = panel({-0.9f, 0.6f, 0.3f});
    e.step();
    door->Interact();
    e.stepFrames(10);
    // Switching the car off interrupts the routine that turns the door. If it did not go on
    // afterwards, OpenTime would stay below 1 and the door would ignore commands for good.
    car->gameObject().setActive(false);
    e.stepFrames(30);
    car->gameObject().setActive(true);
    swing(door);
    EXPECT_GE(door->OpenTime(), 1.0f);
    EXPECT_NEAR(angle(door), 90.0f, 1e-3f);
    door->Interact();
    // The door was open at rest, so an accepted command changes the state at once, before any
    // frame runs.
    EXPECT_FALSE(door->IsOpen()) << "takes commands again";
}

TEST_F(SlotTest, TheSeatGetsThePlayerInOnlyWhileNoCarIsDriven) {
    engine::GameObject* seatObject = e.createObject("Seat", &car->gameObject());
    auto* seat = seatObject->addComponent<InterectableObjects>();
    // Set before the first frame, in which the seat also finds the car it belongs to through its
    // parent.
    seat->thisInteractibe = TypeInteract::seatCar;
    platform::VehicleController* other = e.instantiate(platform::fixtureCarTemplate(), vec3(6, 0.3f, 0), glm::quat(1, 0, 0, 0))
                                              ->getComponent<platform::VehicleController>();
    e.step();
    ASSERT_EQ(seat->Car(), car);
    // The manager already has a car, so interacting with this seat must change neither myCar nor
    // the control flag of the seat's own car.
    gm->SeatCar(other);
    seat->Interact();
    EXPECT_EQ(gm->myCar, other) << "already driving another car";
    EXPECT_FALSE(car->canControl);
    gm->ExitCar();
    seat->Interact();
    EXPECT_EQ(gm->myCar, car);
    EXPECT_TRUE(car->canControl);
}

TEST_F(SlotTest, ABodyPartComesOffAsAFreeBodyAndGoesBackWhenItReentersAfterTheDeadTime) {
    InterectableObjects* door = panel({-0.9f, 0.6f, 0.3f});
    e.step();
    // The part becomes a free body with its own collider, while the slot stays behind as a trigger
    // that can notice its return.
    door->Demontage();
    engine::GameObject& part = door->interactCollider->gameObject();
    EXPECT_EQ(part.parent(), nullptr);
    EXPECT_TRUE(door->interactCollider->enabled());
    EXPECT_FALSE(door->interactRB->isKinematic());
    EXPECT_TRUE(door->thisCollider->isTrigger());
    EXPECT_EQ(door->gameObject().layer(), engine::Layers::kIgnoreRaycast);
    EXPECT_TRUE(door->InDeadTime());

    // Put back within the second: ignored.
    carryAway(part);
    part.transform().setPosition(door->transform().position());
    e.stepFrames(3);
    EXPECT_EQ(part.parent(), nullptr);
    seconds(1.0);
    EXPECT_FALSE(door->InDeadTime());
    // Taken out again for the same reason: fitting answers an entry, so the part has to come in
    // anew after the dead time.
    carryAway(part);
    part.transform().setPosition(door->transform().position());
    e.stepFrames(3);
    EXPECT_EQ(part.parent(), &door->gameObject());
    EXPECT_EQ(part.transform().localPosition(), vec3(0.0f));
    // While fitted, the part's own collider is off and the slot's collider is solid again and on
    // the vehicle layer, so the slot stands for the panel.
    EXPECT_FALSE(door->interactCollider->enabled());
    EXPECT_TRUE(door->interactRB->isKinematic());
    EXPECT_FALSE(door->thisCollider->isTrigger());
    EXPECT_EQ(door->gameObject().layer(), platform::VehicleController::kLayer);
}

TEST_F(SlotTest, APartPulledOffAndHeldInsideItsSlotIsNotRefittedInTheFirstSecond) {
    // The player faces the car's tail panel at arm's length and pulls it off with Q.
    InterectableObjects* tail = panel({0, 0.9f, -2.2f});
    // The vehicle layer has to be in the mask, because a fitted panel is hit through its slot,
    // which lies on that layer.
    gm->dragController->m_grabMask = engine::Layers::mask(0) | engine::Layers::mask(platform::VehicleController::kLayer);
    // 1.9 m behind the panel at z = -2.2, near enough to grab it. The controls are moved because
    // the camera is their child.
    controls->transform().setPosition({0, 0.9f, -4.1f});
    e.step();
    engine::GameObject& part = tail->interactCollider->gameObject();
    virtualInput.pressKey(engine::KeyCode::Q);
    e.step();
    ASSERT_EQ(part.parent(), nullptr) << "pulled off";
    ASSERT_EQ(gm->dragController->HeldBody(), tail->dragObj.get());
    // Held where it came off, then stepped back and forth within the second.
    e.stepFrames(20);
    // Moving back 1.5 m draws the held part out of the slot and the return brings it in again. The
    // 35 frames up to the check take about 0.6 seconds, so this entry still falls in the dead
    // time.
    controls->transform().setPosition({0, 0.9f, -5.6f});
    e.stepFrames(5);
    controls->transform().setPosition({0, 0.9f, -4.1f});
    e.stepFrames(10);
    EXPECT_EQ(part.parent(), nullptr);
    EXPECT_EQ(gm->dragController->HeldBody(), tail->dragObj.get());
    // After the second: stepping back and bringing it in again fits it and empties the hands.
    seconds(1.0);
    controls->transform().setPosition({0, 0.9f, -5.6f});
    e.stepFrames(5);
    controls->transform().setPosition({0, 0.9f, -4.1f});
    e.stepFrames(10);
    EXPECT_EQ(part.parent(), &tail->gameObject());
    // The hands must let go when the part is fitted, or the drag joint would go on pulling at a
    // panel that now belongs to the car.
    EXPECT_EQ(gm->dragController->HeldBody(), nullptr);
}

TEST_F(SlotTest, ADeadTimeCutShortByPuttingTheCarAwayStillEnds) {
    InterectableObjects* door = panel({-0.9f, 0.6f, 0.3f});
    e.step();
    door->Demontage();
    e.stepFrames(10);
    car->gameObject().setActive(false);
    seconds(2.0);
    car->gameObject().setActive(true);
    // Two seconds have passed, yet the dead time still holds: it does not run while the car is
    // switched off.
    EXPECT_TRUE(door->InDeadTime());
    // Slightly more than a whole dead time, so the check holds whether the count goes on from the
    // 10 frames already spent or starts again.
    seconds(1.1);
    EXPECT_FALSE(door->InDeadTime()) << "a part can be fitted again";
}

TEST_F(SlotTest, AWheelSetsItsHubsRadiusInTheCarsScaleAndABareHubHasAlmostNone) {
    struct Case {
        float carScaleY, radius, expected;
    };
    float x = 0.0f;
    // The hub's radius is the wheel's radius divided by the car's vertical scale, as the hub is
    // scaled with the car: 0.33 / 1.1 = 0.3.
    for (Case c : {Case{1.0f, 0.33f, 0.33f}, Case{1.1f, 0.33f, 0.3f}, Case{1.0f, 0.36f, 0.36f}}) {
        SCOPED_TRACE(c.carScaleY);
        // Each round uses a new car 8 m further along x, so slots and parts of earlier rounds are
        // out of reach. The scale is set before the first frame.
        newCar(x += 8.0f)->transform().setLocalScale({1, c.carScaleY, 1});
        platform::WheelCollider* wheel = hub("WheelRL");
        InterectableObjects* slot = modSlot(DetailType::Wheel, {}, wheel);
        e.step();
        // The slot sets this small radius itself when it starts empty, and again when its wheel is
        // removed.
        EXPECT_FLOAT_EQ(wheel->radius, 0.01f) << "no wheel on the hub at start";
        CarDetail* tyre = part(DetailType::Wheel);
        tyre->wheelRadius = c.radius;
        carryInto(tyre, slot);
        ASSERT_EQ(slot->nowDetail, tyre);
        EXPECT_NEAR(wheel->radius, c.expected, 1e-5f);
        slot->DemontageModification();
        EXPECT_FLOAT_EQ(wheel->radius, 0.01f);
        carryAway(tyre->gameObject());
    }
}

TEST_F(SlotTest, FittingAnEngineGivesTheCarItsTorqueAndConsumptionAndRemovingItStopsTheEngine) {
    InterectableObjects* bay = modSlot(DetailType::Engine, {0, 0.7f, 1.4f});
    e.step();
    CarDetail* engineBlock = part(DetailType::Engine);
    engineBlock->torque = 180;
    engineBlock->FuelRashod = 0.14f;
    carryInto(engineBlock, bay);
    ASSERT_EQ(bay->nowDetail, engineBlock);
    EXPECT_EQ(car->maxEngineTorque, 180.0f);
    EXPECT_FLOAT_EQ(car->fuelConsumptionRate, 0.14f);
    EXPECT_EQ(engineBlock->gameObject().parent(), &bay->gameObject());
    // A fitted part must follow its slot exactly, so its body is kinematic, without interpolation
    // and with its collider off. Removal has to undo all three, or the part would hang in the air
    // or could not be touched.
    EXPECT_TRUE(engineBlock->detailRB->isKinematic());
    EXPECT_EQ(engineBlock->detailRB->interpolation(), engine::RigidbodyInterpolation::None);
    EXPECT_FALSE(engineBlock->detailCollider->enabled());

    // The engine needs fuel to start, and it has to be running for the check that removal stops
    // it.
    car->fuelLevel = 10.0f;
    car->startOrStopEngine();
    ASSERT_TRUE(car->engineRunning());
    bay->DemontageModification();
    EXPECT_EQ(car->maxEngineTorque, 0.0f);
    EXPECT_FALSE(car->engineRunning());
    EXPECT_EQ(engineBlock->gameObject().parent(), nullptr);
    EXPECT_FALSE(engineBlock->detailRB->isKinematic());
    EXPECT_EQ(engineBlock->detailRB->interpolation(), engine::RigidbodyInterpolation::Interpolate);
    EXPECT_TRUE(engineBlock->detailCollider->enabled());
    EXPECT_EQ(bay->nowDetail, nullptr);
    EXPECT_TRUE(bay->InDeadTime());
}

TEST_F(SlotTest, AModificationSlotTakesOnlyItsKindOnlyWhenEmptyAndNotInTheFirstSecondAfterARemoval) {
    InterectableObjects* bay = modSlot(DetailType::Engine, {0, 0.7f, 1.4f});
    e.step();
    CarDetail* wheel = part(DetailType::Wheel);
    // A wheel brought to an engine bay must leave the bay empty and able to take the right part
    // afterwards.
    carryInto(wheel, bay);
    EXPECT_EQ(bay->nowDetail, nullptr) << "wrong kind";
    carryAway(wheel->gameObject());

    CarDetail* first = part(DetailType::Engine);
    // Created at a place of its own, so that the two loose engines do not start inside each other
    // and push apart.
    CarDetail* second = part(DetailType::Engine, {22, 0.3f, 20});
    carryInto(first, bay);
    carryInto(second, bay);
    EXPECT_EQ(bay->nowDetail, first) << "a second engine is ignored";
    EXPECT_EQ(second->gameObject().parent(), nullptr);

    // Taken away before the first engine is removed; otherwise the second could still lie in the
    // slot's trigger when the slot becomes free.
    carryAway(second->gameObject());
    bay->DemontageModification();
    carryAway(first->gameObject());
    // Comes within the first second after the removal, with the right kind and an empty slot, so
    // only the dead time can be the reason for the refusal.
    carryInto(first, bay);
    EXPECT_EQ(bay->nowDetail, nullptr) << "dead time";
    seconds(1.0);
    carryAway(first->gameObject());
    carryInto(first, bay);
    EXPECT_EQ(bay->nowDetail, first);
}

TEST_F(SlotTest, NothingIsFittedWhileTheCarIsDriven) {
    float x = 0.0f;
    for (DetailType type : {DetailType::Engine, DetailType::Wheel, DetailType::Fuel}) {
        SCOPED_TRACE(static_cast<int>(type));
        newCar(x += 8.0f);
        InterectableObjects* slot = modSlot(type, {0, 0.7f, 1.4f}, type == DetailType::Wheel ? hub("WheelFL") : nullptr);
        e.step();
        // The flag alone counts as driving here; no player is seated.
        car->canControl = true;
        car->fuelLevel = 5.0f;
        CarDetail* d = type == DetailType::Fuel ? canister(5.0f)->gameObject().getComponent<CarDetail>() : part(type);
        // Read after the slot has started, so it is the bare hub's radius. It must be unchanged
        // after the refused wheel.
        const float radius = type == DetailType::Wheel ? slot->wheel->radius : 0.0f;
        carryInto(d, slot);
        EXPECT_EQ(slot->nowDetail, nullptr);
        EXPECT_EQ(d->gameObject().parent(), nullptr);
        EXPECT_EQ(car->maxEngineTorque, 0.0f);
        // Fuel is included because a canister that was fitted even briefly would already have
        // raised the level.
        EXPECT_EQ(car->fuelLevel, 5.0f);
        if (slot->wheel) {
            EXPECT_EQ(slot->wheel->radius, radius);
        }
        carryAway(d->gameObject());
    }
}

TEST_F(SlotTest, APartReachingTwoSlotsInOneStepIsFittedInOneOnly) {
    // Two engine bays whose triggers overlap: the second one's event arrives in the same step.
    InterectableObjects* a = modSlot(DetailType::Engine, {0, 0.7f, 1.4f});
    InterectableObjects* b = modSlot(DetailType::Engine, {0, 0.7f, 1.6f});
    e.step();
    CarDetail* block = part(DetailType::Engine);
    // Halfway between the bays at z = 1.4 and 1.6, so both triggers report the block. Whichever is
    // handled first takes it, and the other must then see that the block is already fitted.
    block->transform().setPosition(car->transform().transformPoint({0, 0.7f, 1.5f}));
    e.stepFrames(3);
    const bool inA = a->nowDetail == block, inB = b->nowDetail == block;
    // Two bools differ only when exactly one is true, so this rules out both a double fitting and
    // no fitting, without depending on which bay comes first.
    EXPECT_NE(inA, inB) << "held by exactly one slot";
    EXPECT_EQ(block->gameObject().parent(), inA ? &a->gameObject() : &b->gameObject());
}

TEST_F(SlotTest, APartArrivingOnItsOwnLeavesWhatThePlayerHoldsInTheirHands) {
    InterectableObjects* bay = modSlot(DetailType::Engine, {0, 0.7f, 1.4f});
    e.step();
    // Placed far behind the car so that the canister in the player's hands stays clear of the
    // engine bay.
    FuelTankItem* canCarried = canister(5.0f, 20.0f, {0, 1.0f, -6.0f});
    auto* body = canCarried->gameObject().getComponent<Grabbex::DraggableRigidbody>();
    gm->dragController->CreateJoint(body);
    ASSERT_EQ(gm->dragController->HeldBody(), body);
    CarDetail* rolling = part(DetailType::Engine);
    carryInto(rolling, bay);
    EXPECT_EQ(bay->nowDetail, rolling);
    // Fitting may empty the hands only when the held body is the fitted part itself. Here an
    // engine arrives while a canister is held, so the grip must stay.
    EXPECT_EQ(gm->dragController->HeldBody(), body);
}
