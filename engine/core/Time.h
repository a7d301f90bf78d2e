#pragma once
// Frame time, game time and the physics step, read by game code during a frame.
#include <cstdint>

namespace engine {

struct TimeState {
    static constexpr std::int64_t kFixedNs = 20'000'000;     // 0.02 s physics step
    static constexpr std::int64_t kMaxDeltaNs = 333'333'333; // frame time cap: 1/3 s
    std::int64_t timeNs = 0;       // game time, scaled
    std::int64_t unscaledNs = 0;
    std::int64_t fixedNs = 0;      // physics time
    std::int64_t frame = 0;
    std::int64_t physicsSteps = 0;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    float pendingScale = 1.0f;
    bool inFixedStep = false;
};

class Time {
public:
    // Inside a physics step callback this reads the step length, 0.02 s.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return 0.02f; }
    static double time();
    static double unscaledTime();
    static double fixedTime();
    static float timeScale();
    // Counts from the next frame.
    static void setTimeScale(float scale);
    static std::int64_t frameCount();
    static float maximumDeltaTime() { return 1.0f / 3.0f; }
};

} // namespace engine
