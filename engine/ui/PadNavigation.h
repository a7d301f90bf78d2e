#pragma once
// The UI with a game controller, at the start of each frame after the EventSystem (create it
// after that). A control can be reached when it is active, interactable and nothing that takes
// touches lies over its centre (a modal panel's dimmed cover hides all under it).
// - The focus: one reachable control on a navigable canvas (Canvas::padNavigable). While there
//   is one the UI has the pad (Gamepad::heldByUi). The d-pad or the left stick moves it to the
//   nearest control that way (held, it repeats), A clicks it, left and right change a focused
//   slider. It lands on the first control in drawing order that has no shortcut, and follows
//   that place (a button shown late) until the player moves it. It is
//   drawn as a frame around the control while the pad is in use; the first press after the pad
//   comes into use only shows it.
// - Shortcuts: a pad button clicks the top-most reachable control it is the shortcut of: the
//   HUD's jump or exit, a panel's close button. While there is a focus, A is the focus's and
//   only the shortcuts on navigable canvases count (the game under a panel gets nothing).
// Clicks reach the control's click handlers, as a tap does.
#include "engine/core/CurrentSubsystem.h"
#include "engine/core/Weak.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Selectable;

class PadNavigation : public CurrentSubsystem<PadNavigation> {
public:
    // The pointer id the clicks of the pad carry.
    static constexpr int kPadPointerId = -2;
    // A held direction moves again after this long, then at every interval (real seconds, so
    // menus work at time scale 0).
    static constexpr double kRepeatDelay = 0.4;
    static constexpr double kRepeatInterval = 0.15;
    // The focus frame, canvas units: its gap to the control and its width.
    static constexpr float kFrameGap = 4.0f;
    static constexpr float kFrameWidth = 8.0f;
    // A slider focused moves by this share of its range per step (whole numbers: at least 1).
    static constexpr float kSliderStep = 0.1f;

    explicit PadNavigation(Engine& engine);

    // The control with the focus, shown or not; nullptr when no panel has one.
    Selectable* focused() const { return focus_.get(); }
    // Puts the focus on a control when it is reachable on a navigable canvas; else no change.
    void focus(Selectable* s);
    // The focus frame's outer rectangle in screen pixels, kept on the screen; empty while the
    // focus is not shown.
    UiRect focusFrame() const;
    // Appends the focus frame in screen pixels (UiSystem::draw puts it over everything).
    void drawFocus(DrawList2D& out) const;

    void frameBegin() override;

private:
    struct Control {
        Selectable* selectable;
        UiRect rect;
        bool navigable;
    };
    // Something drawn that takes touches, met after `after` controls.
    struct Blocker {
        GameObject* object;
        UiRect rect;
        std::size_t after;
    };
    // The reachable controls this frame, in drawing order.
    void collect();
    const Control* find(const Selectable* s) const;
    // The step asked for this frame (d-pad or stick, with repeat); (0, 0) for none.
    glm::ivec2 direction();
    void move(glm::ivec2 dir);
    void click(Selectable& s) const;

    Engine& engine_;
    std::vector<Control> controls_;
    // Reused from frame to frame.
    std::vector<Blocker> blockers_;
    std::vector<Control> reachable_;
    Weak<Selectable> focus_;
    bool shown_ = false;          // the frame was drawn last frame
    bool autoFocus_ = true;       // the focus is where it starts, not moved by the player
    glm::ivec2 held_{0, 0};       // the direction held, and when it next repeats
    std::int64_t nextRepeatNs_ = 0;
};

} // namespace engine
