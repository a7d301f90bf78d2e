#pragma once
// The pad while walking, beside the on-screen controls: the left stick walks (Joystick), a click
// of it runs until the stick is let go (forward only, not crouched), and the right stick looks
// around. The pad's buttons press the on-screen buttons they stand for (each button's shortcut,
// set where the controls are built). Nothing while the game's time stands still or a panel has
// the pad.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <glm/vec2.hpp>

class StriderSit;

class PadControls : public engine::Component {
public:
    // Look axis units ("MX", "MY") at a full push: the view turns this times the look
    // sensitivity in degrees a second.
    static constexpr float kLookRate = 16.0f;

    engine::Weak<StriderSit> sit;

    // This frame's look by the right stick, in the look axes' units, to add to theirs. Squared,
    // so a small push aims finely.
    static glm::vec2 look();

protected:
    void update() override;
    void onDisable() override;

private:
    void setRunning(bool on);

    bool runLatched_ = false; // the stick was clicked and has not been let go since
    bool running_ = false;    // the run flag is on because of the pad
};
