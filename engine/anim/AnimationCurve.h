#pragma once
// A value over time: keys with in and out tangents, each segment a cubic Hermite; before the
// first key and after the last the end values hold.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // v from t0 to t1.
    static AnimationCurve constant(float t0, float t1, float v);

    // Inserts in time order; a key at an existing time replaces it. Returns its index.
    int addKey(Keyframe k);
    int addKey(float time, float value) { return addKey(Keyframe{time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    // 0 without keys.
    float evaluate(float time) const;
    // Time of the last key (0 without keys).
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
