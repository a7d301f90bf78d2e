#pragma once
// The driving controls that on-screen buttons hold down. The vehicle controller of the car under
// the player's control combines them with the keyboard (W/S or arrows, A/D, Space).

namespace platform {

struct VehicleInput {
    static inline bool throttle = false;
    static inline bool brake = false; // brakes, and reverses once stopped
    static inline bool steerLeft = false;
    static inline bool steerRight = false;
    static inline bool handbrake = false;
    // -1 (left) to 1 (right): the phone's tilt, when tilt steering is on.
    static inline float tilt = 0.0f;

    static void releaseAll() {
        throttle = brake = steerLeft = steerRight = handbrake = false;
        tilt = 0.0f;
    }
};

} // namespace platform
