#pragma once
// Game controllers as the game reads them during a frame: buttons down, held and released, the
// sticks (-1 to 1, y up, past a dead zone) and the triggers (0 to 1). Every connected pad feeds
// the same state: a button is held while any pad holds it, an axis reads the pad pushing it
// furthest. A pad that goes away lets go of all it held. The device backend (SdlGamepads) and
// tests inject events; they take effect at the start of the next frame. Create it after the
// Input: it reads that frame's touches to tell when the player has gone back to the screen.
#include "engine/core/CurrentSubsystem.h"

#include <array>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class Engine;

// In the order SDL numbers its game controller buttons, so the backend maps by number.
enum class PadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count,
    None = Count
};

// The same for the axes. Sticks are -1 to 1 with y up; triggers 0 to 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

class Gamepad : public CurrentSubsystem<Gamepad> {
public:
    // A stick pushed less than this far reads 0; beyond it the value climbs from 0 to 1.
    static constexpr float kStickDeadZone = 0.2f;
    // A trigger pressed less than this far reads 0.
    static constexpr float kTriggerDeadZone = 0.05f;

    explicit Gamepad(Engine& engine);
    ~Gamepad() override;

    // --- reading (static, for game code)
    static bool connected();
    // A pad is what the player uses: it moved since the last touch (or mouse click) and it is
    // still connected. The on-screen controls hide meanwhile and the UI shows its focus.
    static bool inUse();
    static bool getButton(PadButton b);
    static bool getButtonDown(PadButton b);
    static bool getButtonUp(PadButton b);
    static float axis(PadAxis a);
    static glm::vec2 leftStick();
    static glm::vec2 rightStick();
    // True while a menu or panel has the pad (the UI shows its focus): the game's own reading of
    // the sticks, triggers and buttons stays quiet meanwhile. PadNavigation says so each frame.
    static bool heldByUi();
    void setHeldByUi(bool held) { heldByUi_ = held; }

    // --- injection (device backend and tests); device: any number naming one pad.
    void connect(int device);
    // Lets go of everything the pad held.
    void disconnect(int device);
    void buttonDown(int device, PadButton b);
    void buttonUp(int device, PadButton b);
    // Raw position: sticks -1 to 1 with y up, triggers 0 to 1; the dead zones apply on reading.
    void axisMotion(int device, PadAxis a, float value);
    // Lets go of every pad's buttons and axes (focus lost); the pads stay connected.
    void releaseAll();

    // One injected event, as the frame that takes it sees it. New kinds go before KindCount: a
    // recording holds every kind by its number and refuses numbers from KindCount on.
    struct Event {
        enum Kind { Connect, Disconnect, ButtonDown, ButtonUp, Axis, ReleaseAll, KindCount } kind;
        int device = 0;
        int code = 0; // the button or axis
        float value = 0.0f;
    };
    // The events the next frame will take (the input recorder reads them), and one more of them
    // (a replay feeds recorded ones; a button or axis outside its range is not passed on).
    const std::vector<Event>& queued() const { return queue_; }
    void inject(const Event& event);

    void frameBegin() override;

private:
    static constexpr int kButtons = static_cast<int>(PadButton::Count);
    static constexpr int kAxes = static_cast<int>(PadAxis::Count);
    struct Device {
        int id = 0;
        std::array<bool, kButtons> held{};
        std::array<float, kAxes> axes{};
    };
    Device* find(int device);
    void apply(const Event& e);
    bool anyHeld(int button) const;
    // The axes of all pads merged, dead zones applied.
    void mergeAxes();

    std::vector<Event> queue_;
    std::vector<Device> devices_;
    std::array<bool, kButtons> held_{};
    std::array<bool, kButtons> down_{};
    std::array<bool, kButtons> up_{};
    std::array<float, kAxes> axes_{};
    bool inUse_ = false;
    bool heldByUi_ = false;
};

} // namespace engine
