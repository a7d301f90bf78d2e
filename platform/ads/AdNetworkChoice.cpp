/*
 * The caller owns the returned network, which registers itself as current while being constructed.
 */
#include "platform/ads/AdNetworkChoice.h"

#include "platform/ads/HouseAdNetwork.h"

namespace platform {

std::unique_ptr<AdNetwork> createAdNetwork(engine::Engine& engine, const std::string& communityLink) {
    return std::make_unique<HouseAdNetwork>(engine, HouseAdOptions{communityLink});
}

} // namespace platform
