/*
 * Sums a clip's weighted curve values into a pose keyed by path, so blended clips can share one
 * map.
 */
#include "engine/anim/AnimationClip.h"

namespace engine {

void AnimationClip::sample(float time, float weight, PoseOffsets& out) const {
    for (const AnimationTrack& t : tracks) {
        float v = weight * t.curve.evaluate(time);
        // A new path starts at zero; existing offsets are added to, so the caller clears them
        // first.
        PoseOffset& o = out[t.path];
        switch (t.property) {
        case AnimProperty::PositionX: o.position.x += v; break;
        case AnimProperty::PositionY: o.position.y += v; break;
        case AnimProperty::PositionZ: o.position.z += v; break;
        case AnimProperty::RotationX: o.euler.x += v; break;
        case AnimProperty::RotationY: o.euler.y += v; break;
        case AnimProperty::RotationZ: o.euler.z += v; break;
        }
    }
}

} // namespace engine
