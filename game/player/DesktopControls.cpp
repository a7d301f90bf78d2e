/*
 * Polls keys and the mouse each frame and turns them into jump, crouch and run requests, plus a
 * look movement that others fetch through lookDrag.
 */
#include "game/player/DesktopControls.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/player/Joystick.h"
#include "game/player/RunField.h"
#include "game/player/StriderJump.h"
#include "game/player/StriderSit.h"

namespace {
constexpr int kRightButton = 1;
}

glm::vec2 DesktopControls::lookDrag() {
    return engine::Input::getMouseButton(kRightButton) ? engine::Input::mouseDelta() : glm::vec2(0.0f);
}

void DesktopControls::update() {
    using engine::Input;
    using engine::KeyCode;
    // Done before the time check, so letting go of the button frees the mouse during a pause too.
    Input::setMouseCaptured(Input::getMouseButton(kRightButton));
    if (engine::Time::timeScale() == 0.0f) return;
    if (Input::getKeyDown(KeyCode::Space))
        if (StriderJump* j = jump.get()) j->Jump();
    if (Input::getKeyDown(KeyCode::C) || Input::getKeyDown(KeyCode::LeftControl))
        if (StriderSit* s = sit.get()) s->Sit();
    // Shift runs only forward, and not crouched (crouching cancels running).
    bool shift = Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift);
    bool crouched = sit && sit->isSit;
    bool forward = Joystick::InputV.y > 0.0f || Input::getAxisRaw("Vertical") > 0.0f;
    bool run = shift && !crouched && forward;
    // runByKey_ remembers that Shift set the lock, so the other branch does not clear a lock that
    // was set elsewhere.
    if (run) {
        RunField::setIsLockRun(true);
        runByKey_ = true;
    } else if (runByKey_) {
        RunField::setIsLockRun(false);
        runByKey_ = false;
    }
}

void DesktopControls::onDisable() {
    engine::Input::setMouseCaptured(false);
    // No update follows to notice that Shift was released, so the lock is given back here.
    if (runByKey_) RunField::setIsLockRun(false);
    runByKey_ = false;
}
