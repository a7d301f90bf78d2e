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
// Button rows 150 canvas units tall: over 9 mm on a 6.5-inch 2400 x 1080 phone.
constexpr float kButtonWidth = 520.0f, kButtonHeight = 150.0f, kGap = 24.0f, kTitle = 110.0f, kPad = 40.0f;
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

    const float height = kPad * 2 + kTitle + 4 * kButtonHeight + 3 * kGap;
    engine::GameObject* box = &ui::panel(paused, "PausePanel", ui::at({0.5f, 0.5f}, {0, 0}, {kButtonWidth + 2 * kPad, height}))->gameObject();
    ui::label(box, "Caption", ui::at({0.5f, 1}, {0, -kPad - kTitle * 0.5f}, {kButtonWidth, kTitle}), Localization::term("Paused"),
              60.0f, engine::TextAnchor::MiddleCenter, ui::kAccent);
    struct Row {
        const char* name;
        const char* term;
        void (PauseMenu::*action)();
        glm::vec4 color;
    } rows[] = {
        {"Resume", "Resume", &PauseMenu::Resume, ui::kButton},
        {"PauseSettings", "Settings", &PauseMenu::OpenSettings, ui::kButtonDark},
        {"PauseMenuButton", "Menu", &PauseMenu::BackToMenu, ui::kButtonDark},
        {"Quit", "Quit", &PauseMenu::Quit, ui::kButtonDark},
    };
    float y = -kPad - kTitle - kButtonHeight * 0.5f;
    for (const Row& r : rows) {
        engine::Weak<PauseMenu> m(menu);
        auto action = r.action;
        ui::button(box, r.name, ui::at({0.5f, 1}, {0, y}, {kButtonWidth, kButtonHeight}), Localization::term(r.term),
                   [m, action] {
                       if (PauseMenu* p = m.get()) (p->*action)();
                   },
                   r.color, 48.0f);
        y -= kButtonHeight + kGap;
    }
    paused->setActive(false);
    return menu;
}

} // namespace content
