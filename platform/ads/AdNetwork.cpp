/*
 * Places a network among the frame's ad subsystems and keeps one listener for each kind of ad, the
 * last one set.
 */
#include "platform/ads/AdNetwork.h"

#include "engine/core/Component.h"

namespace platform {

AdNetwork::AdNetwork(engine::Engine& engine) : CurrentSubsystem(engine, engine::SubsystemOrder::Ads) {}

template <class L>
void AdNetwork::ListenerRef<L>::set(L* listener) {
    ptr_ = listener;
    auto* component = dynamic_cast<engine::Component*>(listener);
    // A listener that is no component is not watched, so it must be replaced or cleared before it
    // dies.
    watched_ = component != nullptr;
    life_ = component ? component->lifeToken().watch() : std::weak_ptr<char>();
}

void AdNetwork::setInterstitialCallbacks(IInterstitialAdListener* listener) { interstitial_.set(listener); }
void AdNetwork::setBannerCallbacks(IBannerAdListener* listener) { banner_.set(listener); }
void AdNetwork::setRewardedVideoCallbacks(IRewardedVideoAdListener* listener) { rewarded_.set(listener); }

} // namespace platform
