#pragma once
// Keyboard, mouse and touches as the game reads them during a frame. Devices (the SDL backend)
// and tests inject events; they take effect at the start of the next frame.
// Screen positions are pixels with the origin at the bottom left, y up.
#include "engine/core/CurrentSubsystem.h"
#include "engine/input/KeyCode.h"

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input : public CurrentSubsystem<Input> {
public:
    explicit Input(Engine& engine);
    ~Input() override;

    // --- reading (static, for game code)
    static bool getKeyDown(KeyCode k);
    static bool getKey(KeyCode k);
    static bool getKeyUp(KeyCode k);
    // "Horizontal" (A/D, arrows) and "Vertical" (W/S, arrows): -1 to 1, eased like a stick.
    static float getAxis(const std::string& name);
    // The same without easing: -1, 0 or 1.
    static float getAxisRaw(const std::string& name);
    static glm::vec2 mousePosition();
    // The mouse's own movement this frame in pixels (y up); it also counts while the mouse is
    // captured and the cursor stands still.
    static glm::vec2 mouseDelta();
    // Wheel notches this frame: y > 0 rolled away from the player, x > 0 to the right.
    static glm::vec2 mouseScrollDelta();
    // Asks the device to hold the cursor in the window and hide it (look by mouse); the SDL
    // backend carries it out.
    static void setMouseCaptured(bool captured);
    static bool mouseCaptured();
    // Button 0 left, 1 right, 2 middle.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static int touchCount();
    static Touch getTouch(int index);
    // A finger has touched the screen in this run: texts name the on-screen keys, not the
    // keyboard's.
    static bool touchScreen();
    // The device has an accelerometer (the SDL backend opened one, or a test said so).
    static bool hasAccelerometer();
    // The last accelerometer reading in m/s^2 in the device's own axes (x to its right, y to
    // its top, z out of the screen, as it is held upright); a phone lying still reads about
    // 9.8 up. Zero until a reading came.
    static glm::vec3 acceleration();

    // --- injection (device backend and tests)
    void keyDown(KeyCode k);
    void keyUp(KeyCode k);
    void mouseMove(glm::vec2 pos);
    void mouseMotion(glm::vec2 delta);
    void mouseWheel(glm::vec2 notches);
    void mouseDown(int button);
    void mouseUp(int button);
    void touchDown(int fingerId, glm::vec2 pos);
    void touchMove(int fingerId, glm::vec2 pos);
    void touchUp(int fingerId, glm::vec2 pos);
    void accelerometer(glm::vec3 reading);
    void setAccelerometerAvailable(bool available) { accelerometer_ = available; }
    // Releases every key, button and finger (focus lost).
    void releaseAll();
    // While heldBack() answers true at the start of a frame, the keyboard and the mouse's right
    // and middle buttons reach no one: presses are dropped and what is held is let go, as when
    // something in front of the game (a full-screen ad) has them. Empty: never.
    void setKeysHeldBack(std::function<bool()> heldBack);

    const std::vector<Touch>& touches() const { return touches_; }

    // One injected event, as the frame that takes it sees it. New kinds go before KindCount: a
    // recording holds every kind by its number and refuses numbers from KindCount on.
    struct Event {
        enum Kind { KeyDown, KeyUp, MouseMove, MouseMotion, MouseWheel, MouseDown, MouseUp, TouchDown, TouchMove, TouchUp, Accelerometer, KindCount } kind;
        int code = 0;
        glm::vec2 pos{0.0f};
        float z = 0.0f; // a sensor reading's third axis
    };
    // Queues an event as the injection calls above do (a replay feeds recorded ones); a key
    // outside KeyCode or an unknown kind is not passed on.
    void inject(const Event& event);
    // Hears every frame's events at its start, before they take effect (the input recorder).
    void setFrameObserver(std::function<void(const std::vector<Event>&)> observer) { observer_ = std::move(observer); }

    void frameBegin() override;

private:
    float rawAxis(const std::string& name) const;
    void startFrame(bool heldBack);
    void applyKeyOrMouse(const Event& e, bool heldBack);
    void applyTouch(const Event& e);

    Engine& engine_;
    std::vector<Event> queue_;
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::array<bool, 3> mouseHeld_{};
    std::array<bool, 3> mouseDown_{};
    std::array<bool, 3> mouseUp_{};
    glm::vec2 mouse_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 scroll_{0.0f};
    bool captured_ = false;
    std::vector<Touch> touches_;
    bool touched_ = false; // a finger has come down in this run
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
    std::function<bool()> heldBack_;
    std::function<void(const std::vector<Event>&)> observer_;
    bool accelerometer_ = false;
    glm::vec3 acceleration_{0.0f};
};

} // namespace engine
