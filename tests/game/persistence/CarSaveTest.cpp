// Each car's own save: the first car of a new world, a car met for the first time, parts that
// come back fitted, lying where they were left or missing, the 0.3 rule, the engine model's
// animation, the template step that lists the parts, and the start-up part-remover marker.
#include "tests/game/persistence/PersistenceFixture.h"

#include "engine/anim/Animator.h"
#include "game/persistence/SaveSystemItem.h"
#include "game/persistence/SaveSystemManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

using glm::vec3;

namespace {

// Most tests write the save texts into the store, build a car and let its first frames run, since
// that is when the car reads its state and fits, drops or hides its parts. Anything the car should
// find must therefore be in place before that step, and values it should not overwrite are set
// after it. Parts are addressed by their index in the car's list of slots, and the same index
// forms part of the store key. Results are read from the scene, from the spawner's list of loose
// items, or from the store after a save.
class CarSaveTest : public testing_support::PersistenceFixture {
protected:
    // Fitted means only that the part's object is a child of its slot's object; where it lies is
    // not looked at. The index must be below the number of slots.
    static bool fitted(SaveCarParam* save, int n) {
        return bodyPart(save, n).parent() == &save->savedObjects[static_cast<std::size_t>(n)]->gameObject();
    }
    // Asks for exactly one entry, so a part handed over twice fails as well.
    bool handedToSpawner(engine::GameObject& o) const {
        return std::count(spawner->otherItems.begin(), spawner->otherItems.end(), &o) == 1;
    }
    // A saved world in which the car's parts were saved fitted where they are now.
    void savedFitted(SaveCarParam* save) {
        store().setString(StoreKeys::PlayerPos, "0|1|0");
        // The text is made from each part's present place, so the saved place and the fitted place
        // agree until a test changes one of them.
        for (int n = 0; n < 4; ++n)
            store().setString(StoreKeys::carPart(save->CarNameInPrefs, n), SaveItemManager::TransformItemToString(bodyPart(save, n).transform()));
    }
};

} // namespace

TEST_F(CarSaveTest, TheFirstCarOfANewWorldStandsStrippedWithItsPartsAroundItHalfFullAndDead) {
    SaveCarParam* save = savedCar("1_j_car", 0.0f);
    // Given a value so that the zero found later is clearly the car's doing.
    car->maxEngineTorque = 300.0f;
    const vec3 push[] = {{-2, 0, 0}, {2, 0, 0}, {0, 0, 2}, {0, 0, -2}};
    vec3 expected[4];
    // Worked out before the step, while each local position is still relative to the slot. The
    // push is added in the slot's own axes and then turned into a world position, so it follows
    // the car's rotation.
    for (int n = 0; n < 4; ++n)
        expected[n] = save->savedObjects[static_cast<std::size_t>(n)]->transform().transformPoint(bodyPart(save, n).transform().localPosition() + push[n]);
    engine::LogCapture log;
    e.step();
    EXPECT_TRUE(log.contains("This FirstSpawn"));
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(bodyPart(save, n).parent(), nullptr) << "off its slot";
        EXPECT_LT(glm::distance(bodyPart(save, n).transform().position(), expected[n]), 1e-4f) << "pushed 2 units out";
        EXPECT_TRUE(bodyPart(save, n).activeSelf());
        EXPECT_TRUE(handedToSpawner(bodyPart(save, n)));
    }
    EXPECT_FLOAT_EQ(car->fuelLevel, 22.0f) << "55 % of 40 litres";
    EXPECT_EQ(car->maxEngineTorque, 0.0f);
    EXPECT_FALSE(car->engineRunning());
    ASSERT_EQ(saver->CarsForSave.size(), 1u);
    EXPECT_EQ(saver->CarsForSave[0], save);
}

TEST_F(CarSaveTest, ACarMetForTheFirstTimeHasNoBodyPartsAndAnEmptyTank) {
    SaveCarParam* save = savedCar("3_n_car", 0.0f);
    // Some fuel to start with, so that the empty tank at the end shows it was drained.
    car->fuelLevel = 10.0f;
    engine::LogCapture log;
    e.step();
    EXPECT_TRUE(log.contains("First spawn other car"));
    for (int n = 0; n < 4; ++n) {
        EXPECT_FALSE(bodyPart(save, n).activeSelf()) << n;
        // The part is hidden and detached but not destroyed, so the spawner can bring out this
        // same object later.
        EXPECT_EQ(bodyPart(save, n).parent(), nullptr) << n;
        EXPECT_TRUE(handedToSpawner(bodyPart(save, n))) << "waits for the car-part loot";
    }
    EXPECT_EQ(car->fuelLevel, 0.0f);
}

TEST_F(CarSaveTest, PartsComeBackFittedLyingWhereTheyWereLeftOrMissingWhenOutOfReach) {
    SaveCarParam* first = savedCar("2_v_car", 4.0f);
    savedFitted(first);
    store().setFloat(StoreKeys::carFuel("2_v_car"), 17.5f);
    engine::LogCapture log;
    e.stepFrames(2);
    // The message appears here too, although the parts stay fitted and the fuel comes from the
    // store, so it does not by itself mean a stripped car.
    EXPECT_TRUE(log.contains("First spawn other car"));
    for (int n = 0; n < 4; ++n) ASSERT_TRUE(fitted(first, n)) << n;
    EXPECT_FLOAT_EQ(car->fuelLevel, 17.5f);

    // Door 1 taken off and left 10 m from the player; the hood carried 60 m away.
    first->savedObjects[1]->Demontage();
    bodyPart(first, 1).transform().setPosition({10, 0.05f, 0});
    bodyPart(first, 1).transform().setEulerAngles({90, 30, 0});
    first->savedObjects[2]->Demontage();
    bodyPart(first, 2).transform().setPosition({0, 0.05f, 60});
    car->fuelLevel = 9.0f;
    const std::string lying = SaveItemManager::TransformItemToString(bodyPart(first, 1).transform());
    saver->SaveItems();
    // The key was written by savedFitted above, so its absence shows that the save removed it and
    // did not merely skip the part.
    EXPECT_FALSE(store().hasKey(StoreKeys::carPart("2_v_car", 2)));

    // The car made again where it was saved.
    const glm::quat rotation = first->transform().rotation();
    // These two hang on no slot any more, so destroying the car would leave them behind in the
    // scene.
    for (int n : {1, 2}) e.destroy(&bodyPart(first, n));
    e.destroy(&first->gameObject());
    e.step();
    SaveCarParam* again = savedCar("2_v_car", 4.0f);
    car->transform().setRotation(rotation);
    e.step(); // the car's first frame: the parts come back at its end
    EXPECT_TRUE(fitted(again, 0)) << "saved fitted, still fitted";
    EXPECT_TRUE(fitted(again, 3));
    EXPECT_EQ(bodyPart(again, 1).parent(), nullptr);
    EXPECT_TRUE(bodyPart(again, 1).activeSelf());
    EXPECT_EQ(SaveItemManager::TransformItemToString(bodyPart(again, 1).transform()), lying) << "lying where it was left";
    EXPECT_FALSE(bodyPart(again, 2).activeSelf()) << "out of reach at the save: missing";
    EXPECT_EQ(bodyPart(again, 2).parent(), nullptr);
    EXPECT_FLOAT_EQ(car->fuelLevel, 9.0f);

    // The destroyed first copy is skipped by the next save; the new one is saved.
    spawner->CarsToSpawn.erase(spawner->CarsToSpawn.begin());
    saver->SaveItems();
    // The list still holds two entries after the save, so the destroyed copy is passed over and
    // not taken out; the text under car 0 is the new copy's.
    EXPECT_EQ(saver->CarsForSave.size(), 2u);
    EXPECT_EQ(store().getString(StoreKeys::car(0)), SaveItemManager::TransformItemToString(again->transform()));
}

TEST_F(CarSaveTest, APartWithinThreeTenthsOfItsPlaceStaysFittedFurtherItComesOffAndLiesThere) {
    struct Case {
        const char* name;
        float offset;
        bool malformed;
        bool staysFitted;
    } cases[] = {
        {"0.2 units", 0.2f, false, true},
        {"0.4 units", 0.4f, false, false},
        {"malformed", 0.0f, true, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a car 6 units further along. All of them share one name and so the same
        // keys, which savedFitted writes afresh each time.
        SaveCarParam* save = savedCar("2_v_car", x += 6.0f);
        savedFitted(save);
        const vec3 at = bodyPart(save, 0).transform().position() + vec3(0, 0, c.offset);
        // The form is position#angles with three numbers on each side; the malformed text has only
        // two angles. The good texts turn the part by 45 degrees, and at 0.2 units it still stays
        // fitted, so distance decides and not the angle.
        const std::string text = c.malformed ? "1|2|3#0|90" : SaveItemManager::Vec3ToString(at) + "#0|45|0";
        store().setString(StoreKeys::carPart("2_v_car", 0), text);
        e.step();
        EXPECT_EQ(fitted(save, 0), c.staysFitted);
        // With malformed text the part remains a child of its slot, and it is the slot's object
        // that gets switched off.
        EXPECT_EQ(save->savedObjects[0]->gameObject().activeSelf(), !c.malformed) << "a malformed text hides the slot";
        if (!c.staysFitted) {
            EXPECT_LT(glm::distance(bodyPart(save, 0).transform().position(), at), 1e-4f);
            EXPECT_NEAR(bodyPart(save, 0).transform().eulerAngles().y, 45.0f, 1e-3f);
        }
    }
}

TEST_F(CarSaveTest, TheEngineModelAnimatesWithTheEngineSpeedAndStopsInTheNextStep) {
    SaveCarParam* save = savedCar("2_v_car", 0.0f);
    auto* shake = car->gameObject().addComponent<engine::Animator>();
    save->engine = shake;
    // Starts at a speed other than zero, so the check after the first step shows that the car
    // stopped the model.
    shake->speed = 3.0f;
    e.step();
    EXPECT_EQ(shake->speed, 0.0f) << "the car starts with the model still";
    // Torque and fuel are given after the first frame, because the car sets its own fuel level
    // during that frame.
    car->maxEngineTorque = 200.0f;
    car->fuelLevel = 5.0f;
    car->startOrStopEngine();
    e.stepFrames(10);
    ASSERT_TRUE(car->engineRunning());
    // The animation runs in proportion to the engine speed: 750 turns a minute would give 0.5 and
    // 1500 would give 1.
    EXPECT_FLOAT_EQ(shake->speed, car->engineRPM() / 1500.0f);
    car->stopEngine();
    // The wait may run out without the condition being met, so the check after it decides the
    // result.
    e.stepUntil([&] { return shake->speed == 0.0f; }, 2);
    EXPECT_EQ(shake->speed, 0.0f);
}

TEST_F(CarSaveTest, TheTemplateStepListsTheSlotsWithABodyPartInHierarchyOrder) {
    SaveCarParam* save = savedCar("2_v_car", 0.0f);
    InterectableObjects* a = save->savedObjects[2];
    InterectableObjects* b = save->savedObjects[0];
    // A slot is listed only if it has a dragObj, so each body slot gets one here. The engine bay
    // added below has none and is left out.
    for (InterectableObjects* s : save->savedObjects) s->dragObj = s->interactCollider->gameObject().getComponent<Grabbex::DraggableRigidbody>();
    save->savedObjects[3]->gameObject().setActive(false);
    // A slot nested under another comes right after it, depth first.
    b->gameObject().setParent(&a->gameObject());
    modSlot(DetailType::Engine, {0, 1, 1});
    // Cleared so that the name found afterwards must have been filled in by GetItems.
    save->CarNameInPrefs = "";
    save->GetItems();
    EXPECT_EQ(save->CarNameInPrefs, "2_v_car");
    std::vector<InterectableObjects*> order;
    for (InterectableObjects* s : car->gameObject().getComponentsInChildren<InterectableObjects>())
        if (s->dragObj) order.push_back(s);
    EXPECT_EQ(save->savedObjects, order);
    ASSERT_EQ(save->savedObjects.size(), 3u) << "the inactive one and the engine bay are left out";
    EXPECT_EQ(save->savedObjects[1], a);
    EXPECT_EQ(save->savedObjects[2], b);
}

TEST_F(CarSaveTest, AMarkerWithDemontageTakesItsSlotsPartOffAtStart) {
    engine::GameObject* managerObject = e.createObject("SaveSystem");
    auto* system = managerObject->addComponent<SaveSystemManager>();
    InterectableObjects* door = panel({-0.9f, 0.8f, 0});
    InterectableObjects* bay = modSlot(DetailType::Engine, {0, 1, 1.5f});
    CarDetail* block = part(DetailType::Engine);
    // Put right at the bay, so that the frames that follow can fit it. The test needs a filled bay
    // before the markers are added.
    block->transform().setPosition(bay->transform().position());
    e.stepFrames(3);
    ASSERT_EQ(bay->nowDetail, block);
    // A marker acts on the slot it is a child of, so the parent given here chooses the part that
    // comes off.
    auto marker = [&](InterectableObjects* slot, bool demontage) {
        engine::GameObject* o = e.createObject("marker", &slot->gameObject());
        auto* m = o->addComponent<SaveSystemItem>();
        m->demontage = demontage;
        return o;
    };
    engine::GameObject* onDoor = marker(door, true);
    marker(bay, true);
    marker(door, false); // one without demontage only registers
    // Measured relative to the door slot, because the car may still sink a little on its wheels
    // and a world height would include that.
    const vec3 doorMarkerAt = onDoor->transform().position() - door->transform().position();
    e.step();
    EXPECT_EQ(door->interactCollider->gameObject().parent(), nullptr);
    EXPECT_EQ(bay->nowDetail, nullptr) << "a modification slot lets its part go";
    EXPECT_EQ(block->gameObject().parent(), nullptr);
    EXPECT_LT(glm::distance(onDoor->transform().position() - door->transform().position(), doorMarkerAt + vec3(0, 5, 0)), 0.05f)
        << "lifted 5 units (the car settles a little meanwhile)";
    // All three have registered, the two that took a part off as well as the one that did not.
    EXPECT_EQ(system->itemsSystem.size(), 3u);
}
