#include "content/scenes/PausePanel.h"

#include "content/scenes/SettingsRows.h"
#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameSettings.h"
#include "game/flow/PauseMenu.h"
#include "game/player/Settings.h"
#include "platform/localization/Localization.h"

#include <algorithm>

namespace content {

namespace {
// Two rows of two buttons, 150 canvas units tall: over 9 mm on a 6.5-inch 2400 x 1080 phone,
// and low enough that the panel leaves the bottom of the screen (the notices) free.
constexpr float kButtonWidth = 500.0f, kButtonHeight = 150.0f, kGap = 24.0f, kTitle = 110.0f, kPad = 40.0f;

// Two columns of the menu's width (its settings' texts fit them), each headed in the top row
// beside the close button: 1400 x 780 canvas units, inside the least safe area (1720 x 1000) of
// every screen shape.
constexpr float kColumn = 620.0f, kColumnGap = 80.0f, kHeader = 176.0f;

// The settings view, hidden: a dimmed cover over everything, closing at a tap, and the panel.
engine::GameObject* buildSettingsView(engine::GameObject* root, const Settings& look) {
    using platform::Localization;
    engine::GameObject* view = &ui::rect(root, "PauseSettingsView", ui::fill())->gameObject();
    engine::Weak<engine::GameObject> shown(view);
    auto close = [shown] {
        if (shown) shown->setActive(false);
    };
    engine::Image* cover = ui::panel(view, "PauseSettingsCover", ui::fill(), {0.0f, 0.0f, 0.0f, 0.55f});
    cover->cornerRadius = 0.0f;
    cover->gameObject().addComponent<engine::Button>()->onClick.addListener(close);

    const float width = 2 * kPad + 2 * kColumn + kColumnGap, right = kPad + kColumn + kColumnGap;
    engine::Image* box = ui::panel(view, "PauseSettingsPanel", ui::at({0.5f, 0.5f}, {0, -ui::kModalDrop}, {width, 0}),
                                   ui::kModalPanel);
    engine::GameObject* p = &box->gameObject();
    const ui::Place leftTitle{{0, 1}, {0, 1}, {0, 1}, {kPad, -16}, {kColumn, ui::kMinTouch}};
    ui::label(p, "SoundAndPicture", leftTitle, Localization::term("SoundAndPicture"), 44.0f,
              engine::TextAnchor::MiddleLeft, ui::kAccent);
    ui::label(p, "LookControls", ui::titleBeside(width, right), Localization::term("LookControls"), 44.0f,
              engine::TextAnchor::MiddleLeft, ui::kAccent);
    ui::closeButton(p, close);

    auto* game = p->addComponent<GameSettings>();
    ui::SettingsColumn left(p, kPad, -kHeader, kColumn);
    ui::gameSettingsRows(left, *game);
    game->UpdateUI(); // shown right away; its first frame shows them again and hooks up the changes

    auto* settings = p->addComponent<Settings>();
    settings->controller = look.controller;
    settings->cameraRotation = look.cameraRotation;
    ui::SettingsColumn rightColumn(p, right, -kHeader, kColumn);
    ui::lookSettingsRows(rightColumn, *settings);

    box->gameObject().getComponent<engine::RectTransform>()->setSizeDelta(
        {width, -std::min(left.bottom(), rightColumn.bottom()) + 4});
    view->setActive(false);
    return view;
}
} // namespace

PauseMenu* buildPausePanel(engine::Engine& e, const Settings& look) {
    using platform::Localization;
    engine::Canvas* canvas = engine::Canvas::create(e, "PauseCanvas");
    canvas->sortingOrder = 10; // above the HUD and the walking controls
    engine::GameObject* root = &canvas->gameObject();
    auto* menu = root->addComponent<PauseMenu>();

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
    menu->settingsPanel = buildSettingsView(root, look);
    return menu;
}

} // namespace content
