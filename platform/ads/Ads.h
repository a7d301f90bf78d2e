#pragma once
// The ad calls the game makes, passed to the network in use (AdNetwork::current()). Without a
// network, initialisation fails (AdNetworkError), queries answer false, show answers false and
// everything else does nothing, so a build without ads plays on.
#include "platform/ads/AdListeners.h"
#include "platform/ads/AdTypes.h"

#include <string>

namespace platform {

class AdNetwork;

class Ads {
public:
    static AdNetwork* network();

    static void setTriggerOnLoadedOnPrecache(int adTypes, bool on);
    static void setAutoCache(int adTypes, bool on);
    // Throws AdNetworkError when the key is malformed or there is no network.
    static void initialize(const std::string& appKey, int adTypes, bool consent);
    static void setInterstitialCallbacks(IInterstitialAdListener* listener);
    static void setBannerCallbacks(IBannerAdListener* listener);
    static void setRewardedVideoCallbacks(IRewardedVideoAdListener* listener);

    static void cache(int adTypes);
    static bool isLoaded(int adTypes);
    static bool isPrecache(int adTypes);
    static bool canShow(int adTypes);
    static bool show(int adTypes);
    static void hide(int adTypes);
    static bool isFullScreenAdShowing();
};

} // namespace platform
