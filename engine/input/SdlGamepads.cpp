/*
 * Turns SDL controller events into calls on the current Gamepad, with open_ as the gate: a button
 * or axis event counts only if its instance id is in that map. Added events put a pad there and
 * removed events take it out, both through handle(). The current Gamepad is fetched anew for each
 * event and may be null; pads are opened and closed all the same.
 */
#include "engine/input/SdlGamepads.h"

#include "engine/input/Gamepad.h"

#include <SDL.h>

namespace engine {
namespace {

PadAxis mapAxis(Uint8 a) { return a < SDL_CONTROLLER_AXIS_MAX ? static_cast<PadAxis>(a) : PadAxis::Count; }

PadButton mapButton(Uint8 b) {
    // SDL numbers the buttons as PadButton does; the newer ones (paddles, touchpad) are not used.
    return b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? static_cast<PadButton>(b) : PadButton::None;
}

float axisValue(PadAxis a, Sint16 raw) {
    // The two halves of Sint16 differ by one, so each has its own divisor: -32768 gives -1, 32767
    // gives 1, and 0 stays 0.
    float v = raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
    return a == PadAxis::LeftY || a == PadAxis::RightY ? -v : v;
}

} // namespace

SdlGamepads::SdlGamepads() { SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); }

SdlGamepads::~SdlGamepads() {
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::open(int deviceIndex) {
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative id means the index names no device; a pad already open is left alone, so each id
    // holds one handle.
    if (instance < 0 || open_.count(instance)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    open_.emplace(instance, pad);
    if (Gamepad* g = Gamepad::current()) g->connect(instance);
}

void SdlGamepads::close(std::int32_t instance) {
    auto it = open_.find(instance);
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    if (Gamepad* g = Gamepad::current()) g->disconnect(instance);
}

void SdlGamepads::releaseAll() {
    if (Gamepad* g = Gamepad::current()) g->releaseAll();
}

bool SdlGamepads::handle(const SDL_Event& e) {
    Gamepad* g = Gamepad::current();
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
    // Here which is already the instance id, while the added event above carries a device index.
    case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (PadButton b = mapButton(e.cbutton.button); g && open_.count(e.cbutton.which) && b != PadButton::None) {
            if (e.type == SDL_CONTROLLERBUTTONDOWN) g->buttonDown(e.cbutton.which, b);
            else g->buttonUp(e.cbutton.which, b);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (PadAxis a = mapAxis(e.caxis.axis); g && open_.count(e.caxis.which) && a != PadAxis::Count)
            g->axisMotion(e.caxis.which, a, axisValue(a, e.caxis.value));
        return true;
    default: return false;
    }
}

} // namespace engine
