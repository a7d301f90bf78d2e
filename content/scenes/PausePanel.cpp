#include "content/scenes/PausePanel.h"

#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/PauseMenu.h"
#include "platform/localization/Localization.h"

namespace content {

namespace {
// Two rows of two buttons, 150 canvas units tall: over 9 mm on a 6.5-inch 2400 x 1080 phone,
// and low enough that the panel leaves the bottom of the screen (the notices) free.
constexpr float kButtonWidth = 500.0f, kButtonHeight = 150.0f, kGap = 24.0f, kTitle = 110.0f, kPad = 40.0f;
} // namespace

PauseMenu* buildPausePanel(engine::Engine& e, engine::GameObject* settingsPanel) {
    using platform::Localization;
    engine::Canvas* canvas = engine::Canvas::create(e, "PauseCanvas");
    canvas->sortingOrder = 10; // above the HUD and the walking controls
    engine::GameObject* root = &canvas->gameObject();
    auto* menu = root->addComponent<PauseMenu>();
    menu->settingsPanel = settingsPanel;

    engine::Image* dim = ui::panel(root, "Paused", ui::fill(), {0.0f, 0.0f, 0.0f, 0.55f});
    dim->cornerRadius = 0.0f; // a raycast target over the whole screen: nothing under it takes a touch
    engine::GameObject* paused = &dim->gameObject();
    menu->panel = paused;

    const glm::vec2 size{2 * kButtonWidth + kGap + 2 * kPad, kPad * 2 + kTitle + 2 * kButtonHeight + kGap};
    engine::GameObject* box = &ui::panel(paused, "PausePanel", ui::at({0.5f, 0.5f}, {0, 0}, size))->gameObject();
    // Placed by their top left corners, from the panel's top left.
    auto topLeft = [](glm::vec2 offset, glm::vec2 sz) { return ui::Place{{0, 1}, {0, 1}, {0, 1}, offset, sz}; };
    ui::label(box, "Caption", topLeft({kPad, -kPad}, {size.x - 2 * kPad, kTitle}), Localization::term("Paused"), 60.0f,
              engine::TextAnchor::MiddleCenter, ui::kAccent);
    struct Button {
        const char* name;
        const char* term;
        void (PauseMenu::*action)();
        glm::vec4 color;
    } buttons[] = {
        {"Resume", "Resume", &PauseMenu::Resume, ui::kButton},
        {"PauseSettings", "Settings", &PauseMenu::OpenSettings, ui::kButtonDark},
        {"PauseMenuButton", "Menu", &PauseMenu::BackToMenu, ui::kButtonDark},
        {"Quit", "Quit", &PauseMenu::Quit, ui::kButtonDark},
    };
    for (int i = 0; i < 4; ++i) {
        const Button& b = buttons[i];
        glm::vec2 at{kPad + static_cast<float>(i % 2) * (kButtonWidth + kGap),
                     -kPad - kTitle - static_cast<float>(i / 2) * (kButtonHeight + kGap)};
        engine::Weak<PauseMenu> m(menu);
        auto action = b.action;
        ui::button(box, b.name, topLeft(at, {kButtonWidth, kButtonHeight}), Localization::term(b.term),
                   [m, action] {
                       if (PauseMenu* p = m.get()) (p->*action)();
                   },
                   b.color, 48.0f);
    }
    paused->setActive(false);
    return menu;
}

} // namespace content
