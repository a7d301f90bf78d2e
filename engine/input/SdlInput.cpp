/*
 * Translates SDL events into engine terms with small mapping functions and calls the matching
 * method of Input; what no case claims falls to the gamepads. pump() drains the queue first and
 * then brings SDL's relative mouse mode in line with what Input asks. Touches go through fingers_,
 * which gives a finger its id at touch down and forgets it at the lift. Points are in pixels from
 * the bottom left, using the screen size held by Application.
 */
#include "engine/input/SdlInput.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <algorithm>

namespace engine {
namespace {

KeyCode mapKey(SDL_Scancode s) {
    // The three ranges are consecutive in SDL and need KeyCode to be so too: SDL_SCANCODE_C is 2
    // past A and becomes KeyCode::A + 2. SDL puts 0 after 9, so 0 has its own case below.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape; // a phone's back key
    default: return KeyCode::None;
    }
}

int mapButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

glm::vec2 mousePoint(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(Application::screenHeight() - y)};
}

// SDL gives fingers as fractions of the window from the top left: (0.5, 0.25) at 800 by 600
// becomes (400, 450).
glm::vec2 fingerPoint(float x, float y) {
    return {x * static_cast<float>(Application::screenWidth()), (1.0f - y) * static_cast<float>(Application::screenHeight())};
}

} // namespace

SdlInput::SdlInput(Input& input) : input_(input) { SDL_InitSubSystem(SDL_INIT_EVENTS); }

SdlInput::~SdlInput() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

void SdlInput::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    // Done only on a change, as captured_ holds the mode last asked of SDL.
    if (Input::mouseCaptured() != captured_) {
        captured_ = Input::mouseCaptured();
        SDL_SetRelativeMouseMode(captured_ ? SDL_TRUE : SDL_FALSE);
    }
}

// With ids 0 and 2 held, a new finger gets 1. Without allocate an unknown finger yields -1, so a
// move or lift whose touch down was not seen is dropped by the caller.
int SdlInput::fingerId(std::int64_t sdlFinger, bool allocate) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest id not held by another finger, as phones number their touches.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_.emplace(sdlFinger, id);
    return id;
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN:
        if (!e.key.repeat)
            if (KeyCode k = mapKey(e.key.keysym.scancode); k != KeyCode::None) input_.keyDown(k);
        break;
    case SDL_KEYUP:
        if (KeyCode k = mapKey(e.key.keysym.scancode); k != KeyCode::None) input_.keyUp(k);
        break;
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches; they are left out here and below, or a
        // finger would act as touch and mouse at once.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            input_.mouseMove(mousePoint(e.motion.x, e.motion.y));
            input_.mouseMotion({static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
        }
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input_.mouseWheel({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID) {
            int b = mapButton(e.button.button);
            if (b < 0) break;
            // The position goes first so that the press is taken at the point of the click.
            input_.mouseMove(mousePoint(e.button.x, e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) input_.mouseDown(b);
            else input_.mouseUp(b);
        }
        break;
    case SDL_FINGERDOWN:
        input_.touchDown(fingerId(e.tfinger.fingerId, true), fingerPoint(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (int id = fingerId(e.tfinger.fingerId, false); id >= 0)
            input_.touchMove(id, fingerPoint(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (int id = fingerId(e.tfinger.fingerId, false); id >= 0) {
            input_.touchUp(id, fingerPoint(e.tfinger.x, e.tfinger.y));
            // From here the small id is free for the next finger.
            fingers_.erase(e.tfinger.fingerId);
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Application::setScreenSize(e.window.data1, e.window.data2);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys let go while another window has the focus are not reported here, so without
            // this a held key would stay down.
            input_.releaseAll();
            pads_.releaseAll();
        }
        break;
    default: pads_.handle(e); break;
    }
}

} // namespace engine
