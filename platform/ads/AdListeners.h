#pragma once
// What an ad network tells the game about each kind of ad. A network calls these on the main
// thread, during a frame (see the network's own header for the moment of each call).
#include <string>

namespace platform {

class IInterstitialAdListener {
public:
    virtual ~IInterstitialAdListener() = default;
    // An interstitial is ready; isPrecache for a quick low-value one (reported only when the
    // network was told to report precache loads).
    virtual void onInterstitialLoaded(bool isPrecache) = 0;
    virtual void onInterstitialFailedToLoad() = 0;
    virtual void onInterstitialShowFailed() = 0;
    virtual void onInterstitialShown() = 0;
    virtual void onInterstitialClosed() = 0;
    virtual void onInterstitialClicked() = 0;
    // A loaded interstitial went stale before it was shown.
    virtual void onInterstitialExpired() = 0;
};

class IBannerAdListener {
public:
    virtual ~IBannerAdListener() = default;
    // height: the banner's height in canvas units (the UI's 1920x1080 reference units).
    virtual void onBannerLoaded(int height, bool isPrecache) = 0;
    virtual void onBannerFailedToLoad() = 0;
    virtual void onBannerShown() = 0;
    virtual void onBannerShowFailed() = 0;
    virtual void onBannerClicked() = 0;
    virtual void onBannerExpired() = 0;
};

class IRewardedVideoAdListener {
public:
    virtual ~IRewardedVideoAdListener() = default;
    virtual void onRewardedVideoLoaded(bool precache) = 0;
    virtual void onRewardedVideoFailedToLoad() = 0;
    virtual void onRewardedVideoShowFailed() = 0;
    virtual void onRewardedVideoShown() = 0;
    // The video was watched to its end: the reward is earned.
    virtual void onRewardedVideoFinished(double amount, const std::string& name) = 0;
    // finished: the video had been watched to its end before it was closed.
    virtual void onRewardedVideoClosed(bool finished) = 0;
    virtual void onRewardedVideoExpired() = 0;
    virtual void onRewardedVideoClicked() = 0;
};

} // namespace platform
