/*
 * Turns the pad's right stick into look input and a click of the left stick into a latched run.
 * Each update works out the wanted run state, and setRunning passes changes to the shared run
 * lock. Disabling drops both.
 */
#include "game/player/PadControls.h"

#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "game/player/RunField.h"
#include "game/player/StriderSit.h"

#include <glm/geometric.hpp>

glm::vec2 PadControls::look() {
    using engine::Gamepad;
    if (Gamepad::heldByUi() || engine::Time::timeScale() == 0.0f) return glm::vec2(0.0f);
    glm::vec2 s = Gamepad::rightStick();
    // Half a push gives 0.5 * 0.5 * 16 = 4, a full one 16.
    return s * glm::length(s) * kLookRate;
}

void PadControls::setRunning(bool on) {
    // Writes on a change only, so an idle pad does not clear a lock set elsewhere.
    if (on == running_) return;
    RunField::setIsLockRun(on);
    running_ = on;
}

void PadControls::update() {
    using engine::Gamepad;
    if (engine::Time::timeScale() == 0.0f || Gamepad::heldByUi()) {
        runLatched_ = false;
        setRunning(false);
        return;
    }
    glm::vec2 stick = Gamepad::leftStick();
    if (Gamepad::getButtonDown(engine::PadButton::LeftStick)) runLatched_ = true;
    bool crouched = sit && sit->isSit;
    if (stick == glm::vec2(0.0f) || crouched) runLatched_ = false;
    // Pulling back stops the run but keeps the latch, so pushing forward again resumes it unless
    // the stick read zero between.
    setRunning(runLatched_ && stick.y > 0.0f);
}

void PadControls::onDisable() {
    runLatched_ = false;
    setRunning(false);
}
