#pragma once
// The one place that decides which ad network a build uses. Desktop builds and tests get the
// house network; an Android build links its own definition instead (docs/android.md).
#include "platform/ads/AdNetwork.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace platform {

// The network for this build; it is the current network while it lives. communityLink: where
// our own ads lead; linkNotOpened is told the link when a click on one of them finds no browser.
std::unique_ptr<AdNetwork> createAdNetwork(engine::Engine& engine, const std::string& communityLink,
                                           std::function<void(const std::string& link)> linkNotOpened = {});

} // namespace platform
