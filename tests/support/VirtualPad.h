#pragma once
// A game controller that exists only in SDL (its virtual joystick, announced as a game
// controller with every button and axis): plugged in when made, pulled out when destroyed.
// The buttons and axes set here reach SDL's events at the next pump. Make it after the
// SdlInput, which starts SDL's controller support.
#include <SDL.h>

namespace testing_support {

class VirtualPad {
public:
    VirtualPad() {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Roadside test pad";
        int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return;
        instance_ = SDL_JoystickGetDeviceInstanceID(index);
        joystick_ = SDL_JoystickOpen(index);
        // A virtual axis starts at 0, which SDL reads as a half pressed trigger.
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    ~VirtualPad() {
        if (joystick_) SDL_JoystickClose(joystick_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    // SDL's raw value: sticks -32768 to 32767 with y down; triggers -32768 (let go) to 32767.
    void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }

private:
    SDL_JoystickID instance_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

} // namespace testing_support
