#include "platform/ads/HouseInterstitialAd.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ads/HouseAdKit.h"

#include <cmath>

namespace platform {

using namespace house_ui;

HouseInterstitialAd* HouseInterstitialAd::create(engine::Engine& engine, const HouseAdCopy& copy, int creative,
                                                 std::function<void()> onPressed, std::function<void()> onClose) {
    engine::Canvas* c = canvas(engine, "HouseInterstitialAd");
    engine::GameObject* root = &c->gameObject();
    auto* ad = root->addComponent<HouseInterstitialAd>();

    // The dimmed screen takes every press that misses the card and the close button. It lies
    // under the safe area, which holds the rest: clear of the rounded corners and the camera
    // cut-out, as the HUD is.
    engine::Image* blocker = shape(root, "Blocker", fill(), kDim, engine::ImageShape::Rect);
    blocker->raycastTarget = true;
    blocker->transform().setAsFirstSibling();
    engine::GameObject* safe = &c->safeArea()->gameObject();

    engine::Image* bg = shape(safe, "Card", at({0.5f, 0.5f}, {0, 0}, {kCardWidth, kCardHeight}), kCard,
                              engine::ImageShape::RoundedRect);
    bg->cornerRadius = 28.0f;
    bg->raycastTarget = true;
    engine::GameObject* card = &bg->gameObject();
    ad->card_ = card->getComponent<engine::RectTransform>();
    auto* press = card->addComponent<engine::Button>();
    press->targetGraphic = bg;
    press->onClick.addListener(std::move(onPressed));

    auto top = [](float y, float height) { return Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -y}, {-96, height}}; };
    badge(card, {{0, 1}, {0, 1}, {0, 1}, {48, -28}, {120, 34}}, copy.badge);
    label(card, "Title", top(80, 76), copy.tipTitle, 58.0f, engine::TextAnchor::MiddleLeft, kAccent);
    const std::string& tip = copy.tips[static_cast<std::size_t>(creative) % copy.tips.size()];
    ad->tip_ = label(card, "Tip", top(176, 230), tip, 46.0f, engine::TextAnchor::UpperLeft);
    auto* action = shape(card, "Action", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 44}, {720, 110}}, kButton,
                         engine::ImageShape::RoundedRect);
    action->cornerRadius = 22.0f;
    ad->action_ = label(&action->gameObject(), "Text", fill(8.0f), copy.tipAction, 38.0f, engine::TextAnchor::MiddleCenter);

    // In the safe area's top right corner, where the HUD keeps its menu button.
    Place corner{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {kMinTouch, kMinTouch}};
    // Holds the close button's place (and its presses) until the button shows.
    engine::Image* ring = shape(safe, "CloseCountdown", corner, {0.05f, 0.05f, 0.05f, 0.6f}, engine::ImageShape::Circle);
    ring->raycastTarget = true;
    ad->ring_ = &ring->gameObject();
    auto* rim = shape(ad->ring_, "Ring", fill(), {1, 1, 1, 0.45f}, engine::ImageShape::Ring);
    rim->ringThickness = 5.0f;
    ad->countdown_ = label(&rim->gameObject(), "Seconds", fill(), "", 52.0f, engine::TextAnchor::MiddleCenter, kMuted);
    ad->close_ = house_ui::closeButton(safe, corner);
    ad->close_->onClick.addListener(std::move(onClose));
    ad->close_->gameObject().setActive(false);
    return ad;
}

void HouseInterstitialAd::setCloseIn(double seconds) {
    bool show = seconds <= 0.0;
    // Rounded up, so 4.2 s left reads 5 and the last fraction of a second still reads 1; 0 is
    // never displayed.
    if (!show) countdown_->text = std::to_string(static_cast<int>(std::ceil(seconds)));
    ring_->setActive(!show);
    close_->gameObject().setActive(show);
}

bool HouseInterstitialAd::closeShown() const { return close_->gameObject().activeSelf(); }

} // namespace platform
