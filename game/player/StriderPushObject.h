#pragma once
// Pushes the physics bodies the capsule runs into with an impulse along the line from the
// player to the body, plus the player's velocity times the push strength.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/player/StriderMovement.h"

class StriderPushObject : public engine::Component {
public:
    float forcePush = 0.0f;
    engine::Weak<StriderMovement> controller;

    void onControllerColliderHit(const engine::ControllerColliderHit& hit) override;

protected:
    void start() override;
};
