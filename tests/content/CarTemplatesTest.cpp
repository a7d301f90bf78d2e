// The car models and loose parts as the game scene has them: every slot on every car where the
// player can reach it, panels that swing out on their hinges with their sounds, the engine's hum
// and shake, and the engines, wheels and jerry cans of the asset folder.
#include "tests/content/CarSceneFixture.h"

#include "content/art/OldCar.h"
#include "content/art/RoadsideLayout.h"
#include "content/scenes/CarModels.h"
#include "content/scenes/CarParts.h"
#include "content/scenes/CarSlots.h"
#include "content/scenes/EngineSound.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/NumberText.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/GameModeManager.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "game/persistence/SaveCarParam.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/WheelCollider.h"

#include <algorithm>
#include <set>

namespace {

using glm::vec3;

// Adds a way to put any model's car on the road in a settled, fully panelled state, and aim
// helpers that cast a ray with the drag controller's own range and mask. A slot counts as
// reachable only if its own object is the first thing that ray meets.
class CarTemplatesTest : public testing_support::CarSceneFixture {
protected:
    // A car of the model standing in the left lane well ahead of everything else, settled.
    platform::VehicleController* place(const content::CarModel& m, float x) {
        // The car is dropped from 0.3 m above the road top and turned 90 degrees, so its length
        // runs along x, the axis on which callers space the cars. The 90 frames let it fall and
        // come to rest before anything is measured.
        engine::GameObject* o = e().instantiate(*e().assets().load("Cars/" + m.name), {x, content::kRoadTop + 0.3f, 1.8f},
                                                engine::math::euler(0, 90, 0));
        e().stepFrames(90);
        // A car met for the first time comes without its body parts; these checks need them on.
        for (InterectableObjects* s : o->getComponent<SaveCarParam>()->savedObjects) {
            // The interact collider sits on the panel's own object, so switching that object on
            // brings the panel back before Montage fits it to the hinge.
            s->interactCollider->gameObject().setActive(true);
            s->Montage();
        }
        e().stepFrames(2);
        return o->getComponent<platform::VehicleController>();
    }
    // The collider's centre is in the slot's local space and needs the slot's transform to become
    // a world point. The slot must carry a BoxCollider, as the pointer is used unchecked.
    static vec3 boxCentre(InterectableObjects* s) {
        auto* b = s->gameObject().getComponent<engine::BoxCollider>();
        return s->transform().transformPoint(b->center());
    }
    // Aims from a standing player's eye `away` metres out along `out` (car space) at the slot's
    // box: the first thing the grab aim meets there.
    engine::GameObject* aimedFrom(platform::VehicleController* c, InterectableObjects* s, vec3 out, float away = 2.0f) {
        return aimedAt(c, boxCentre(s), out, away);
    }
    // Returns the first object hit on the way to the target, or null if nothing lies within the
    // hands' range, which is counted from the eye.
    engine::GameObject* aimedAt(platform::VehicleController* c, vec3 target, vec3 out, float away = 2.0f) {
        vec3 eye = target + c->transform().transformDirection(glm::normalize(out)) * away;
        // The height is replaced after the offset, so the y part of `out` only shortens the
        // horizontal distance. On a level car {0, 1, 1} at 2 m puts the eye about 1.41 m ahead of
        // the target, still 1.65 m above the road.
        eye.y = content::kRoadTop + 1.65f;
        engine::RaycastHit hit;
        const auto* hands = GameModeManager::instance->dragController.get();
        if (!engine::Physics::raycast(eye, glm::normalize(target - eye), hit, hands->m_range, hands->m_grabMask)) return nullptr;
        return &hit.collider->gameObject();
    }
};

} // namespace

// Checks the panels first, then the seat, filler and hubs, and the engine bay last, because
// reaching the bay means opening the hood, which would change what the earlier rays meet.
TEST_F(CarTemplatesTest, EveryCarModelHasItsSlotsOnItsOwnBodyWithinTheAimsReach) {
    float x = 60.0f;
    for (const content::CarModel& model : content::carModels()) {
        SCOPED_TRACE(model.name);
        // x grows before it is used, so the cars stand at 72, 84 and so on. Earlier cars stay in
        // the scene, and the step keeps them out of each other's way.
        platform::VehicleController* c = place(model, x += 12.0f);
        auto* save = c->gameObject().getComponent<SaveCarParam>();
        ASSERT_EQ(save->savedObjects.size(), 4u);
        const content::OldCarBody body = content::oldCarShape(model.variant).body;
        const bool trunk = body == content::OldCarBody::Sedan || body == content::OldCarBody::Coupe;
        // The order matters as much as the names: the checks further down pick panels by index, 0
        // being the driver's door and 2 the hood. Sedans and coupes end in a trunk lid, the other
        // bodies in a tailgate.
        const std::vector<std::string> order{"DoorFLHinge", "DoorFRHinge", "HoodHinge", trunk ? "TrunkHinge" : "TailgateHinge"};
        for (std::size_t i = 0; i < order.size(); ++i) {
            InterectableObjects* s = save->savedObjects[i];
            EXPECT_EQ(s->gameObject().name(), order[i]);
            EXPECT_EQ(s->thisInteractibe, TypeInteract::rotateAnimation);
            ASSERT_TRUE(s->dragObj);
            EXPECT_EQ(s->dragObj->transform().parent(), &s->transform()) << "fitted";
            EXPECT_EQ(&s->interactCollider->gameObject(), &s->dragObj->gameObject());
        }
        // Doors from the side (below the window), the hood from the front, the trunk from behind.
        const vec3 outOf[] = {{-1, 0, 0}, {1, 0, 0}, {0, 0.3f, 1}, {0, 0.3f, -1}};
        const std::vector<content::OldCarPanel>& panels = content::oldCarPanels(model.variant);
        // The model's panel list, the saved objects and the directions share one index. The target
        // comes from the panel's description instead of the collider, so a hinge whose box is out
        // of place fails here.
        for (std::size_t i = 0; i < 4; ++i) {
            InterectableObjects* s = save->savedObjects[i];
            EXPECT_EQ(aimedAt(c, s->transform().transformPoint(panels[i].boxCenter), outOf[i]), &s->gameObject()) << order[i];
        }

        InterectableObjects* seat = slotOf(c, content::kSeatSlot);
        ASSERT_TRUE(seat);
        EXPECT_EQ(seat->Car(), c);
        EXPECT_EQ(aimedFrom(c, seat, {-1, 0, 0}), &seat->gameObject()) << "through the driver's window";
        InterectableObjects* filler = slotOf(c, content::kFuelFillerSlot);
        ASSERT_TRUE(filler && filler->modifacation);
        EXPECT_EQ(filler->typeDetailMontage, DetailType::Fuel);
        EXPECT_EQ(aimedFrom(c, filler, {-1, 0, 0}), &filler->gameObject());

        for (const char* hub : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            SCOPED_TRACE(hub);
            InterectableObjects* s = slotOf(c, hub);
            ASSERT_TRUE(s && s->modifacation);
            EXPECT_EQ(s->typeDetailMontage, DetailType::Wheel);
            ASSERT_EQ(s->wheel, s->gameObject().getComponent<platform::WheelCollider>());
            // Hubs the model lists as bare must be empty and keep a token radius of 0.01 m; the
            // others take the radius of the wheel part they hold.
            const bool bare = std::count(model.bareHubs.begin(), model.bareHubs.end(), hub) > 0;
            EXPECT_EQ(s->nowDetail == nullptr, bare);
            EXPECT_FLOAT_EQ(s->wheel->radius, bare ? 0.01f : s->nowDetail->wheelRadius);
            if (!bare) {
                EXPECT_EQ(s->nowDetail->gameObject().name(), model.wheel);
            }
            // A car with a bare hub rests on that corner and may lift the wheel across from it.
            if (model.bareHubs.empty()) {
                EXPECT_TRUE(s->wheel->isGrounded());
            }
            // The sign of the hub's local x picks the side to aim from: negative means left. From
            // the other side the body would be in the way of the ray.
            const float side = s->transform().localPosition().x < 0 ? -1.0f : 1.0f;
            EXPECT_EQ(aimedFrom(c, s, {side, 0, 0}), &s->gameObject());
        }

        // The engine bay is empty and under the hood: reached once the hood is up.
        InterectableObjects* bay = slotOf(c, content::kEngineBaySlot);
        ASSERT_TRUE(bay && bay->modifacation);
        EXPECT_EQ(bay->typeDetailMontage, DetailType::Engine);
        EXPECT_EQ(bay->nowDetail, nullptr);
        EXPECT_EQ(save->engine, bay->gameObject().getComponent<engine::Animator>());
        // The same ray is cast twice. With the hood shut it must stop at the hood's hinge object,
        // and after the swing it must go on to the bay, which shows that the hood alone was
        // covering it.
        EXPECT_EQ(aimedFrom(c, bay, {0, 1.0f, 1.0f}), &save->savedObjects[2]->gameObject()) << "the closed hood first";
        save->savedObjects[2]->Interact();
        e().stepFrames(90);
        engine::GameObject* seen = aimedFrom(c, bay, {0, 1.0f, 1.0f});
        EXPECT_EQ(seen, &bay->gameObject()) << (seen ? seen->name() : "nothing");
    }
}

// Follows the far edge of each panel through one opening and one closing, then takes the driver's
// door off and lets its hinge take it back.
TEST_F(CarTemplatesTest, PanelsSwingOutwardsOnTheirHingesWithTheirSoundsAndComeOffAndGoBack) {
    float x = 60.0f;
    for (const content::CarModel& model : content::carModels()) {
        SCOPED_TRACE(model.name);
        platform::VehicleController* c = place(model, x += 12.0f);
        auto* save = c->gameObject().getComponent<SaveCarParam>();
        const bool bedGate = content::oldCarShape(model.variant).body == content::OldCarBody::Pickup;
        for (InterectableObjects* s : save->savedObjects) {
            SCOPED_TRACE(s->gameObject().name());
            auto* b = s->gameObject().getComponent<engine::BoxCollider>();
            // The panel's far edge from its hinge, in the car's space.
            const vec3 farEdge = b->center() * 2.0f;
            // Measured afresh on each call and in the car's space, so the car rocking on its
            // springs does not count as panel travel. The hinge is the local origin, so a box
            // centred 0.5 m from it has its far edge at 1 m.
            auto edge = [&] { return c->transform().inverseTransformPoint(s->transform().transformPoint(farEdge)); };
            const vec3 closed = edge();
            s->Interact();
            // No frame runs between Interact and this check, so the creak has to start within the
            // call itself.
            EXPECT_EQ(playing(s->swingClip), 1) << "creaks as it starts";
            e().stepFrames(80);
            ASSERT_TRUE(s->IsOpen());
            const vec3 open = edge();
            const std::string name = s->gameObject().name();
            // Doors out to their side, lids up, the tailgate up and back (the pickup's drops
            // down and back).
            const vec3 moved = open - closed;
            const vec3 expected = name == "DoorFLHinge" ? vec3(-1, 0, 0)
                                  : name == "DoorFRHinge" ? vec3(1, 0, 0)
                                  : name == "TailgateHinge" ? vec3(0, bedGate ? -1.0f : 0.5f, -1)
                                                            : vec3(0, 1, 0);
            // The bed's gate is short: its edge travels less.
            const float travel = bedGate && name == "TailgateHinge" ? 0.4f : 0.5f;
            // The dot product gives the travel along the expected direction only. For a tailgate
            // that direction is (0, 0.45, -0.89), so a move of (0, 0.6, -0.8) counts as about 0.98
            // m, while a move the wrong way is negative and fails.
            EXPECT_GT(glm::dot(moved, glm::normalize(expected)), travel) << moved.x << " " << moved.y << " " << moved.z;
            s->Interact();
            e().stepFrames(80);
            EXPECT_EQ(playing(s->shutClip), 1) << "shuts with a thud";
            EXPECT_LT(glm::distance(edge(), closed), 0.01f);
        }
        // The driver's door off and carried two metres out: it drops to the road as a loose body;
        // carried back after the dead time it goes on again.
        InterectableObjects* door = save->savedObjects[0];
        // Taken while the door is still fitted, so the test can follow the panel whatever the slot
        // does with its own reference on removal.
        engine::GameObject& part = door->dragObj->gameObject();
        door->Demontage();
        EXPECT_EQ(playing(door->removeClip), 1);
        part.transform().setPosition(part.transform().position() - c->transform().right() * 2.0f);
        // These 120 frames have to cover both the fall to the road and the dead time, or the hinge
        // would not take the door back below.
        e().stepFrames(120);
        EXPECT_EQ(part.parent(), nullptr);
        EXPECT_LT(part.transform().position().y, content::kRoadTop + 0.5f) << "lying on the road";
        // The door is set 0.1 m outside its hinge and turned the same way. Montage is not called:
        // the slot has to notice the part and fit it by itself within three frames.
        part.transform().setPosition(door->transform().position() + c->transform().right() * -0.1f);
        part.transform().setRotation(door->transform().rotation());
        e().stepFrames(3);
        EXPECT_EQ(part.parent(), &door->gameObject());
        EXPECT_FALSE(door->thisCollider->isTrigger());
    }
}

// Uses the scene's own first car and goes through silent, idling, revved and stopped, comparing
// the sound and the shake with the engine's revolutions at each stage.
TEST_F(CarTemplatesTest, TheEngineHumsAndShakesWithTheRevolutions) {
    InterectableObjects* bay = slot(content::kEngineBaySlot);
    auto* hum = car->gameObject().getComponent<content::EngineSound>()->source.get();
    auto* shake = car->gameObject().getComponent<SaveCarParam>()->engine.get();
    ASSERT_TRUE(bay && hum && shake);
    engine::GameObject* block = content::makeCarPart(e(), "engine_v8");
    // Placing the block at the bay is enough for the slot to take it within a few frames. With
    // engine and fuel both in place the hum must still be silent, so only running starts it.
    block->transform().setPosition(bay->transform().position());
    e().stepFrames(3);
    ASSERT_EQ(bay->nowDetail, block->getComponent<CarDetail>());
    car->fuelLevel = 5.0f;
    EXPECT_FALSE(hum->isPlaying());

    car->startOrStopEngine();
    e().stepFrames(30);
    ASSERT_TRUE(car->engineRunning());
    EXPECT_TRUE(hum->isPlaying());
    const float idlePitch = hum->pitch;
    EXPECT_NEAR(idlePitch, 0.8f, 0.05f);
    // The shake animation's speed is the revolutions divided by 1500: 750 rpm plays it at half
    // speed, 3000 rpm at double.
    EXPECT_NEAR(shake->speed, car->engineRPM() / 1500.0f, 1e-3f);
    std::set<float> heights;
    // The set keeps one entry for each distinct height, so a block that stood still would leave
    // exactly one after 20 steps.
    for (int i = 0; i < 20; ++i) {
        e().step();
        heights.insert(block->transform().position().y);
    }
    EXPECT_GT(heights.size(), 5u) << "the engine shakes";

    // Revved on the spot (handbrake on): higher and louder.
    car->canControl = true;
    platform::VehicleInput::throttle = platform::VehicleInput::handbrake = true;
    e().stepFrames(60);
    // The inputs are static and would stay pressed for whatever runs next. No frame follows the
    // release before the checks, so they still see the revved engine.
    platform::VehicleInput::releaseAll();
    EXPECT_GT(car->engineRPM(), 1500.0f);
    EXPECT_GT(hum->pitch, idlePitch + 0.1f);
    EXPECT_NEAR(shake->speed, car->engineRPM() / 1500.0f, 0.05f);

    car->stopEngine();
    e().stepFrames(2);
    EXPECT_FALSE(hum->isPlaying());
    EXPECT_EQ(shake->speed, 0.0f);
}

// Sets drop duplicates, so their sizes count how many different values the models offer. Meshes
// are compared by address, so two engines sharing one mesh count as one look.
TEST_F(CarTemplatesTest, TheLoosePartsAreEnginesWheelsAndCansOfTheirOwnKinds) {
    std::set<int> torques;
    std::set<float> consumptions;
    std::set<const engine::Mesh*> looks;
    for (const content::EngineModel& m : content::engineModels()) {
        engine::GameObject* o = content::makeCarPart(e(), m.name);
        ASSERT_NE(o, nullptr) << m.name;
        auto* d = o->getComponent<CarDetail>();
        EXPECT_EQ(d->detailType, DetailType::Engine);
        torques.insert(d->torque);
        consumptions.insert(d->FuelRashod);
        looks.insert(o->getComponent<engine::MeshRenderer>()->mesh().get());
        EXPECT_TRUE(o->getComponent<Grabbex::DraggableRigidbody>());
    }
    EXPECT_GE(torques.size(), 3u);
    EXPECT_GE(consumptions.size(), 3u);
    EXPECT_GE(looks.size(), 3u);

    std::set<float> radii;
    for (const content::WheelModel& m : content::wheelModels()) {
        auto* d = content::makeCarPart(e(), m.name)->getComponent<CarDetail>();
        EXPECT_EQ(d->detailType, DetailType::Wheel);
        radii.insert(d->wheelRadius);
    }
    // This is an exact float lookup: one wheel's radius must be the very value 0.33f, not merely
    // close to it.
    EXPECT_TRUE(radii.count(0.33f));
    EXPECT_GE(radii.size(), 2u);

    std::set<float> volumes;
    for (const content::CanisterModel& m : content::canisterModels()) {
        engine::GameObject* o = content::makeCarPart(e(), m.name);
        EXPECT_EQ(o->name().front(), 'f') << "saved with its volume";
        auto* can = o->getComponent<FuelTankItem>();
        ASSERT_NE(can, nullptr);
        EXPECT_EQ(o->getComponent<CarDetail>()->detailType, DetailType::Fuel);
        volumes.insert(can->maxVolume);
        o->transform().setPosition({0, 5, 40});
        e().step();
        // A new can is full, so its label shows the maximum volume on both sides of the slash. The
        // step before gives the label time to be written.
        EXPECT_EQ(can->currentVolumeText->text, engine::numberToText(can->maxVolume) + "/" + engine::numberToText(can->maxVolume) + "L");
    }
    // Both volumes must occur and no other may; several cans of the same volume would still pass.
    EXPECT_EQ(volumes, (std::set<float>{10.0f, 20.0f}));
}

// The can is fitted by being placed at the filler. After 30 more frames the fuel must still be
// flowing, and one frame after removal the sound must have ended.
TEST_F(CarTemplatesTest, FuelGurglesWhileItFlowsAndStopsWhenTheCanIsTakenOff) {
    InterectableObjects* filler = slot(content::kFuelFillerSlot);
    engine::GameObject* o = content::makeCarPart(e(), "fuel_can_10");
    auto* can = o->getComponent<FuelTankItem>();
    o->transform().setPosition(filler->transform().position());
    e().stepFrames(3);
    ASSERT_EQ(filler->nowDetail, o->getComponent<CarDetail>());
    e().stepFrames(30);
    EXPECT_TRUE(can->pourSound->isPlaying());
    EXPECT_EQ(playing(can->pourSound->clip), 1);
    filler->DemontageModification();
    e().step();
    EXPECT_FALSE(can->pourSound->isPlaying());
}

TEST_F(CarTemplatesTest, EveryCarModelStandsOnItsWheelsAndDrivesOnceItHasItsParts) {
    float x = 60.0f;
    for (const content::CarModel& model : content::carModels()) {
        SCOPED_TRACE(model.name);
        // The 80 m step leaves each car a stretch of road for its drive, as the cars tested before
        // it remain in the scene.
        platform::VehicleController* c = place(model, x += 80.0f);
        // Wheels go on before the engine, each confirmed in its hub, because the checks below need
        // all four corners on the road.
        for (const std::string& hub : model.bareHubs) {
            InterectableObjects* s = slotOf(c, hub.c_str());
            engine::GameObject* wheel = content::makeCarPart(e(), model.wheel);
            wheel->transform().setPosition(s->transform().position());
            e().stepFrames(3);
            ASSERT_EQ(s->nowDetail, wheel->getComponent<CarDetail>()) << hub;
        }
        InterectableObjects* bay = slotOf(c, content::kEngineBaySlot);
        engine::GameObject* block = content::makeCarPart(e(), "engine_v6");
        block->transform().setPosition(bay->transform().position());
        e().stepFrames(60);
        ASSERT_EQ(bay->nowDetail, block->getComponent<CarDetail>());
        for (const char* hub : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
            EXPECT_TRUE(slotOf(c, hub)->wheel->isGrounded()) << hub << " on the road";
        // An up.y of 0.99 allows a tilt of about 8 degrees; the 0.97 after the drive allows about
        // 14.
        EXPECT_GT(c->transform().up().y, 0.99f) << "level on its springs";

        c->fuelLevel = 10.0f;
        c->canControl = true;
        c->startOrStopEngine();
        ASSERT_TRUE(c->engineRunning());
        const vec3 from = c->transform().position();
        platform::VehicleInput::throttle = true;
        // 180 frames are three seconds at 60 per second. Steady acceleration to 4 m/s in that time
        // covers 6 m, so the two limits below describe the same modest start.
        e().stepFrames(180);
        platform::VehicleInput::throttle = false;
        // Control is taken away because the throttle is shared by all vehicles, and the next car's
        // drive should not move this one too.
        c->canControl = false;
        EXPECT_GT(c->forwardSpeed(), 4.0f);
        EXPECT_GT(glm::distance(c->transform().position(), from), 6.0f);
        EXPECT_GT(c->transform().up().y, 0.97f) << "upright";
        c->startOrStopEngine();
    }
}
