/*
 * Keeps keys sorted with unique times as they are inserted, which evaluate relies on for its
 * binary search and its division by the segment length.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) addKey(k);
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // With t0 equal to t1 the slope is 0 and the second key replaces the first, leaving v1 alone.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}};
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) { return AnimationCurve{{t0, v, 0, 0}, {t1, v, 0, 0}}; }

int AnimationCurve::addKey(Keyframe k) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), k.time,
                               [](const Keyframe& a, float t) { return a.time < t; });
    if (it != keys_.end() && it->time == k.time) {
        *it = k;
    } else {
        it = keys_.insert(it, k);
    }
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // The two end checks leave time strictly between the end keys, so next is neither the first
    // key nor the end.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key after time; the segment is the key before it to it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& a) { return t < a.time; });
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    float d = k1.time - k0.time;
    float s = (time - k0.time) / d;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes over time, so d scales them to the segment. linear(0, 0, 2, 4) at 0.5
    // has d 2 and s 0.25: 0 + 0.5625 - 0.1875 + 0.625 = 1.
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * k0.outTangent * d + (s3 - s2) * k1.inTangent * d +
           (-2 * s3 + 3 * s2) * k1.value;
}

} // namespace engine
