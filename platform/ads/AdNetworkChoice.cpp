/*
 * Creates the house network as this build's choice, passing on the community link and the callback
 * for a failed link; other options keep their defaults.
 */
#include "platform/ads/AdNetworkChoice.h"

#include "platform/ads/HouseAdNetwork.h"

namespace platform {

std::unique_ptr<AdNetwork> createAdNetwork(engine::Engine& engine, const std::string& communityLink,
                                           std::function<void(const std::string& link)> linkNotOpened) {
    HouseAdOptions options;
    options.communityLink = communityLink;
    options.linkNotOpened = std::move(linkNotOpened);
    return std::make_unique<HouseAdNetwork>(engine, std::move(options));
}

} // namespace platform
