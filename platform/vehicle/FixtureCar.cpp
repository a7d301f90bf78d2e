/*
 * Builds the car when the template's function runs: a root with collider, rigid body and
 * controller, then children for cabin, wheels and seat. Child positions are local to the root, and
 * the controller reads the hubs' places to decide which wheels steer and which drive.
 */
#include "platform/vehicle/FixtureCar.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace platform {

engine::Template fixtureCarTemplate() {
    return {"FixtureCar", [](engine::Engine& e) {
                VehicleController::registerLayer();
                engine::GameObject* root = e.createObject("FixtureCar");
                root->setLayer(VehicleController::kLayer);
                // Body and cabin; the body's floor is 0.15 m below the hubs, so a bare hub leaves
                // that corner resting on the body.
                auto* body = root->addComponent<engine::BoxCollider>();
                body->setCenter({0.0f, 0.55f, 0.0f});
                body->setSize({1.7f, 0.8f, 4.1f});
                engine::GameObject* cabin = e.createObject("Cabin", root);
                cabin->setLayer(VehicleController::kLayer);
                // Spans heights 0.9 to 1.5 m, so it overlaps the body's top at 0.95 m and leaves
                // no gap.
                cabin->transform().setLocalPosition({0.0f, 1.2f, -0.2f});
                cabin->addComponent<engine::BoxCollider>()->setSize({1.5f, 0.6f, 2.2f});
                auto* rb = root->addComponent<engine::Rigidbody>();
                rb->setMass(1100.0f);
                rb->setCenterOfMass({0.0f, 0.3f, 0.1f});
                rb->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
                // Added after the rigid body, which awake() looks up, and before the hubs; start()
                // looks for the wheels again if awake() found none.
                root->addComponent<VehicleController>();
                struct Hub {
                    const char* name;
                    glm::vec3 at;
                };
                // The sign of z makes a wheel front or rear and negative x makes it left; the
                // names play no part in that. The wheelbase comes out as 1.3 + 1.25 = 2.55 m.
                for (Hub h : {Hub{"WheelFL", {-0.75f, 0.3f, 1.3f}}, Hub{"WheelFR", {0.75f, 0.3f, 1.3f}},
                              Hub{"WheelRL", {-0.75f, 0.3f, -1.25f}}, Hub{"WheelRR", {0.75f, 0.3f, -1.25f}}}) {
                    engine::GameObject* hub = e.createObject(h.name, root);
                    hub->setLayer(VehicleController::kLayer);
                    hub->transform().setLocalPosition(h.at);
                    hub->addComponent<WheelCollider>();
                }
                engine::GameObject* seat = e.createObject("SeatAnchor", root);
                seat->setLayer(VehicleController::kLayer);
                seat->transform().setLocalPosition({-0.35f, 1.25f, -0.2f});
                return root;
            }};
}

} // namespace platform
