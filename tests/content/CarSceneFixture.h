#pragma once
// The real game scene with its first car, and what the car tests do there as a player would:
// find slots and loose parts, tap a button, walk a route, pick a part up and offer it to a slot.
#include "tests/content/HandlingCourse.h"

#include "game/car/CarDetail.h"
#include "game/car/InterectableObjects.h"
#include "game/player/StriderMovement.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/CarParts.h"

#include <initializer_list>

namespace testing_support {

class CarSceneFixture : public handling_course::HandlingCourse {
protected:
    platform::VehicleController* car = nullptr;

    void SetUp() override {
        HandlingCourse::SetUp();
        car = SpawnItemsManager::instance->CarsToSpawn.front().spawnedPrefab->getComponent<platform::VehicleController>();
    }

    static InterectableObjects* slotOf(platform::VehicleController* c, const char* name) {
        return testing_support::slotOf(*c, name);
    }
    InterectableObjects* slot(const char* name) const { return slotOf(car, name); }
    // Puts the player's feet at a point (a shortcut past the walk there).
    void standAt(glm::vec3 feet) {
        auto* movement = body->getComponent<StriderMovement>();
        movement->setEnabled(false);
        body->transform().setPosition(feet);
        movement->setEnabled(true);
        e().stepFrames(5);
    }
    // A point on the car, from the car's own space.
    glm::vec3 onCar(glm::vec3 local) const { return car->transform().transformPoint(local); }
    // The loose part nearest to the player that pred accepts: lying free, or a pooled copy in
    // play (the pools hang under the spawner).
    template <class Pred>
    CarDetail* nearestPart(Pred pred) {
        return nearestLoosePart(e(), position(), pred);
    }
    void tap(engine::GameObject* button) {
        ASSERT_TRUE(button && button->activeInHierarchy()) << (button ? button->name() : "none");
        HandlingCourse::tap(2, centreOf(button));
    }
    // Walks through the points in order.
    bool route(std::initializer_list<glm::vec3> points) {
        for (glm::vec3 p : points)
            if (!goTo(p, 0.3f)) return false;
        return true;
    }
    // Picks a part up from the ground with the grab button.
    void pickUp(CarDetail* part) {
        ASSERT_NE(part, nullptr);
        ASSERT_TRUE(goTo(part->transform().position(), 1.3f));
        aimAt(part->transform().position());
        tap(UI_Manager::instance->getItem);
        ASSERT_EQ(hands->HeldBody(), part->gameObject().getComponent<Grabbex::DraggableRigidbody>());
    }
    // Stands at a point and looks at a slot until the carried part is taken out of the hands.
    void offerTo(InterectableObjects* target, glm::vec3 standAt) {
        ASSERT_TRUE(goTo(standAt, 0.3f));
        aimAt(target->transform().position());
        e().stepUntil([&] { return target->nowDetail != nullptr; }, 60 * 4);
        ASSERT_NE(target->nowDetail, nullptr) << target->gameObject().name() << " took nothing";
        EXPECT_EQ(hands->HeldBody(), nullptr) << "the slot took it out of the player's hands";
    }
};

} // namespace testing_support
