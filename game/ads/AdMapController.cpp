/*
 * Runs two routines: an endless one that wakes once a second to count and decide, and a countdown
 * that it or ShowInter starts. The countdown lowers the time left frame by frame, resets it for
 * the next run, closes the window and asks the ad manager for an interstitial. The reward buttons
 * store the pending kind on the ad manager before the video is shown, so that it is there when the
 * video finishes.
 */
#include "game/ads/AdMapController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdTypes.h"

#include <cmath>
#include <string>

namespace AdType = platform::AdType;
using platform::Ads;

AdMapController* AdMapController::instance = nullptr;

void AdMapController::awake() {
    if (!instance) instance = this;
}

void AdMapController::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AdMapController::start() {
    Ads::show(AdType::BannerTop);
    startRoutine(SecondsRoutine());
}

engine::Routine AdMapController::SecondsRoutine() {
    for (;;) {
        co_await engine::WaitSeconds(1.0);
        // The counter starts at the limit, so the first check can already offer the button. After
        // the third press it restarts from 0 and is raised below this check, so the 31st check is
        // the first to see 30.
        if (AdsManager::instance && _secondsNewAd >= kSecondsBeforeDropAdReturns && dropAdButton &&
            !dropAdButton->activeSelf() && Ads::canShow(AdType::RewardedVideo))
            dropAdButton->setActive(true);
        ++_seconds;
        ++_secondsNewAd;
        if (_seconds >= kSecondsBetweenInterstitials) {
            _seconds = 0;
            startRoutine(TimerInter());
        }
    }
}

void AdMapController::ShowInter() { startRoutine(TimerInter()); }

engine::Routine AdMapController::TimerInter() {
    if (adsTimerWindow) adsTimerWindow->setActive(true);
    while (_timeLeft > 0.0f) {
        _timeLeft -= engine::Time::deltaTime();
        updateTimerText();
        co_await engine::NextFrame{};
    }
    _timeLeft = kCountdownSeconds;
    if (adsTimerWindow) adsTimerWindow->setActive(false);
    if (AdsManager::instance) AdsManager::instance->ShowInterstitional();
}

void AdMapController::updateTimerText() {
    if (_timeLeft < 0.0f) _timeLeft = 0.0f;
    // Rounded down: 2.9 seconds left shows 2, and the last second shows 0.
    const int whole = static_cast<int>(std::floor(std::fmod(_timeLeft, 60.0f)));
    if (timerText) timerText->text = std::to_string(whole);
}

void AdMapController::ShowRewardForRespawnAfterDeath() {
    if (AdsManager::instance) AdsManager::instance->rew = AdsManager::kReviveAfterDeath;
    Ads::show(AdType::RewardedVideo);
}

void AdMapController::ShowRewardForRandomSpawnItemButton() {
    if (++_adClick >= kDropAdPresses) {
        _secondsNewAd = 0;
        _adClick = 0;
        if (dropAdButton) dropAdButton->setActive(false);
    }
    if (AdsManager::instance) AdsManager::instance->rew = AdsManager::kLootDrop;
    Ads::show(AdType::RewardedVideo);
}
