#include "tests/engine/physics/PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using testing_support::PhysicsScene;

TEST(Body, BoxFallsAndRestsOnTheGround) {
    PhysicsScene s;
    s.ground();
    Rigidbody* rb = s.box("Crate", {0.0f, 3.0f, 0.0f});
    s.seconds(0.3);
    EXPECT_LT(rb->transform().position().y, 2.7f) << "it falls";
    s.seconds(4.0);
    glm::vec3 p = rb->transform().position();
    EXPECT_NEAR(p.y, 0.5f, 0.03f);
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_TRUE(rb->isSleeping()) << "a resting body goes to sleep";
}
