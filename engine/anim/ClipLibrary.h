#pragma once
// Ready-made procedural clips for content: a walking bob, a dip and recovery (jump take-off,
// landing), and a rattle (a running engine). Each drives the object at path ("" for the
// animator's own object).
#include "engine/anim/AnimationClip.h"

#include <memory>

namespace engine {

class ClipLibrary {
public:
    // Loops: the view drops by height twice a cycle (one per step), sways sideways by sway and
    // rolls by rollDegrees once a cycle.
    static std::shared_ptr<AnimationClip> bob(std::string name, float cycleSeconds, float height, float sway,
                                              float rollDegrees, std::string path = "");
    // Plays once: down by depth and pitched by pitchDegrees early on, back at rest by the end.
    static std::shared_ptr<AnimationClip> dip(std::string name, float seconds, float depth, float pitchDegrees,
                                              std::string path = "");
    // Loops: small offsets on every axis and a roll, several uneven cycles per loop.
    static std::shared_ptr<AnimationClip> shake(std::string name, float cycleSeconds, float amplitude,
                                                float angleDegrees, std::string path = "");
};

} // namespace engine
