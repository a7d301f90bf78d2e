#pragma once
// The house interstitial on screen: a road-tip card over the whole screen, on a canvas of its
// own that takes every press. The card is the ad (a press on it is a click); the close button
// at the top right appears only when the network says so, a countdown ring holding its place
// until then.
#include "engine/core/Component.h"
#include "platform/ads/HouseAdCopy.h"

#include <functional>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace engine

namespace platform {

class HouseInterstitialAd : public engine::Component {
public:
    static constexpr float kCardWidth = 1200.0f;
    static constexpr float kCardHeight = 580.0f;

    // A new interstitial canvas with tip card creative (taken in turn from copy.tips).
    static HouseInterstitialAd* create(engine::Engine& engine, const HouseAdCopy& copy, int creative,
                                       std::function<void()> onPressed, std::function<void()> onClose);

    // Seconds until the close button shows: above 0 the ring counts them (rounded up), at 0 or
    // below the button replaces it.
    void setCloseIn(double seconds);
    bool closeShown() const;

    engine::Button* closeButton() const { return close_; }
    engine::Text* closeCountdown() const { return countdown_; }
    engine::RectTransform* card() const { return card_; }
    engine::Text* tip() const { return tip_; }
    engine::Text* action() const { return action_; }

private:
    engine::Button* close_ = nullptr;
    engine::GameObject* ring_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::RectTransform* card_ = nullptr;
    engine::Text* tip_ = nullptr;
    engine::Text* action_ = nullptr;
};

} // namespace platform
