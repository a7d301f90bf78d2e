/*
 * Holds the process-wide pointer to the current network and stores each listener with a watch on
 * its life token when it is a component.
 */
#include "platform/ads/AdNetwork.h"

#include "engine/core/Component.h"

namespace platform {
namespace {
AdNetwork* g_network = nullptr;
} // namespace

AdNetwork::AdNetwork() { g_network = this; }

AdNetwork::~AdNetwork() {
    // A newer network may have taken over already, and its registration must survive this
    // destructor.
    if (g_network == this) g_network = nullptr;
}

AdNetwork* AdNetwork::current() { return g_network; }

template <class L>
void AdNetwork::ListenerRef<L>::set(L* listener) {
    ptr_ = listener;
    // Null for a null listener or one that is no component; the latter goes unwatched, so it must
    // stay alive while registered.
    auto* component = dynamic_cast<engine::Component*>(listener);
    watched_ = component != nullptr;
    life_ = component ? component->lifeToken().watch() : std::weak_ptr<char>();
}

void AdNetwork::setInterstitialCallbacks(IInterstitialAdListener* listener) { interstitial_.set(listener); }
void AdNetwork::setBannerCallbacks(IBannerAdListener* listener) { banner_.set(listener); }
void AdNetwork::setRewardedVideoCallbacks(IRewardedVideoAdListener* listener) { rewarded_.set(listener); }

} // namespace platform
