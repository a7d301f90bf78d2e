#include "content/scenes/SurvivalHud.h"

#include "game/ads/AdMapController.h"

#include "content/icons/Icons.h"
#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/survival/EatManager.h"
#include "platform/localization/Localization.h"

namespace content {
namespace {

using ui::at;

// The meters sit in the top right corner beside the menu button: clear of the fuel gauge (its
// right edge is 1130 units in on the narrowest safe area), above where the notification slides
// in (from 155 units down on the smallest window) and above the exit button. The left edge
// under the gear button is left to the ad offers.
constexpr glm::vec2 kMetersPos{-160.0f, 0.0f}, kMetersSize{350.0f, 120.0f};
constexpr float kIcon = 48.0f, kBarHeight = 28.0f;
const glm::vec4 kHealthRed{0.90f, 0.22f, 0.20f, 1.0f};
const glm::vec4 kWaterBlue{0.30f, 0.66f, 0.98f, 1.0f};

// One meter row: the icon at the left, the bar filling the rest.
engine::Slider* meter(engine::GameObject* panel, const char* name, float rowY, const char* icon, glm::vec4 color) {
    engine::RectTransform* row = ui::rect(panel, name, {{0, 1}, {1, 1}, {0, 1}, {0, rowY}, {0, kIcon + 6.0f}});
    engine::GameObject* r = &row->gameObject();
    auto* pic = ui::rect(r, "Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {kIcon, kIcon}})
                    ->gameObject().addComponent<engine::Image>();
    pic->sprite = icons::get(icon);
    pic->preserveAspect = true;
    pic->raycastTarget = false;
    engine::Slider* bar =
        ui::progressBar(r, "Bar", {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {kIcon + 32.0f, 0}, {-(kIcon + 52.0f), kBarHeight}}, color);
    bar->setValueWithoutNotify(1.0f);
    return bar;
}

void buildMeters(engine::GameObject* hudRoot, EatManager& m) {
    engine::GameObject* panel = &ui::panel(hudRoot, "SurvivalMeters", at({1, 1}, kMetersPos, kMetersSize))->gameObject();
    panel->getComponent<engine::Image>()->raycastTarget = false;
    m.healthSlider = meter(panel, "HealthMeter", -6.0f, icons::kHealth, kHealthRed);
    m.dehydrationSlider = meter(panel, "WaterMeter", -60.0f, icons::kWater, kWaterBlue);
}

// Two buttons side by side, 150 units tall (over 9 mm on the reference phone).
constexpr float kButtonWidth = 500.0f, kButtonHeight = 150.0f, kGap = 24.0f, kPad = 40.0f, kTitle = 100.0f,
                kHint = 120.0f;

engine::GameObject* buildGameOver(engine::Engine& e, EatManager& m, SurvivalHud& out) {
    using platform::Localization;
    engine::Canvas* canvas = engine::Canvas::create(e, "GameOverCanvas");
    canvas->sortingOrder = 9; // above the HUD and the walking controls, under the pause panel
    engine::Image* dim = ui::panel(&canvas->gameObject(), "GameOver", ui::fill(), {0.05f, 0.0f, 0.0f, 0.6f});
    dim->cornerRadius = 0.0f; // a raycast target over the whole screen: nothing under it takes a touch
    engine::GameObject* shown = &dim->gameObject();

    const glm::vec2 size{2 * kButtonWidth + kGap + 2 * kPad, 2 * kPad + kTitle + kHint + kGap + kButtonHeight};
    // Centred, and small enough to stay inside the safe area of every screen shape.
    engine::GameObject* box = &ui::panel(shown, "GameOverPanel", at({0.5f, 0.5f}, {0, 0}, size))->gameObject();
    auto topLeft = [](glm::vec2 offset, glm::vec2 sz) { return ui::Place{{0, 1}, {0, 1}, {0, 1}, offset, sz}; };
    m.gameOverText = ui::label(box, "GameOverText", topLeft({kPad, -kPad}, {size.x - 2 * kPad, kTitle}), "", 64.0f,
                               engine::TextAnchor::MiddleCenter, ui::kAccent);
    ui::label(box, "GameOverHint", topLeft({kPad, -kPad - kTitle}, {size.x - 2 * kPad, kHint}),
              Localization::term("GameOverHint"), 36.0f, engine::TextAnchor::MiddleCenter);
    const float buttonsY = -kPad - kTitle - kHint - kGap;
    out.revive = ui::button(box, "ReviveButton", topLeft({kPad, buttonsY}, {kButtonWidth, kButtonHeight}),
                            Localization::term("Revive"),
                            [] {
                                if (AdMapController::instance) AdMapController::instance->ShowRewardForRespawnAfterDeath();
                            },
                            ui::kButton, 48.0f);
    engine::Weak<EatManager> manager(&m);
    ui::button(box, "GameOverMenu", topLeft({kPad + kButtonWidth + kGap, buttonsY}, {kButtonWidth, kButtonHeight}),
               Localization::term("BackToMenu"),
               [manager] {
                   if (EatManager* em = manager.get()) em->BackToMenuClear();
               },
               ui::kButtonDark, 48.0f);
    m.gameOverPanel = shown;
    shown->setActive(false);
    return &canvas->gameObject();
}

} // namespace

SurvivalHud buildSurvivalHud(engine::GameObject* hudRoot, EatManager& m) {
    SurvivalHud out;
    buildMeters(hudRoot, m);
    out.gameOverCanvas = buildGameOver(hudRoot->engine(), m, out);
    return out;
}

} // namespace content
