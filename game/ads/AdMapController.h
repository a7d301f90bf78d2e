#pragma once
// The game scene's ad pacing. On entering the scene it shows the top banner; it counts play time
// in whole seconds of game time (standing still while time does) and every 360 of them opens a
// 3-second countdown window followed by an interstitial. It shows the drop-ad button whenever a
// rewarded video can be shown and 30 counted seconds have passed since the button's third press
// took it away; and it offers the revive video of the game-over panel. The ad manager shows the
// ads and grants the rewards.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class AdMapController : public engine::Component {
public:
    static AdMapController* instance;

    static constexpr int kSecondsBetweenInterstitials = 360;
    static constexpr float kCountdownSeconds = 3.0f;
    static constexpr int kSecondsBeforeDropAdReturns = 30;
    static constexpr int kDropAdPresses = 3;

    engine::Text* timerText = nullptr;           // the digits in the countdown window
    engine::GameObject* adsTimerWindow = nullptr; // the countdown window
    engine::GameObject* dropAdButton = nullptr;   // the rewarded loot drop offer

    // Opens the countdown window now; an interstitial follows it.
    void ShowInter();
    engine::Routine TimerInter();
    // The game-over panel's revive offer: a rewarded video that revives the player when watched.
    void ShowRewardForRespawnAfterDeath();
    // The drop-ad button: a rewarded video that drops an item in front of the player; the third
    // press takes the button away.
    void ShowRewardForRandomSpawnItemButton();

    // Counted seconds since the last countdown began, and since the button was taken away.
    int seconds() const { return _seconds; }
    int secondsNewAd() const { return _secondsNewAd; }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    engine::Routine SecondsRoutine();
    void updateTimerText();

    float _timeLeft = kCountdownSeconds;
    int _seconds = 0;
    int _secondsNewAd = kSecondsBeforeDropAdReturns;
    int _adClick = 0;
};
