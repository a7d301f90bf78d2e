#pragma once
// The simulated motion of dynamic bodies as the scene sees it: after each Bullet step the poses of
// the bodies that moved are written to their transforms (Bullet reports them through a motion
// state, so sleeping bodies cost nothing), and interpolated bodies are blended between their last
// two simulated poses in the frames between steps.
#include <LinearMath/btMotionState.h>
#include <vector>

namespace engine {

class BodyMotion;
class BodySync;
struct BodyRecord;

// Bullet's report that a body moved in a step (it calls this only for active dynamic bodies).
class AwakeReport : public btMotionState {
public:
    AwakeReport(BodyRecord& body, BodyMotion& motion) : body_(body), motion_(motion) {}
    // Bullet reads the pose of kinematic bodies through this: it is the body's own.
    void getWorldTransform(btTransform& out) const override;
    void setWorldTransform(const btTransform& interpolated) override;

private:
    BodyRecord& body_;
    BodyMotion& motion_;
};

class BodyMotion {
public:
    explicit BodyMotion(BodySync& sync) : sync_(sync) {}
    BodyMotion(const BodyMotion&) = delete;
    BodyMotion& operator=(const BodyMotion&) = delete;

    void bodyAdded(BodyRecord* b);
    void bodyRemoved(BodyRecord* b);
    void interpolationChanged(BodyRecord* b);
    void reportMoved(BodyRecord* b);

    // After a Bullet step: the transforms of moving bodies show the simulated pose.
    void writeBack();
    // alpha: how far game time is past the last step, in steps (0..1).
    void applyInterpolation(float alpha);
    // While a frame's steps run, interpolated bodies show the simulation's pose.
    void showSimulationPose();

private:
    template <class Pose>
    void showInterpolated(Pose pose);

    BodySync& sync_;
    std::vector<BodyRecord*> reported_;     // moved in the current step
    std::vector<BodyRecord*> awake_;        // moving at the last write-back
    std::vector<BodyRecord*> interpolated_; // in the order they joined
    std::vector<BodyRecord*> batch_;        // reused
};

} // namespace engine
