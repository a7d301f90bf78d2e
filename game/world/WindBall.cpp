/*
 * Pulls a rigidbody with a constant-strength force each physics step, while a countdown decides
 * when it hops and, straight after the hop, whether it is moved.
 */
#include "game/world/WindBall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

namespace {
constexpr float kFarBehind = 200.0f;
}

void WindBall::start() { rb = gameObject().getComponent<engine::Rigidbody>(); }

void WindBall::fixedUpdate() {
    if (!rb) return;
    timerJump -= engine::Time::fixedDeltaTime();
    if (target) {
        const glm::vec3 to = target->position() - transform().position();
        const float len = glm::length(to);
        // Normalised so the pull does not grow with distance; a ball sitting on its target gets no
        // force instead of a division by zero.
        const glm::vec3 dir = len < 0.00001f ? glm::vec3(0.0f) : to / len;
        rb->addForce(dir * force);
    }
    if (timerJump >= 0.0f) return;
    // Draws are fifteenths of a second: 30 gives 2 s, 60 gives 4 s.
    timerJump = static_cast<float>(engine::Random::range(30, 180)) / 15.0f;
    rb->addForce(glm::vec3(0.0f, 2.0f * force, 0.0f), engine::ForceMode::Impulse);
    // Distance counts in every direction, not only behind.
    if (!target || glm::distance(transform().position(), target->position()) <= kFarBehind) return;
    rb->sleep();
    rb->setVelocity(glm::vec3(0.0f));
    const int n = engine::Random::range(0, 100);
    // The offset follows world axes; n = 30 puts z at +20.
    transform().setPosition(target->position() + glm::vec3(100.0f, 20.0f, 50.0f - static_cast<float>(n)));
    rb->wakeUp();
}
