#pragma once
// Plays small procedural clips on its object: float parameters, states played by name, a
// playback speed. A state is one clip or a blend of clips along a parameter (standing, walking,
// running by "Move"). Offsets are layered on the pose other components set, so code that moves
// the object each frame keeps working; sampled in the late steps, after every per-frame step.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <set>

namespace engine {

struct AnimatorMotion {
    float threshold = 0.0f; // parameter value at which this clip plays alone
    std::shared_ptr<const AnimationClip> clip;
};

struct AnimatorState {
    std::string name;
    std::vector<AnimatorMotion> motions; // one clip, or clips blended along blendParameter
    std::string blendParameter;
    float speed = 1.0f;
    // Where a state that does not loop goes when it ends; empty: it holds its last pose.
    std::string next;
};

class Animator : public Component {
public:
    float speed = 1.0f;     // playback speed of every state; 0 stands still
    float crossFade = 0.1f; // seconds over which a change of state blends away from the old pose

    void addParameter(const std::string& name, float value = 0.0f);
    // The first state added is the one the animator starts in.
    void addState(AnimatorState state);

    // An unknown parameter logs one error line (once per name) and is ignored.
    void setFloat(const std::string& name, float value);
    // 0 for an unknown parameter.
    float getFloat(const std::string& name) const;
    // Starts the state from its beginning. An unknown name logs an error and changes nothing.
    void play(const std::string& stateName);

    // "" before the first sample.
    std::string currentState() const;
    // 0..1 through the current state.
    float normalizedTime() const { return static_cast<float>(phase_); }

protected:
    void lateUpdate() override;
    void onDisable() override;

private:
    struct Blend {
        const AnimationClip* a = nullptr;
        const AnimationClip* b = nullptr;
        float weight = 0.0f; // of b
    };
    struct Target {
        glm::vec3 basePos{0.0f};
        glm::quat baseRot{1, 0, 0, 0};
        glm::vec3 writtenPos{0.0f};
        glm::quat writtenRot{1, 0, 0, 0};
    };
    int indexOf(const std::string& name) const;
    void enter(int index);
    Blend blend(const AnimatorState& s) const;
    void apply(const PoseOffsets& out);

    std::vector<AnimatorState> states_;
    std::map<std::string, float> params_;
    mutable std::set<std::string> reported_;
    int current_ = -1;
    double phase_ = 0.0;
    PoseOffsets last_;
    PoseOffsets scratch_;
    PoseOffsets fadeFrom_;
    float fadeLeft_ = 0.0f;
    std::map<std::string, Target> targets_;
};

} // namespace engine
