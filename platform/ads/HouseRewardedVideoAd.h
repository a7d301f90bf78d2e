#pragma once
// The house rewarded video on screen: a short animated drive down the road over the whole
// screen, on a canvas of its own that takes every press. The countdown at the top left says
// how long until the reward; the close button at the top right is there from the start (with a
// word that closing early gives nothing); the button at the bottom right is the ad's click.
#include "engine/core/Component.h"
#include "platform/ads/HouseAdCopy.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace engine

namespace platform {

class HouseRewardedVideoAd : public engine::Component {
public:
    // A new video canvas; play() sets its first picture.
    static HouseRewardedVideoAd* create(engine::Engine& engine, const HouseAdCopy& copy,
                                        std::function<void()> onPressed, std::function<void()> onClose);

    // Shows the video at `seconds` of `length`: the picture, the caption, the progress bar and
    // the countdown (whole seconds left, rounded up).
    void play(double seconds, double length);
    // The video has ended: the reward line replaces the countdown and the picture holds still.
    void finish();
    bool finished() const { return finished_; }

    engine::Button* closeButton() const { return close_; }
    engine::Button* actionButton() const { return action_; }
    engine::Text* countdown() const { return countdown_; }
    engine::Text* caption() const { return caption_; }
    engine::Text* hint() const { return hint_; }
    engine::RectTransform* countdownPanel() const { return countdownPanel_; }
    engine::RectTransform* progressFill() const { return progressFill_; }

private:
    void build(const HouseAdCopy& copy);

    const HouseAdCopy* copy_ = nullptr;
    bool finished_ = false;
    engine::Button* close_ = nullptr;
    engine::Button* action_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Text* caption_ = nullptr;
    engine::Text* hint_ = nullptr;
    engine::RectTransform* countdownPanel_ = nullptr;
    engine::RectTransform* video_ = nullptr;
    engine::RectTransform* progressFill_ = nullptr;
    engine::RectTransform* car_ = nullptr;
    std::vector<engine::RectTransform*> dashes_;
    std::vector<engine::RectTransform*> dunes_;
};

} // namespace platform
