#pragma once
// Drives the view camera's animator from the movement condition: the "Move" blend (standing,
// walking, running), the jump, and the landing after a long enough fall.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/player/StriderMovement.h"

#include <string>

class StriderCameraAnimation : public engine::Component {
public:
    float changeAnimationSpeed = 0.0f; // rate at which "Move" follows its target
    float timeToFallAnimation = 0.0f;  // shortest fall, in seconds, that plays the landing
    engine::Weak<StriderMovement> controller;
    std::string move = "Move";
    std::string jump = "Jump";
    std::string fell = "Fell";
    float blendAnimation = 0.0f;
    float currentBlendAnimation = 0.0f;
    float fallTime = 0.0f;
    engine::Weak<engine::Animator> cameraAnimator;

    void MoveAnimation(MoveConditions moveCondition);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    int subscription_ = 0;
};
