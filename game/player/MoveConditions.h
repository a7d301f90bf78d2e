#pragma once
// The player body's movement condition, announced on every change.
#include <cstdint>

enum class MoveConditions : std::int32_t {
    Idle = 0,  // on the ground, not moving
    Walk = 1,  // on the ground at walking speed
    Run = 2,   // on the ground at running speed (run lock on)
    Jump = 3,  // a jump has just started
    Fell = 4,  // has just landed after falling; replaced within the same step
    Fall = 5,  // in the air, falling or rising
    Climb = 6, // on a ladder
};
