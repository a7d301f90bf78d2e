#pragma once
// A scripted play of the game scene through injected input, the same for every run with the
// same seed: the player walks down the verge (the keyboard's forward key held, the mouse looking
// about now and then, a few jumps and a stretch of running), then gets into the first car (the
// nearest one still on the road when that one is gone), readied as a player leaves it after
// fitting it (an engine, a full tank, every wheel), starts the engine with the HUD's engine
// button and drives down the lane at full throttle, steering to keep the lane, so the road
// relocates every few hundred metres as in play. The frame harness and the kill test of the
// stores drive the same run.
#include <cstdint>
#include <random>

namespace platform {
class VehicleController;
}

namespace app {

class GameRuntime;

class ScriptedRun {
public:
    enum class Phase { Settling, Walking, Driving, Done };
    struct Plan {
        int settleFrames = 30;
        int walkFrames = 3000;
        int driveFrames = 6970;
    };

    // Loads the game scene; the first frames of the run bring it in.
    ScriptedRun(GameRuntime& runtime, std::uint64_t seed, Plan plan);
    ScriptedRun(GameRuntime& runtime, std::uint64_t seed) : ScriptedRun(runtime, seed, Plan{}) {}

    // Injects this frame's input and runs the frame; false (and nothing run) once the plan is done.
    bool step();

    Phase phase() const;
    int frame() const { return frame_; }
    int totalFrames() const { return plan_.settleFrames + plan_.walkFrames + plan_.driveFrames; }
    // The car being driven; nullptr before the drive or when the scene had none.
    platform::VehicleController* car() const { return car_; }
    // Times the road was relocated under the car during the drive.
    int relocations() const { return relocations_; }

private:
    void walk(int t);
    void getIn();
    void drive(int t);
    void steer(int want);

    GameRuntime& runtime_;
    Plan plan_;
    std::minstd_rand random_;
    int frame_ = 0;
    platform::VehicleController* car_ = nullptr;
    int lookFrames_ = 0;   // frames the current look drag still runs
    float lookDx_ = 0.0f;  // its pixels per frame
    int steering_ = 0;     // -1 left, +1 right
    float laneZ_ = 0.0f;   // the lane the car was found in
    float lastCarX_ = 0.0f;
    int relocations_ = 0;
};

} // namespace app
