#pragma once
// The ad network behind the game's ad calls (platform/ads/Ads.h), a subsystem of the frame. The
// newest network alive is the one those calls reach; with none alive they reach none. Which
// network a build uses is decided in one place, createAdNetwork (AdNetworkChoice.h).
//
// A network throws AdNetworkError where a vendor SDK throws (initialisation with a key of the
// wrong form); every other failure goes through the listeners. Listeners that are components
// are watched: a destroyed one is never called.
#include "engine/core/CurrentSubsystem.h"
#include "platform/ads/AdListeners.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

class AdNetworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// AdNetwork::current() is the network in use, nullptr when the build has none.
class AdNetwork : public engine::CurrentSubsystem<AdNetwork> {
public:
    explicit AdNetwork(engine::Engine& engine);

    // Report loads of precache ads too (off by default: only full ads are reported).
    virtual void setTriggerOnLoadedOnPrecache(int adTypes, bool on) = 0;
    // Load the next ad by itself after initialisation, after each show and after a failure
    // (on by default).
    virtual void setAutoCache(int adTypes, bool on) = 0;
    // Sets up the kinds in the mask. Throws AdNetworkError when the key is not of the network's
    // form; the message never contains the key.
    virtual void initialize(const std::string& appKey, int adTypes, bool consent) = 0;
    // Starts loading each named kind that is set up and has no ad yet.
    virtual void cache(int adTypes) = 0;
    // Queries answer for every kind the mask names (false when it names none).
    virtual bool isLoaded(int adTypes) const = 0;
    // Loaded, and what is loaded is only a precache ad.
    virtual bool isPrecache(int adTypes) const = 0;
    virtual bool canShow(int adTypes) const = 0;
    // Shows the banner when the mask names one, and one full-screen ad: an interstitial when
    // named and showable, else a rewarded video when named and showable. False when nothing
    // could be shown; each kind that could not be shown reports a show failure.
    virtual bool show(int adTypes) = 0;
    // Hides the banner when the mask names one; full-screen ads close only by the player.
    virtual void hide(int adTypes) = 0;
    // An interstitial or a rewarded video is on screen and takes the player's input.
    virtual bool isFullScreenAdShowing() const = 0;

    void setInterstitialCallbacks(IInterstitialAdListener* listener);
    void setBannerCallbacks(IBannerAdListener* listener);
    void setRewardedVideoCallbacks(IRewardedVideoAdListener* listener);

protected:
    // The registered listeners, nullptr when none or destroyed.
    IInterstitialAdListener* interstitialListener() const { return interstitial_.get(); }
    IBannerAdListener* bannerListener() const { return banner_.get(); }
    IRewardedVideoAdListener* rewardedVideoListener() const { return rewarded_.get(); }

private:
    // A listener pointer that reads as null once the component behind it is destroyed.
    template <class L>
    class ListenerRef {
    public:
        void set(L* listener);
        L* get() const { return watched_ && life_.expired() ? nullptr : ptr_; }

    private:
        L* ptr_ = nullptr;
        std::weak_ptr<char> life_;
        bool watched_ = false;
    };

    ListenerRef<IInterstitialAdListener> interstitial_;
    ListenerRef<IBannerAdListener> banner_;
    ListenerRef<IRewardedVideoAdListener> rewarded_;
};

} // namespace platform
