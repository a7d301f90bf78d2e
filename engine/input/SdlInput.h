#pragma once
// Pumps SDL's events into engine::Input: keys by their physical position (scancodes), the mouse
// with y flipped so the origin is bottom-left (its own movement and the wheel too), fingers as
// touches with their finger ids, window size changes and the quit request; a phone's back key
// is Escape; game controllers go to the current Gamepad (SdlGamepads). pump() also holds the
// cursor in the window while Input asks for a captured mouse. Call pump() once before each frame.
#include "engine/input/SdlGamepads.h"

#include <cstdint>
#include <unordered_map>

union SDL_Event;

namespace engine {

class Input;

class SdlInput {
public:
    explicit SdlInput(Input& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void pump();
    // Feeds one event; pump() calls it for every pending event, tests call it directly.
    void handle(const SDL_Event& event);
    bool quitRequested() const { return quit_; }

private:
    int fingerId(std::int64_t sdlFinger, bool allocate);

    Input& input_;
    bool quit_ = false;
    bool captured_ = false;
    // SDL's finger ids are large and reused per device; the game sees small ids from 0.
    std::unordered_map<std::int64_t, int> fingers_;
    SdlGamepads pads_;
};

} // namespace engine
