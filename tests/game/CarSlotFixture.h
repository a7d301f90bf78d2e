#pragma once
// A car on flat ground with the game-mode manager, the player's hands and slots made to order:
// hinged panels with a detachable part, modification slots, loose engines, wheels and canisters.
#include "tests/game/GameModeFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/car/CarDetail.h"
#include "game/car/FuelTankItem.h"
#include "game/car/InterectableObjects.h"
#include "game/handling/DraggableRigidbody.h"
#include "platform/vehicle/FixtureCar.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace testing_support {

class CarSlotFixture : public GameModeFixture {
protected:
    engine::PhysicsWorld physics{e};
    platform::VehicleController* car = nullptr;
    engine::Rigidbody* hand = nullptr;

    void SetUp() override {
        buildScene();
        engine::GameObject* ground = e.createObject("ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<engine::BoxCollider>()->setSize({200, 1, 200});
        // The hands: a kinematic body under the walking camera, which stands 6 m behind the car.
        controls->transform().setPosition({0, 1.6f, -8});
        engine::GameObject* handObject = e.createObject("Hand", &walkCamera->gameObject());
        hand = handObject->addComponent<engine::Rigidbody>();
        hand->setKinematic(true);
        gm->dragController->m_camera = walkCamera;
        player->transform().setPosition({0, 1, -8});
        car = newCar(0.0f);
    }

    // Another car standing at x; slots made afterwards go on it.
    platform::VehicleController* newCar(float x) {
        car = e.instantiate(platform::fixtureCarTemplate(), glm::vec3(x, 0.3f, 0), glm::quat(1, 0, 0, 0))
                  ->getComponent<platform::VehicleController>();
        return car;
    }

    static std::shared_ptr<engine::CollisionMesh> boxMesh(glm::vec3 size) {
        auto m = std::make_shared<engine::CollisionMesh>();
        for (int i = 0; i < 8; ++i)
            m->vertices.push_back(0.5f * size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
        m->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5, 2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
        return m;
    }

    // A hinged panel on the car at `at` whose part (a 0.8 m square board) can be pulled off; the
    // slot's own collider is a box of the part's size.
    InterectableObjects* panel(glm::vec3 at, AnimationAxisDoor axis = AnimationAxisDoor::y, float closedAngle = 0.0f) {
        engine::GameObject* slotObject = e.createObject("PanelSlot", &car->gameObject());
        slotObject->setLayer(platform::VehicleController::kLayer);
        slotObject->transform().setLocalPosition(at);
        glm::vec3 euler(0.0f);
        euler[static_cast<int>(axis)] = closedAngle;
        slotObject->transform().setLocalEulerAngles(euler);
        auto* box = slotObject->addComponent<engine::BoxCollider>();
        box->setSize({0.8f, 0.8f, 0.1f});
        engine::GameObject* part = e.createObject("Panel", slotObject);
        auto* mesh = part->addComponent<engine::MeshCollider>();
        mesh->setMesh(boxMesh({0.8f, 0.8f, 0.1f}));
        mesh->setConvex(true);
        mesh->setEnabled(false);
        auto* rb = part->addComponent<engine::Rigidbody>();
        rb->setMass(10.0f);
        rb->setKinematic(true);
        part->addComponent<Grabbex::DraggableRigidbody>();
        auto* slot = slotObject->addComponent<InterectableObjects>();
        slot->axisRotation = axis;
        slot->interactCollider = mesh;
        slot->interactRB = rb;
        return slot;
    }

    // A modification slot with a 0.8 m trigger box at `at` on the car.
    InterectableObjects* modSlot(DetailType type, glm::vec3 at, platform::WheelCollider* wheel = nullptr) {
        engine::GameObject* slotObject =
            wheel ? &wheel->gameObject() : e.createObject("ModSlot", &car->gameObject());
        if (!wheel) slotObject->transform().setLocalPosition(at);
        auto* box = slotObject->addComponent<engine::BoxCollider>();
        box->setSize(glm::vec3(0.8f));
        box->setTrigger(true);
        auto* slot = slotObject->addComponent<InterectableObjects>();
        slot->thisInteractibe = TypeInteract::onlyAction;
        slot->modifacation = true;
        slot->findObj = false;
        slot->typeDetailMontage = type;
        slot->wheel = wheel;
        return slot;
    }

    // A loose part lying far from the car.
    CarDetail* part(DetailType type, glm::vec3 at = {20, 0.3f, 20}) {
        engine::GameObject* o = e.createObject("part");
        o->transform().setPosition(at);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize(glm::vec3(0.4f));
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->setMass(5.0f);
        o->addComponent<Grabbex::DraggableRigidbody>();
        auto* d = o->addComponent<CarDetail>();
        d->detailType = type;
        d->detailCollider = box;
        d->detailRB = rb;
        return d;
    }
    FuelTankItem* canister(float volume, float max = 20.0f, glm::vec3 at = {20, 0.3f, 20}) {
        CarDetail* d = part(DetailType::Fuel, at);
        auto* can = d->gameObject().addComponent<FuelTankItem>();
        can->maxVolume = max;
        can->currentVolume = volume;
        return can;
    }

    // Puts a loose part into a slot's trigger; the slot reacts at the next physics step.
    void carryInto(engine::Component* d, InterectableObjects* slot) {
        d->transform().setPosition(slot->transform().position());
        e.stepFrames(3);
    }
    void carryAway(engine::GameObject& o) {
        o.transform().setPosition({20, 0.3f, 20});
        e.stepFrames(3);
    }
    void seconds(double s) { e.stepFrames(static_cast<int>(s * 60.0 + 0.5)); }
};

} // namespace testing_support
