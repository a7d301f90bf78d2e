/*
 * Runs all ad traffic through the one instance that awake claims; start then sets the network up
 * and queues the first interstitial load. A rewarded offer leaves its kind in rew, the finished
 * callback raises videoFinished, and update turns the pair into a reward and resets both.
 * Interstitials carry no such state: they are shown at once or polled for by a routine.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/ads/AnalyticsManager.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdTypes.h"
#include "platform/build_settings/BuildSettings.h"

namespace AdType = platform::AdType;
using platform::Ads;

AdsManager* AdsManager::instance = nullptr;

namespace {

// Without an analytics manager the event is dropped silently.
void report(const char* event) {
    if (AnalyticsManager::instance) AnalyticsManager::instance->ReportEvent(event);
}

} // namespace

void AdsManager::awake() {
    // A later copy stops here, and the same test in start and onDestroy keeps it from touching the
    // network or the instance's input hold.
    if (instance) return;
    instance = this;
    gameObject().dontDestroyOnLoad();
    // A full-screen ad takes the player's input: its presses go to the ad, and the keyboard
    // reaches nothing behind it.
    if (engine::Input* input = engine::Input::current()) input->setKeysHeldBack([] { return Ads::isFullScreenAdShowing(); });
}

void AdsManager::onDestroy() {
    if (instance != this) return;
    instance = nullptr;
    if (engine::Input* input = engine::Input::current()) input->setKeysHeldBack({});
}

// Only the instance sets the network up: a later copy would take the callbacks over, and the
// rewards the offers set on the instance would never be granted.
void AdsManager::start() {
    if (instance != this) return;
    Ads::setTriggerOnLoadedOnPrecache(AdType::Interstitial, true);
    // Set before initialize, so that loading interstitials is left to explicit requests such as
    // the one in FirstCache.
    Ads::setAutoCache(AdType::Interstitial, false);
    try {
        Ads::initialize(platform::BuildSettings::current().adsAppKey, kAdTypes, true);
        // A throw from initialize skips these registrations too.
        Ads::setInterstitialCallbacks(this);
        Ads::setBannerCallbacks(this);
        Ads::setRewardedVideoCallbacks(this);
    } catch (...) {
        // The network's error is not passed on: the game plays on without ads.
        engine::Log::info("Без рекламы");
    }
    startRoutine(FirstCache());
}

engine::Routine AdsManager::FirstCache() {
    co_await engine::WaitSeconds(1.0);
    Ads::cache(AdType::Interstitial);
}

void AdsManager::update() {
    if (!videoFinished) return;
    grant();
    // Reset only after grant has read it, and whether or not anything was granted, so one finished
    // video pays at most once.
    rew = kNoReward;
    videoFinished = false;
}

// kNoReward, or a kind whose manager is absent, matches neither branch: nothing is granted and
// nothing is reported.
void AdsManager::grant() {
    if (rew == kReviveAfterDeath && EatManager::instance) {
        engine::Log::info("Reklama revive");
        EatManager::instance->RestartGame();
        report("Ad After Death");
    } else if (rew == kLootDrop && SpawnItemsManager::instance) {
        engine::Log::info("Reklama drop");
        SpawnItemsManager::instance->SpawnForReward();
        report("Ad For SpawnItem");
    }
}

void AdsManager::ShowBanner() { Ads::show(AdType::BannerTop); }
void AdsManager::StopBanner() { Ads::hide(AdType::Banner); }
bool AdsManager::CanShowInterstitional() const { return Ads::canShow(AdType::Interstitial); }
bool AdsManager::CanShowRewarded() const { return Ads::canShow(AdType::RewardedVideo); }

void AdsManager::ShowInterstitional() {
    engine::Log::debug("Reklama inst");
    if (Ads::isLoaded(AdType::Interstitial) && !Ads::isPrecache(AdType::Interstitial)) {
        Ads::show(AdType::Interstitial);
        return;
    }
    startRoutine(ShowWhenReady());
}

engine::Routine AdsManager::ShowWhenReady() {
    // The limit is in frames, not seconds: 300 checks last about 5 seconds at 60 frames a second
    // and 10 at 30. When they run out, the request is dropped.
    for (int check = 0; check < kReadyChecks; ++check) {
        co_await engine::EndOfFrame{};
        if (Ads::canShow(AdType::Interstitial)) {
            Ads::show(AdType::Interstitial);
            co_return;
        }
    }
}

void AdsManager::ShowReward() {
    if (Ads::canShow(AdType::RewardedVideo) && Ads::isLoaded(AdType::RewardedVideo)) Ads::show(AdType::RewardedVideo);
}

void AdsManager::ShowReward(int _rew) {
    // Stored here because the finished callback does not say which offer the video was for.
    rew = _rew;
    Ads::show(AdType::RewardedVideo);
}

// The network's amount and name are ignored. Raising a flag keeps the restart or item spawn out of
// the network's call and in the frame loop.
void AdsManager::onRewardedVideoFinished(double, const std::string&) { videoFinished = true; }

// The other callbacks change nothing.
void AdsManager::onInterstitialLoaded(bool) {}
void AdsManager::onInterstitialFailedToLoad() {}
void AdsManager::onInterstitialShowFailed() {}
void AdsManager::onInterstitialShown() {}
void AdsManager::onInterstitialClosed() {}
void AdsManager::onInterstitialClicked() {}
void AdsManager::onInterstitialExpired() {}
void AdsManager::onBannerLoaded(int, bool) {}
void AdsManager::onBannerFailedToLoad() {}
void AdsManager::onBannerShown() {}
void AdsManager::onBannerShowFailed() {}
void AdsManager::onBannerClicked() {}
void AdsManager::onBannerExpired() {}
void AdsManager::onRewardedVideoLoaded(bool) {}
void AdsManager::onRewardedVideoFailedToLoad() {}
void AdsManager::onRewardedVideoShowFailed() {}
void AdsManager::onRewardedVideoShown() {}
void AdsManager::onRewardedVideoClosed(bool) {}
void AdsManager::onRewardedVideoExpired() {}
void AdsManager::onRewardedVideoClicked() {}
