/*
 * Copies the driven car's speed, revolutions and engine state into the widgets that are set; on
 * foot the gauges keep their last values.
 */
#include "game/flow/Dashboard.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameModeManager.h"
#include "platform/localization/Localization.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <string>

void Dashboard::update() {
    const platform::VehicleController* car = GameModeManager::instance ? GameModeManager::instance->myCar.get() : nullptr;
    if (!car) return;
    // Reversing shows as a positive speed: -10 m/s gives 36.
    const int speed = static_cast<int>(std::lround(std::fabs(car->forwardSpeed()) * 3.6f));
    if (speedText && speed != shownSpeed_) {
        shownSpeed_ = speed;
        speedText->text = std::to_string(speed) + " " + platform::Localization::term("KmPerHour");
    }
    // 3000 rpm fills half the bar, and anything above 6000 stays at full.
    if (revolutions) revolutions->setValue(std::clamp(car->engineRPM() / kRedlineRpm, 0.0f, 1.0f));
    if (engineLight) engineLight->color = car->engineRunning() ? lightOn : lightOff;
}
