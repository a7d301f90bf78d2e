#pragma once
// Our own ad network for desktop builds and tests: house ads (the drivers' community, road tips)
// that the game draws itself, each on a canvas above everything else, on real time so they run
// while the game's time scale is 0.
//
// Loading (AdLoadSlot): a precache ad 1 s after a load starts, the full ad 3 s after; without
// fill the load fails at 3 s. Interstitials, banners and rewarded videos cache themselves after
// initialisation, after each show and after a failure unless auto-caching is turned off.
//
// When each callback fires. Callbacks are delivered on the main thread at one point of each
// frame, after the late steps and before drawing (the hook after the late update), in the order
// the events happened, as a vendor SDK's callbacks posted to the main thread would arrive. A
// listener sees them before the frame is drawn and acts on them in the next frame's steps. A
// show call made before that point is reported in the same frame; one made later (an
// end-of-frame routine, or between frames) in the next frame.
// - ...Loaded: in the frame the ad became ready (the precache one only when precache loads
//   are reported); ...FailedToLoad: in the frame the load gave up; ...Expired: in the frame a
//   full ad passed an hour unshown (a banner on screen does not go stale).
// - ...Shown: for the show call that put the ad up (a banner asked for before it loaded: in
//   the frame it loaded); ...ShowFailed: for a show call that could not show it (not set up,
//   nothing loaded, another full-screen ad up).
// - ...Clicked: in the frame the player released a press on the ad (which also opens the
//   community link); ...Closed: in the frame the player released a press on the close button.
// - onRewardedVideoFinished: in the frame the video reached its end, 15 s of real time after
//   it was shown; onRewardedVideoClosed(true) follows when the player closes it then, and
//   onRewardedVideoClosed(false), with no finished callback, when the player closed it before.
// The interstitial's close button appears 5 s of real time after it was shown; the rewarded
// video's is there from the start. While a full-screen ad is up it takes every pointer press;
// the banner takes only the presses on it.
#include "engine/core/Weak.h"
#include "platform/ads/AdLoadSlot.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/HouseAdCopy.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

class HouseBannerAd;
class HouseInterstitialAd;
class HouseRewardedVideoAd;

struct HouseAdOptions {
    // Ad clicks open it (http and https only).
    std::string communityLink;
    // False: every load fails (no fill), as a network with no ad to give.
    bool fill = true;
    // The ads' language ("en", "ru"); empty: the system language, as a real network does.
    std::string language;
    // Told the link when no browser could open it, to say so on screen.
    std::function<void(const std::string& link)> linkNotOpened;
};

class HouseAdNetwork : public AdNetwork {
public:
    static constexpr double kInterstitialCloseDelay = 5.0;
    static constexpr double kRewardedVideoLength = 15.0;
    static constexpr double kRewardAmount = 1.0;
    static constexpr const char* kRewardName = "reward";

    explicit HouseAdNetwork(engine::Engine& engine, HouseAdOptions options = {});
    ~HouseAdNetwork() override;

    void setTriggerOnLoadedOnPrecache(int adTypes, bool on) override;
    void setAutoCache(int adTypes, bool on) override;
    void initialize(const std::string& appKey, int adTypes, bool consent) override;
    void cache(int adTypes) override;
    bool isLoaded(int adTypes) const override;
    bool isPrecache(int adTypes) const override;
    bool canShow(int adTypes) const override;
    bool show(int adTypes) override;
    void hide(int adTypes) override;
    bool isFullScreenAdShowing() const override;

    // The ads on screen, nullptr when none.
    HouseBannerAd* banner() const { return banner_.get(); }
    HouseInterstitialAd* interstitial() const { return interstitialAd_.get(); }
    HouseRewardedVideoAd* rewardedVideo() const { return rewardedAd_.get(); }

    // Loads, timers and the callbacks of this frame.
    void afterLateUpdate() override;

private:
    struct Kind {
        AdLoadSlot slot;
        bool initialized = false;
        bool autoCache = true;
        bool reportPrecache = false;
        int shownCount = 0; // picks the next creative
    };
    Kind& kind(AdKind k) { return kinds_[static_cast<std::size_t>(k)]; }
    const Kind& kind(AdKind k) const { return kinds_[static_cast<std::size_t>(k)]; }
    template <class Pred>
    bool everyNamed(int adTypes, Pred pred) const;
    bool canShowKind(AdKind k) const;
    std::int64_t now() const;

    bool showBanner();
    bool showFullScreen(int adTypes);
    void putUpBanner();
    void showInterstitial();
    void showRewardedVideo();
    void closeFullScreen(AdKind k);
    void adPressed(AdKind k);
    void advanceLoads();
    void advanceFullScreen();

    void loaded(AdKind k, bool precache);
    void failedToLoad(AdKind k);
    void showFailed(AdKind k);
    void shown(AdKind k);
    void clicked(AdKind k);
    void expired(AdKind k);
    // Queues the call of kind k's listener: one of the three functions, given that listener.
    template <class OnInterstitial, class OnBanner, class OnRewarded>
    void postTo(AdKind k, OnInterstitial onInterstitial, OnBanner onBanner, OnRewarded onRewarded);
    // Queues a call to a listener for this frame's delivery.
    void post(std::function<void()> call);
    void deliver();

    engine::Engine& engine_;
    HouseAdOptions options_;
    const HouseAdCopy& copy_;
    std::array<Kind, 3> kinds_;
    bool bannerWanted_ = false;
    engine::Weak<HouseBannerAd> banner_;
    engine::Weak<HouseInterstitialAd> interstitialAd_;
    engine::Weak<HouseRewardedVideoAd> rewardedAd_;
    bool fullScreenUp_ = false;
    std::int64_t fullScreenSince_ = 0;
    bool rewardEarned_ = false;
    std::vector<std::function<void()>> posted_;
};

} // namespace platform
