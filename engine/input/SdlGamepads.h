#pragma once
// Opens every game controller SDL knows of (SDL's game controller API: one button and axis
// layout whatever the make) and feeds its events to the current engine::Gamepad: a pad plugged
// in is opened and announced, one pulled out is closed and lets go of all it held. SDL numbers
// a pad's sticks with y down; the game gets y up. SdlInput hands it every event.
#include <cstdint>
#include <unordered_map>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlGamepads {
public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // True when the event was a controller's.
    bool handle(const SDL_Event& event);
    // The window lost the focus: SDL sends no controller events meanwhile, so all is let go.
    void releaseAll();

private:
    void open(int deviceIndex);
    void close(std::int32_t instance);

    // Open controllers by SDL's instance id, the id their events carry.
    std::unordered_map<std::int32_t, _SDL_GameController*> open_;
};

} // namespace engine
