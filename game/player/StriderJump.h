#pragma once
// The jump: an upward speed given to a grounded body, with its first move at once.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/player/StriderMovement.h"

class StriderJump : public engine::Component {
public:
    float jumpForce = 0.0f; // initial upward speed, units per second
    engine::Weak<StriderMovement> controller;

    // Called by the on-screen jump button. Nothing happens in the air.
    void Jump();

protected:
    void start() override;
};
