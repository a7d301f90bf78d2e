#pragma once
// Checks the UI on screen now, from the UI tree, for the faults a player notices on a phone:
// - two things overlap that are not one inside the other: a button over a label, a list over a
//   slider, a notice over a gauge (the parts of one control, such as a slider's track and
//   knob, may overlap);
// - something drawn or pressable reaches past its canvas's safe area (rounded corners, the
//   camera cut-out) or off the screen;
// - a touch target is smaller than 9 mm on the reference phone (6.5 inches, 2400x1080);
// - a label's text does not fit its rectangle.
// Pressable: an active element with an enabled pointer handler (button, toggle, slider, list,
// joystick, look area), unless its control is not interactable or a widget group lets touches
// through. Drawn: an enabled image or text with some opacity. An element that covers the whole
// screen (the look area) is a backdrop and lies under everything by design; a backdrop that
// shows and takes touches (a modal panel's dimmed cover) hides everything under it, which is
// then neither pressable nor checked.
//
// Later screens add themselves by building their state and calling checkUiLayout; see
// tests/content/UiShapesTest.cpp.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace testing_support {

struct UiLayoutRules {
    // The phone touch sizes are measured on.
    glm::vec2 referencePixels{2400.0f, 1080.0f};
    float referenceDiagonalInches = 6.5f;
    float minTouchMm = 9.0f;
    // Screen pixels two rectangles may share, or an element may reach past the safe area.
    float tolerancePixels = 0.5f;
};

struct UiLayoutResult {
    // One line per fault, naming the elements by their path ("HUD/SafeArea/BackToMenu").
    std::vector<std::string> problems;
    // Paths of the pressable elements found, backdrops included, so that a test can see the
    // check covered what it meant to.
    std::vector<std::string> pressable;
    bool hasPressable(const std::string& name) const;
};

// Lays the UI out for the current screen size, then checks it.
UiLayoutResult checkUiLayout(engine::Engine& engine, const UiLayoutRules& rules = {});

} // namespace testing_support
