#include "tests/engine/physics/PhysicsScene.h"
#include <gtest/gtest.h>
#include "engine/physics/CharacterController.h"
void testing_support::ContactLog::onControllerColliderHit(const engine::ControllerColliderHit& hit) {
    hits.push_back(hit.gameObject().name());
}
