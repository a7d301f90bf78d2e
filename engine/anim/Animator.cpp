/*
 * Turns the current state into offsets once per late update and writes them over the base pose of
 * each target. The clips are sampled into scratch_, faded against fadeFrom_ while a change of
 * state is running, applied, and then swapped into last_, where the next change of state picks up
 * its starting pose. Progress is kept as a fraction of the state's length, so it carries over when
 * a blend changes that length.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Animator::addParameter(const std::string& name, float value) { params_[name] = value; }

void Animator::addState(AnimatorState state) {
    // blend() walks the motions upwards and needs them in threshold order.
    std::sort(state.motions.begin(), state.motions.end(),
              [](const AnimatorMotion& x, const AnimatorMotion& y) { return x.threshold < y.threshold; });
    states_.push_back(std::move(state));
}

void Animator::setFloat(const std::string& name, float value) {
    auto it = params_.find(name);
    if (it != params_.end()) {
        it->second = value;
    } else if (reported_.insert(name).second) {
        Log::error("Animator: no parameter \"" + name + "\" on " + gameObject().name());
    }
}

float Animator::getFloat(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.0f : it->second;
}

void Animator::play(const std::string& stateName) {
    int i = indexOf(stateName);
    if (i < 0) {
        Log::error("Animator: no state \"" + stateName + "\" on " + gameObject().name());
        return;
    }
    enter(i);
}

std::string Animator::currentState() const { return current_ < 0 ? std::string() : states_[current_].name; }

int Animator::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::enter(int index) {
    // The first state starts at rest; later changes fade from the pose shown last.
    if (current_ >= 0 && crossFade > 0.0f) {
        // A copy, because last_ and scratch_ keep being swapped and overwritten while the fade
        // runs.
        fadeFrom_ = last_;
        fadeLeft_ = crossFade;
    }
    current_ = index;
    phase_ = 0.0;
}

// Picks the two motions around the parameter. With thresholds 0, 1 and 3 and a value of 2, a is
// the second clip, b the third and weight (2 - 1) / (3 - 1) = 0.5. Below the first or above the
// last threshold, the end clip plays alone.
Animator::Blend Animator::blend(const AnimatorState& s) const {
    Blend b;
    const auto& m = s.motions;
    if (m.empty()) return b;
    float v = s.blendParameter.empty() ? m.front().threshold : getFloat(s.blendParameter);
    std::size_t i = 0;
    while (i + 1 < m.size() && v >= m[i + 1].threshold) ++i;
    b.a = m[i].clip.get();
    // The loop stopped below the next threshold, so the divisor is above zero even where
    // thresholds repeat.
    if (i + 1 < m.size() && v > m[i].threshold) {
        b.b = m[i + 1].clip.get();
        b.weight = (v - m[i].threshold) / (m[i + 1].threshold - m[i].threshold);
    }
    return b;
}

void Animator::lateUpdate() {
    if (states_.empty()) return;
    if (current_ < 0) enter(0);
    const AnimatorState& s = states_[current_];
    Blend b = blend(s);
    float dt = Time::deltaTime() * speed;

    // Advance through the state; a blend runs at the blended length of its two clips.
    float length = 0.0f;
    if (b.a) length = b.a->length + (b.b ? (b.b->length - b.a->length) * b.weight : 0.0f);
    bool loops = b.a && b.a->loop;
    // A state with no clip or no length counts as finished at once, so it can still move on to
    // next.
    phase_ = length > 0.0f ? phase_ + static_cast<double>(dt * s.speed / length) : 1.0;
    int next = -1;
    if (loops) {
        // Taking off the floor also wraps backward playback: -0.1 becomes 0.9.
        phase_ -= std::floor(phase_);
    } else if (phase_ >= 1.0) {
        phase_ = 1.0;
        // An unknown name gives -1, which holds the last pose just as an empty one does.
        if (!s.next.empty()) next = indexOf(s.next);
    }

    // The pose is built in the map of two frames ago, its offsets zeroed and its paths kept,
    // so a playing animator allocates nothing; a path at zero offset reads as one left out.
    PoseOffsets& out = scratch_;
    for (auto& [path, o] : out) o = PoseOffset{};
    auto time = static_cast<float>(phase_);
    // Both clips are sampled at the same fraction of their own lengths, which keeps walk and run
    // cycles in step.
    if (b.a) b.a->sample(time * b.a->length, 1.0f - b.weight, out);
    if (b.b) b.b->sample(time * b.b->length, b.weight, out);

    if (fadeLeft_ > 0.0f) {
        // The absolute value lets a fade finish in reverse playback too. With crossFade 0.1 and a
        // first dt of 0.025, 0.075 is left and k is 0.25.
        fadeLeft_ = std::max(0.0f, fadeLeft_ - std::abs(dt));
        float k = 1.0f - fadeLeft_ / crossFade;
        // Adds the old pose's paths at zero, so targets the new state does not drive ease back
        // instead of jumping.
        for (const auto& [path, from] : fadeFrom_) out[path];
        for (auto& [path, o] : out) {
            auto it = fadeFrom_.find(path);
            PoseOffset from = it == fadeFrom_.end() ? PoseOffset{} : it->second;
            o.position = from.position + (o.position - from.position) * k;
            o.euler = from.euler + (o.euler - from.euler) * k;
        }
    }
    apply(out);
    std::swap(last_, scratch_);
    // Comes after the swap, so the fade starts from the final pose just shown.
    if (next >= 0) enter(next);
}

void Animator::apply(const PoseOffsets& out) {
    // Targets stay listed after their path leaves the pose, so they are written back to base. A
    // new one starts at zero and identity, and the comparisons below replace whichever part
    // differs from the object's real pose.
    for (const auto& [path, o] : out) targets_.try_emplace(path);
    for (auto& [path, g] : targets_) {
        Transform* t = path.empty() ? &transform() : transform().find(path);
        if (!t) continue;
        // A pose someone else set since our last write becomes the new base.
        if (t->localPosition() != g.writtenPos) g.basePos = t->localPosition();
        if (t->localRotation() != g.writtenRot) g.baseRot = t->localRotation();
        auto it = out.find(path);
        PoseOffset o = it == out.end() ? PoseOffset{} : it->second;
        t->setLocalPosition(g.basePos + o.position);
        t->setLocalRotation(g.baseRot * math::euler(o.euler));
        // Read back so the next comparison is with exactly what the transform holds.
        g.writtenPos = t->localPosition();
        g.writtenRot = t->localRotation();
    }
}

// Position and rotation are restored separately, so a change to one does not block the other.
// Clearing targets_ makes the next apply() capture fresh bases; current_ and phase_ stay, so the
// state later continues where it was.
void Animator::onDisable() {
    // Leave the objects at their base pose, unless something else has moved them since.
    for (auto& [path, g] : targets_) {
        Transform* t = path.empty() ? &transform() : transform().find(path);
        if (!t) continue;
        if (t->localPosition() == g.writtenPos) t->setLocalPosition(g.basePos);
        if (t->localRotation() == g.writtenRot) t->setLocalRotation(g.baseRot);
    }
    targets_.clear();
    last_.clear();
    fadeLeft_ = 0.0f;
}

} // namespace engine
