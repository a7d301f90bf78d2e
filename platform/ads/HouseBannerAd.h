#pragma once
// The house banner on screen: a strip at the top centre of the screen, on a canvas of its own
// that draws over the game's HUD and under its dimming panels (pause, game over). It takes only
// the presses that land on it; a press anywhere on it is a click on the ad.
#include "engine/core/Component.h"
#include "platform/ads/HouseAdCopy.h"

#include <functional>

namespace engine {
class Button;
class RectTransform;
class Text;
} // namespace engine

namespace platform {

class HouseBannerAd : public engine::Component {
public:
    // Narrow enough to sit between the HUD's odometer and its menu button on a 16:9 or 4:3 screen.
    static constexpr float kWidth = 660.0f;
    static constexpr float kHeight = 144.0f;
    static constexpr float kActionWidth = 150.0f;

    // A new banner canvas showing creative (an index into copy.banners, taken in turn).
    static HouseBannerAd* create(engine::Engine& engine, const HouseAdCopy& copy, int creative,
                                 std::function<void()> onPressed);

    engine::RectTransform* frame() const { return frame_; }
    engine::Button* button() const { return button_; }
    engine::Text* title() const { return title_; }
    engine::Text* line() const { return line_; }

private:
    engine::RectTransform* frame_ = nullptr;
    engine::Button* button_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* line_ = nullptr;
};

} // namespace platform
