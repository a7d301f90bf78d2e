#pragma once
// The game's wrapper around the ad network, made once for the whole run: it sets the network up,
// shows banners, interstitials and rewarded videos, and grants the reward of a rewarded video
// watched to its end. The network's callbacks only record that fact; the reward is granted in the
// next frame update (kind 1 revives the player, kind 2 drops an item in front of them) and reported
// to analytics. While a full-screen ad is up, the keyboard is held back from the game.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/ads/AdListeners.h"

#include <string>

class AdsManager : public engine::Component,
                   public platform::IInterstitialAdListener,
                   public platform::IBannerAdListener,
                   public platform::IRewardedVideoAdListener {
public:
    static AdsManager* instance;

    // Kinds of reward (`rew`).
    static constexpr int kNoReward = 0;
    static constexpr int kReviveAfterDeath = 1;
    static constexpr int kLootDrop = 2;
    // The initialisation mask: interstitial, banner and rewarded video.
    static constexpr int kAdTypes = 135;
    // End-of-frame checks of the show-when-ready routine.
    static constexpr int kReadyChecks = 300;

    // Set by the rewarded-video-finished callback, consumed by the next frame update.
    bool videoFinished = false;
    // The pending reward kind, set before a rewarded video is shown.
    int rew = kNoReward;

    void ShowBanner();
    void StopBanner();
    bool CanShowInterstitional() const;
    bool CanShowRewarded() const;
    // Shows a loaded (not merely precache) interstitial now, else the first one that can be shown
    // within kReadyChecks frames, else none.
    void ShowInterstitional();
    // A rewarded video when one can be shown and is loaded; the pending kind is left as it is.
    void ShowReward();
    // Sets the pending kind and shows a rewarded video, unchecked.
    void ShowReward(int _rew);

    void onInterstitialLoaded(bool isPrecache) override;
    void onInterstitialFailedToLoad() override;
    void onInterstitialShowFailed() override;
    void onInterstitialShown() override;
    void onInterstitialClosed() override;
    void onInterstitialClicked() override;
    void onInterstitialExpired() override;
    void onBannerLoaded(int height, bool isPrecache) override;
    void onBannerFailedToLoad() override;
    void onBannerShown() override;
    void onBannerShowFailed() override;
    void onBannerClicked() override;
    void onBannerExpired() override;
    void onRewardedVideoLoaded(bool precache) override;
    void onRewardedVideoFailedToLoad() override;
    void onRewardedVideoShowFailed() override;
    void onRewardedVideoShown() override;
    void onRewardedVideoFinished(double amount, const std::string& name) override;
    void onRewardedVideoClosed(bool finished) override;
    void onRewardedVideoExpired() override;
    void onRewardedVideoClicked() override;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // One second of game time after set-up, the one interstitial load the game asks for.
    engine::Routine FirstCache();
    engine::Routine ShowWhenReady();
    void grant();
};
