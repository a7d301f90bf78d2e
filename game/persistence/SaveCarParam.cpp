#include "game/persistence/SaveCarParam.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"

void SaveCarParam::start() {
    car = gameObject().getComponent<platform::VehicleController>();
    if (engine) engine->speed = 0.0f;
}

void SaveCarParam::fixedUpdate() {
    engine::Animator* animator = engine.get();
    if (!animator || !car) return;
    if (car->engineRunning()) animator->speed = car->engineRPM() / 1500.0f;
    else if (animator->speed != 0.0f) animator->speed = 0.0f;
}
