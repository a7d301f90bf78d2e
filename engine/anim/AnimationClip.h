#pragma once
// A small procedural animation: curves that drive local position and rotation offsets of the
// animator's object ("" path) or of a child named by path ("Body/Head").
#include "engine/anim/AnimationCurve.h"

#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class AnimProperty { PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ };

// Offsets of one target: position in its parent's space, rotation as Euler degrees applied after
// its own rotation.
struct PoseOffset {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
};
using PoseOffsets = std::map<std::string, PoseOffset>;

struct AnimationTrack {
    std::string path;
    AnimProperty property;
    AnimationCurve curve;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f; // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    void add(std::string path, AnimProperty property, AnimationCurve curve) {
        tracks.push_back({std::move(path), property, std::move(curve)});
    }
    // Adds weight times the offsets at time (seconds into the clip) to out.
    void sample(float time, float weight, PoseOffsets& out) const;
};

} // namespace engine
