#include "content/scenes/AdOffers.h"

#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMapController.h"
#include "platform/localization/Localization.h"

namespace content {
namespace {

using ui::at;
using platform::Localization;

// Under the drop-ad button, above the run field (430 units down at the smallest safe area): the
// top centre is the banner's, and the HUD's notification slides in below it.
engine::GameObject* buildCountdownWindow(engine::GameObject* root, AdMapController* c) {
    engine::Image* window = ui::panel(root, "AdsTimerWindow", at({0, 1}, {0, -318}, {360, 100}));
    window->raycastTarget = false;
    engine::GameObject* w = &window->gameObject();
    ui::label(w, "Caption", {{0, 0}, {1, 1}, {0, 0.5f}, {20, 0}, {-120, 0}}, Localization::term("AdCountdown"), 30.0f,
              engine::TextAnchor::MiddleLeft);
    c->timerText = ui::label(w, "Timer", {{1, 0}, {1, 1}, {1, 0.5f}, {-20, 0}, {80, 0}}, "3", 60.0f,
                             engine::TextAnchor::MiddleRight, ui::kAccent);
    w->setActive(false);
    return w;
}

// At the left edge below the odometer, clear of the notification at the narrowest safe area
// (1720 units: it starts 370 units in).
engine::GameObject* buildDropAdButton(engine::GameObject* root, AdMapController* c) {
    engine::Image* bg = ui::panel(root, "DropAdButton", at({0, 1}, {0, -160}, {360, ui::kMinTouch}), ui::kButton);
    bg->cornerRadius = 22.0f;
    engine::GameObject* o = &bg->gameObject();
    auto* b = o->addComponent<engine::Button>();
    b->targetGraphic = bg;
    b->onClick.addListener([c] { c->ShowRewardForRandomSpawnItemButton(); });
    b->padShortcut = engine::PadButton::Back;
    ui::label(o, "Title", {{0, 0.5f}, {1, 1}, {0.5f, 0}, {0, 0}, {-24, 0}}, Localization::term("DropAdTitle"), 32.0f,
              engine::TextAnchor::LowerCenter);
    ui::label(o, "Hint", {{0, 0}, {1, 0.5f}, {0.5f, 1}, {0, -2}, {-24, 0}}, Localization::term("DropAdHint"), 24.0f,
              engine::TextAnchor::UpperCenter, {0.22f, 0.14f, 0.06f, 1.0f});
    o->setActive(false);
    return o;
}

} // namespace

AdMapController* buildAdOffers(engine::GameObject* hudSafeArea) {
    engine::Engine& e = hudSafeArea->engine();
    auto* c = e.createObject("AdMapController")->addComponent<AdMapController>();
    c->adsTimerWindow = buildCountdownWindow(hudSafeArea, c);
    c->dropAdButton = buildDropAdButton(hudSafeArea, c);
    return c;
}

} // namespace content
