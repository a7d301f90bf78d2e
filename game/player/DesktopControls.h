#pragma once
// The keyboard and mouse beside the on-screen controls, as desktop players expect: Space jumps,
// C or left Ctrl crouches, Shift runs while the body is pushed forward, and the right mouse
// button held down captures the mouse and looks around with it (the left button stays a finger).
// Keys do nothing while the game's time stands still (pause, game over).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <glm/vec2.hpp>

class StriderJump;
class StriderSit;

class DesktopControls : public engine::Component {
public:
    engine::Weak<StriderJump> jump;
    engine::Weak<StriderSit> sit;

    // This frame's mouse look in pixels (0 unless the right button is held), to add to the look
    // area's drag.
    static glm::vec2 lookDrag();

protected:
    void update() override;
    void onDisable() override;

private:
    bool runByKey_ = false; // the run flag is on because of Shift
};
