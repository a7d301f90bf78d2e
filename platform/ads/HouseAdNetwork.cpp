/*
 * Acts as an ad network whose ads the game draws itself. Each kind of ad has its own settings and
 * load slot, and must be set up by initialize before it can load or show. Calls change the state
 * at once, but what listeners hear is queued: afterLateUpdate moves the loads, then the clock of
 * the full-screen ad, and then empties the queue. A banner is a standing wish, met as soon as an
 * ad is loaded, while a full-screen ad goes up only if it is loaded and no other is showing.
 */
#include "platform/ads/HouseAdNetwork.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "platform/ads/AdAppKey.h"
#include "platform/ads/HouseBannerAd.h"
#include "platform/ads/HouseInterstitialAd.h"
#include "platform/ads/HouseRewardedVideoAd.h"

namespace platform {
namespace {

// Loops follow this order, so load changes of one frame are reported for the interstitial first,
// then the banner, then the rewarded video.
constexpr std::array<AdKind, 3> kKinds{AdKind::Interstitial, AdKind::Banner, AdKind::RewardedVideo};
// Listener calls that cause further calls are delivered in the same frame, up to this depth.
constexpr int kDeliveryRounds = 8;

} // namespace

// The language is read from options_, because the parameter has been moved from by then; options_
// must therefore be declared before copy_. An empty language means the system's.
HouseAdNetwork::HouseAdNetwork(engine::Engine& engine, HouseAdOptions options)
    : AdNetwork(engine), engine_(engine), options_(std::move(options)), copy_(houseAdCopy(options_.language.empty() ? engine::Application::systemLanguage() : options_.language)) {}

HouseAdNetwork::~HouseAdNetwork() {
    // Their buttons call back into this network: deactivated, they take no more presses before
    // the engine frees them.
    std::array<engine::Component*, 3> views{banner_.get(), interstitialAd_.get(), rewardedAd_.get()};
    for (engine::Component* v : views) {
        if (!v) continue;
        v->gameObject().setActive(false);
        engine_.destroy(&v->gameObject());
    }
}

// Loads and full-screen countdowns share this clock, in nanoseconds as AdLoadSlot expects.
std::int64_t HouseAdNetwork::now() const { return engine_.time().unscaledNs; }

template <class Pred>
bool HouseAdNetwork::everyNamed(int adTypes, Pred pred) const {
    // Each named kind must pass. With mask 131 (interstitial and rewarded video) and only the
    // interstitial loaded, isLoaded answers false, although show(131) can put the interstitial up.
    bool any = false;
    for (AdKind k : kKinds) {
        if (!namesKind(adTypes, k)) continue;
        if (!pred(k)) return false;
        any = true;
    }
    return any;
}

// --- set-up

void HouseAdNetwork::setTriggerOnLoadedOnPrecache(int adTypes, bool on) {
    for (AdKind k : kKinds)
        if (namesKind(adTypes, k)) kind(k).reportPrecache = on;
}

// Switching this on starts no load here. To prevent the first load it must be switched off before
// initialize, which reads it.
void HouseAdNetwork::setAutoCache(int adTypes, bool on) {
    for (AdKind k : kKinds)
        if (namesKind(adTypes, k)) kind(k).autoCache = on;
}

void HouseAdNetwork::initialize(const std::string& appKey, int adTypes, bool /*consent*/) {
    // House ads use no personal data, so consent changes nothing here.
    if (!isWellFormedAdAppKey(appKey))
        throw AdNetworkError("ad network initialisation failed: the application key is not 48 lowercase hexadecimal characters");
    for (AdKind k : kKinds) {
        // A kind already set up keeps its load, so a second call can add further kinds without
        // disturbing the first ones.
        if (!namesKind(adTypes, k) || kind(k).initialized) continue;
        kind(k).initialized = true;
        if (kind(k).autoCache) kind(k).slot.startLoad(now());
    }
}

// --- loading and queries

void HouseAdNetwork::cache(int adTypes) {
    for (AdKind k : kKinds)
        if (namesKind(adTypes, k) && kind(k).initialized) kind(k).slot.startLoad(now());
}

bool HouseAdNetwork::isLoaded(int adTypes) const {
    return everyNamed(adTypes, [this](AdKind k) { return kind(k).initialized && kind(k).slot.loaded(); });
}

bool HouseAdNetwork::isPrecache(int adTypes) const {
    return everyNamed(adTypes, [this](AdKind k) { return kind(k).initialized && kind(k).slot.precache(); });
}

bool HouseAdNetwork::canShowKind(AdKind k) const {
    if (!kind(k).initialized || !kind(k).slot.loaded()) return false;
    // A banner may go up beside a full-screen ad, but the two full-screen kinds exclude each
    // other.
    return k == AdKind::Banner || !isFullScreenAdShowing();
}

bool HouseAdNetwork::canShow(int adTypes) const {
    return everyNamed(adTypes, [this](AdKind k) { return canShowKind(k); });
}

bool HouseAdNetwork::isFullScreenAdShowing() const { return interstitialAd_ || rewardedAd_; }

// --- showing

bool HouseAdNetwork::show(int adTypes) {
    bool any = false;
    // The full-screen call below stands left of the ||, so it runs even when the banner succeeded.
    // With mask 7 both the banner and the interstitial are tried.
    if (namesKind(adTypes, AdKind::Banner)) any = showBanner();
    if (namesKind(adTypes, AdKind::Interstitial) || namesKind(adTypes, AdKind::RewardedVideo))
        any = showFullScreen(adTypes) || any;
    return any;
}

bool HouseAdNetwork::showBanner() {
    if (!kind(AdKind::Banner).initialized) {
        showFailed(AdKind::Banner);
        return false;
    }
    // Asked for before it loaded, the banner goes up as soon as it has.
    bannerWanted_ = true;
    // A banner already up is left alone and not reported as shown again. True therefore means the
    // wish was accepted, not that a banner is visible yet.
    if (!banner_ && kind(AdKind::Banner).slot.loaded()) putUpBanner();
    return true;
}

void HouseAdNetwork::putUpBanner() {
    // The slot is not emptied as it is for full-screen ads, so a hidden banner can return without
    // a new load while its ad is still loaded.
    int creative = kind(AdKind::Banner).shownCount++;
    banner_ = HouseBannerAd::create(engine_, copy_, creative, [this] { adPressed(AdKind::Banner); });
    shown(AdKind::Banner);
}

bool HouseAdNetwork::showFullScreen(int adTypes) {
    if (namesKind(adTypes, AdKind::Interstitial) && canShowKind(AdKind::Interstitial)) {
        showInterstitial();
        return true;
    }
    if (namesKind(adTypes, AdKind::RewardedVideo) && canShowKind(AdKind::RewardedVideo)) {
        showRewardedVideo();
        return true;
    }
    // Reached only when neither kind went up; if one did, nothing is reported for the other.
    for (AdKind k : {AdKind::Interstitial, AdKind::RewardedVideo})
        if (namesKind(adTypes, k)) showFailed(k);
    return false;
}

void HouseAdNetwork::showInterstitial() {
    Kind& k = kind(AdKind::Interstitial);
    // Showing uses up the loaded ad, so the same load cannot be shown twice.
    k.slot.take();
    interstitialAd_ = HouseInterstitialAd::create(engine_, copy_, k.shownCount++, [this] { adPressed(AdKind::Interstitial); },
                                                  [this] { closeFullScreen(AdKind::Interstitial); });
    interstitialAd_->setCloseIn(kInterstitialCloseDelay);
    fullScreenUp_ = true;
    // One start time serves both full-screen kinds, since only one of them can be up.
    fullScreenSince_ = now();
    shown(AdKind::Interstitial);
}

void HouseAdNetwork::showRewardedVideo() {
    Kind& k = kind(AdKind::RewardedVideo);
    k.slot.take();
    ++k.shownCount;
    rewardedAd_ = HouseRewardedVideoAd::create(engine_, copy_, [this] { adPressed(AdKind::RewardedVideo); },
                                               [this] { closeFullScreen(AdKind::RewardedVideo); });
    rewardedAd_->play(0.0, kRewardedVideoLength);
    fullScreenUp_ = true;
    fullScreenSince_ = now();
    // Cleared for each video; otherwise closing this one early would report the reward of the one
    // before.
    rewardEarned_ = false;
    shown(AdKind::RewardedVideo);
}

void HouseAdNetwork::hide(int adTypes) {
    if (!namesKind(adTypes, AdKind::Banner)) return;
    // Without this, advanceLoads would put the banner up again in the same frame, as its ad is
    // still loaded.
    bannerWanted_ = false;
    if (HouseBannerAd* b = banner_.get()) engine_.destroy(&b->gameObject());
    // Cleared by hand so that a show later in this frame builds a new banner instead of finding
    // the one being destroyed.
    banner_ = nullptr;
}

void HouseAdNetwork::closeFullScreen(AdKind k) {
    // Two presses released in one frame close it once.
    if (k == AdKind::Interstitial) {
        HouseInterstitialAd* ad = interstitialAd_.get();
        if (!ad) return;
        engine_.destroy(&ad->gameObject());
        interstitialAd_ = nullptr;
        post([this] {
            if (auto* l = interstitialListener()) l->onInterstitialClosed();
        });
    } else {
        HouseRewardedVideoAd* ad = rewardedAd_.get();
        if (!ad) return;
        engine_.destroy(&ad->gameObject());
        rewardedAd_ = nullptr;
        // The result is copied now because the call runs later, when a newly shown video may
        // already have reset rewardEarned_.
        post([this, finished = rewardEarned_] {
            if (auto* l = rewardedVideoListener()) l->onRewardedVideoClosed(finished);
        });
    }
    fullScreenUp_ = false;
    // The next load starts at closing, not at showing: with fill, a precache ad is ready 1 s after
    // the player closes this one and the full ad after 3 s.
    if (kind(k).autoCache) kind(k).slot.startLoad(now());
}

void HouseAdNetwork::adPressed(AdKind k) {
    clicked(k);
    const std::string& link = options_.communityLink;
    // The link opens during the press itself, while the click report waits in the queue.
    // linkNotOpened is also called directly, and only when a link was set and failed to open.
    if (!link.empty() && !engine::Application::openURL(link) && options_.linkNotOpened) options_.linkNotOpened(link);
}

// --- the frame

void HouseAdNetwork::afterLateUpdate() {
    // Delivery comes last so that whatever the two steps before it report still reaches the
    // listeners in this frame.
    advanceLoads();
    advanceFullScreen();
    deliver();
}

void HouseAdNetwork::advanceLoads() {
    std::int64_t t = now();
    for (AdKind k : kKinds) {
        Kind& s = kind(k);
        // This must come before advance, or a banner on screen for an hour would expire under the
        // player's eyes.
        if (k == AdKind::Banner && banner_) s.slot.keepFresh(t);
        // One long frame can bring several changes, such as the precache ad and then the full one.
        for (AdLoadSlot::Change c : s.slot.advance(t, options_.fill, s.autoCache)) {
            switch (c) {
            case AdLoadSlot::Change::PrecacheLoaded:
                // Even when unreported, a precache ad counts as loaded for isLoaded, canShow and
                // show.
                if (s.reportPrecache) loaded(k, true);
                break;
            case AdLoadSlot::Change::Loaded: loaded(k, false); break;
            case AdLoadSlot::Change::FailedToLoad: failedToLoad(k); break;
            case AdLoadSlot::Change::Expired: expired(k); break;
            }
        }
    }
    // Placed after the loop so that a wanted banner goes up in the frame its ad arrives, with the
    // loaded report queued ahead of the shown one.
    if (bannerWanted_ && !banner_ && kind(AdKind::Banner).slot.loaded()) putUpBanner();
}

void HouseAdNetwork::advanceFullScreen() {
    if (fullScreenUp_ && !isFullScreenAdShowing()) {
        // Taken down from outside (the game shutting down): nothing to report.
        fullScreenUp_ = false;
        return;
    }
    // Time is measured from the start rather than summed per frame, so slow frames lose nothing:
    // 1,500,000,000 ns gives 1.5 s.
    double seconds = static_cast<double>(now() - fullScreenSince_) * 1e-9;
    if (HouseInterstitialAd* ad = interstitialAd_.get()) ad->setCloseIn(kInterstitialCloseDelay - seconds);
    if (HouseRewardedVideoAd* ad = rewardedAd_.get()) {
        ad->play(seconds, kRewardedVideoLength);
        // The flag lets the reward be reported once although this runs every frame. As it is set
        // together with the post, the finished call is queued before the closing one.
        if (!rewardEarned_ && seconds >= kRewardedVideoLength) {
            rewardEarned_ = true;
            ad->finish();
            post([this] {
                if (auto* l = rewardedVideoListener()) l->onRewardedVideoFinished(kRewardAmount, kRewardName);
            });
        }
    }
}

// --- callbacks

template <class OnInterstitial, class OnBanner, class OnRewarded>
void HouseAdNetwork::postTo(AdKind k, OnInterstitial onInterstitial, OnBanner onBanner, OnRewarded onRewarded) {
    // The listener is looked up at delivery, not here, so one replaced or destroyed in between is
    // not called. The callables are copied because the queued call outlives this function.
    post([this, k, onInterstitial, onBanner, onRewarded] {
        switch (k) {
        case AdKind::Interstitial:
            if (auto* l = interstitialListener()) onInterstitial(*l);
            break;
        case AdKind::Banner:
            if (auto* l = bannerListener()) onBanner(*l);
            break;
        case AdKind::RewardedVideo:
            if (auto* l = rewardedVideoListener()) onRewarded(*l);
            break;
        }
    });
}

void HouseAdNetwork::loaded(AdKind k, bool precache) {
    postTo(
        k, [precache](IInterstitialAdListener& l) { l.onInterstitialLoaded(precache); },
        [precache](IBannerAdListener& l) { l.onBannerLoaded(static_cast<int>(HouseBannerAd::kHeight), precache); },
        [precache](IRewardedVideoAdListener& l) { l.onRewardedVideoLoaded(precache); });
}

void HouseAdNetwork::failedToLoad(AdKind k) {
    postTo(
        k, [](IInterstitialAdListener& l) { l.onInterstitialFailedToLoad(); },
        [](IBannerAdListener& l) { l.onBannerFailedToLoad(); },
        [](IRewardedVideoAdListener& l) { l.onRewardedVideoFailedToLoad(); });
}

void HouseAdNetwork::showFailed(AdKind k) {
    postTo(
        k, [](IInterstitialAdListener& l) { l.onInterstitialShowFailed(); },
        [](IBannerAdListener& l) { l.onBannerShowFailed(); },
        [](IRewardedVideoAdListener& l) { l.onRewardedVideoShowFailed(); });
}

void HouseAdNetwork::shown(AdKind k) {
    postTo(
        k, [](IInterstitialAdListener& l) { l.onInterstitialShown(); }, [](IBannerAdListener& l) { l.onBannerShown(); },
        [](IRewardedVideoAdListener& l) { l.onRewardedVideoShown(); });
}

void HouseAdNetwork::clicked(AdKind k) {
    postTo(
        k, [](IInterstitialAdListener& l) { l.onInterstitialClicked(); }, [](IBannerAdListener& l) { l.onBannerClicked(); },
        [](IRewardedVideoAdListener& l) { l.onRewardedVideoClicked(); });
}

void HouseAdNetwork::expired(AdKind k) {
    postTo(
        k, [](IInterstitialAdListener& l) { l.onInterstitialExpired(); }, [](IBannerAdListener& l) { l.onBannerExpired(); },
        [](IRewardedVideoAdListener& l) { l.onRewardedVideoExpired(); });
}

void HouseAdNetwork::post(std::function<void()> call) { posted_.push_back(std::move(call)); }

void HouseAdNetwork::deliver() {
    // The limit stops endless chains: a listener that calls show on each show failure gets 8
    // rounds in this frame, and the next call waits in posted_ for the following one.
    for (int round = 0; round < kDeliveryRounds && !posted_.empty(); ++round) {
        std::vector<std::function<void()>> batch;
        // Calls may post more while they run, which could move the vector's storage under the
        // loop; the swap sends those to the next round.
        batch.swap(posted_);
        for (const auto& call : batch) call();
    }
}

} // namespace platform
