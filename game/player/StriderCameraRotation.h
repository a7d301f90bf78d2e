#pragma once
// The view camera, a child of the player body: kept at the top of the capsule and pitched by
// the look axis "MY" within 90 degrees up and down.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/player/StriderMovement.h"

#include <glm/glm.hpp>

class StriderCameraRotation : public engine::Component {
public:
    float rotateSpeedSmooth = 0.0f; // pitch smoothing rate; 0 pitches at once
    engine::Weak<StriderMovement> controller;
    glm::vec2 rotateAngle{0.0f};    // x: the accumulated pitch in degrees

    float RotateSpeedSmooth() const { return rotateSpeedSmooth; }
    void setRotateSpeedSmooth(float v) { rotateSpeedSmooth = v; }

protected:
    void update() override;
};
