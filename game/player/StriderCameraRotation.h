#pragma once
// The view camera, a child of the player body: kept on the capsule's axis eyeBelowTop under its
// top (inside the capsule, so that its near plane never reaches what the capsule touches) and
// pitched by the look axis "MY" within 90 degrees up and down.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/player/StriderMovement.h"

#include <glm/glm.hpp>

class StriderCameraRotation : public engine::Component {
public:
    float rotateSpeedSmooth = 0.0f; // pitch smoothing rate; 0 pitches at once
    float eyeBelowTop = 0.0f;       // the eye's depth under the capsule's top
    engine::Weak<StriderMovement> controller;
    glm::vec2 rotateAngle{0.0f};    // x: the accumulated pitch in degrees

    float RotateSpeedSmooth() const { return rotateSpeedSmooth; }
    void setRotateSpeedSmooth(float v) { rotateSpeedSmooth = v; }

protected:
    void update() override;
};
