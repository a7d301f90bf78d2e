/*
 * The movement condition arrives through a listener, which picks a blend target or plays a
 * one-shot animation, while update eases the blend and counts the time in the air. The two meet in
 * blendAnimation and fallTime.
 */
#include "game/player/StriderCameraAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void StriderCameraAnimation::start() {
    cameraAnimator = gameObject().getComponent<engine::Animator>();
    if (controller) {
        // Captured weakly, so a call after this component is gone does nothing.
        engine::Weak<StriderCameraAnimation> self(this);
        subscription_ = controller->MoveCondition.addListener([self](MoveConditions c) {
            if (self) self->MoveAnimation(c);
        });
    }
    fallTime = 0.0f;
}

void StriderCameraAnimation::onDestroy() {
    if (controller && subscription_) controller->MoveCondition.removeListener(subscription_);
}

void StriderCameraAnimation::MoveAnimation(MoveConditions moveCondition) {
    switch (moveCondition) {
    case MoveConditions::Idle: blendAnimation = 0.0f; break;
    case MoveConditions::Walk: blendAnimation = 0.5f; break;
    case MoveConditions::Run: blendAnimation = 1.0f; break;
    case MoveConditions::Jump:
        if (cameraAnimator) cameraAnimator->play(jump);
        break;
    case MoveConditions::Fell:
        if (fallTime >= timeToFallAnimation && cameraAnimator) cameraAnimator->play(fell);
        fallTime = 0.0f;
        break;
    // Fall is announced once per fall. This first frame's time makes fallTime positive, which lets
    // update go on counting until Fell tests and zeroes it.
    case MoveConditions::Fall: fallTime += engine::Time::deltaTime(); break;
    case MoveConditions::Climb: blendAnimation = 0.0f; break;
    }
}

void StriderCameraAnimation::update() {
    float dt = engine::Time::deltaTime();
    // With a rate of 5 and a frame of 0.02 s, a tenth of the gap closes: 0 towards 1 gives 0.1,
    // then 0.19.
    currentBlendAnimation = engine::math::lerp(currentBlendAnimation, blendAnimation, dt * changeAnimationSpeed);
    if (cameraAnimator) cameraAnimator->setFloat(move, currentBlendAnimation);
    if (fallTime > 0.0f) fallTime += dt;
}
