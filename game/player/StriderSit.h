#pragma once
// Crouching: lowers the capsule smoothly, walks at the crouch speed and cancels the run lock.
// Standing up is refused while something is close above the head.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/player/StriderMovement.h"

#include <vector>

namespace engine {
class Collider;
}

class StriderSit : public engine::Component {
public:
    float sitHeight = 0.0f;      // capsule height fully crouched
    float standHeight = 0.0f;    // taken from the capsule on the first frame
    float changeSitSpeed = 0.0f; // crouch progress per second
    float rayLength = 0.0f;      // head-clearance test length
    float sitSpeed = 0.0f;       // walking speed while crouched
    float walkSpeed = 0.0f;      // the movement's walking speed, remembered on the first frame
    engine::Weak<StriderMovement> controller;
    bool isSit = false;
    float t = 0.0f;              // 0 standing, 1 fully crouched

    // The crouch toggle, called by the on-screen crouch button.
    void Sit();

protected:
    void start() override;
    void update() override;

private:
    bool isStandUp() const;

    mutable std::vector<engine::Collider*> overlap_; // kept between checks: no allocation per frame
};
