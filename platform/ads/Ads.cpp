/*
 * Forwards each static call to the network that is current at that moment. The pointer is looked
 * up again on every call and never kept here, so destroying or replacing a network needs no notice
 * to this class.
 */
#include "platform/ads/Ads.h"

#include "platform/ads/AdNetwork.h"

namespace platform {

AdNetwork* Ads::network() { return AdNetwork::current(); }

void Ads::setTriggerOnLoadedOnPrecache(int adTypes, bool on) {
    if (AdNetwork* n = network()) n->setTriggerOnLoadedOnPrecache(adTypes, on);
}

void Ads::setAutoCache(int adTypes, bool on) {
    if (AdNetwork* n = network()) n->setAutoCache(adTypes, on);
}

void Ads::initialize(const std::string& appKey, int adTypes, bool consent) {
    AdNetwork* n = network();
    if (!n) throw AdNetworkError("this build has no ad network");
    n->initialize(appKey, adTypes, consent);
}

// The listener is stored in the network itself, so one set before a network exists is dropped, and
// a replacement network starts with none.
void Ads::setInterstitialCallbacks(IInterstitialAdListener* listener) {
    if (AdNetwork* n = network()) n->setInterstitialCallbacks(listener);
}

void Ads::setBannerCallbacks(IBannerAdListener* listener) {
    if (AdNetwork* n = network()) n->setBannerCallbacks(listener);
}

void Ads::setRewardedVideoCallbacks(IRewardedVideoAdListener* listener) {
    if (AdNetwork* n = network()) n->setRewardedVideoCallbacks(listener);
}

void Ads::cache(int adTypes) {
    if (AdNetwork* n = network()) n->cache(adTypes);
}

bool Ads::isLoaded(int adTypes) { return network() && network()->isLoaded(adTypes); }
bool Ads::isPrecache(int adTypes) { return network() && network()->isPrecache(adTypes); }
bool Ads::canShow(int adTypes) { return network() && network()->canShow(adTypes); }
// With no network the false comes without a show-failed callback, so a caller waiting only for
// listener events would wait forever.
bool Ads::show(int adTypes) { return network() && network()->show(adTypes); }

void Ads::hide(int adTypes) {
    if (AdNetwork* n = network()) n->hide(adTypes);
}

bool Ads::isFullScreenAdShowing() { return network() && network()->isFullScreenAdShowing(); }

} // namespace platform
