#pragma once
// Puts the HUD's controls where the player's touch layout for this screen shape has them, on
// foot and at the wheel, and at home on a shape without one. It applies the stored layouts on
// its first frame and again when the screen changes size or the mode changes (a control of
// both modes, the menu button, follows the mode shown). A stored layout that does not keep the
// rules on this screen (a screen of the shape with a little less room) is not used: that mode's
// controls stay at home, with one log line.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/layout/LayoutRules.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
} // namespace engine

class HudLayout : public engine::Component {
public:
    HudPlan plans[2]; // by HudMode
    // Where the controls are found by name (inactive ones too): the HUD's canvases.
    std::vector<engine::Weak<engine::GameObject>> roots;
    // Shown at the wheel: the mode the shared controls follow.
    engine::Weak<engine::GameObject> drivingPanel;
    // The canvas whose safe area the places are shares of.
    engine::Weak<engine::Canvas> canvas;

    // The mode's layout in force now (empty when its controls are at home).
    const TouchLayout& applied(HudMode mode) const { return applied_[static_cast<int>(mode)]; }

protected:
    void start() override;
    void lateUpdate() override;

private:
    HudMode shownMode() const;
    void apply();
    engine::RectTransform* findControl(const std::string& name) const;

    std::vector<engine::Weak<engine::RectTransform>> elements_[2];
    TouchLayout applied_[2];
    glm::ivec2 appliedScreen_{0};
    HudMode appliedMode_ = HudMode::OnFoot;
};
