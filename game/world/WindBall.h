#pragma once
// A wind-blown ball: pulled towards its target every physics step, it hops now and then and,
// when it has fallen more than 200 m behind, reappears ahead of the target at its next hop.
#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
class Transform;
} // namespace engine

class WindBall : public engine::Component {
public:
    engine::Transform* target = nullptr;
    float force = 10.0f;

    void fixedUpdate() override;

protected:
    void start() override;

private:
    engine::Rigidbody* rb = nullptr;
    float timerJump = 3.0f;
};
