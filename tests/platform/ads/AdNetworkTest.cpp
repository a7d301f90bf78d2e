#include "engine/core/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/HouseAdNetwork.h"

#include <gtest/gtest.h>
#include <memory>

// The game's ad calls reach the newest network alive: one made for a test over the game's own
// hands the calls back when it goes, and none is in use once both are gone.
TEST(AdNetworkTest, TheNewestLiveNetworkIsInUse) {
    engine::Engine e;
    auto game = std::make_unique<platform::HouseAdNetwork>(e);
    EXPECT_EQ(platform::AdNetwork::current(), game.get());
    auto test = std::make_unique<platform::HouseAdNetwork>(e);
    EXPECT_EQ(platform::AdNetwork::current(), test.get());
    test.reset();
    EXPECT_EQ(platform::AdNetwork::current(), game.get());
    test = std::make_unique<platform::HouseAdNetwork>(e);
    game.reset();
    EXPECT_EQ(platform::AdNetwork::current(), test.get());
    test.reset();
    EXPECT_EQ(platform::AdNetwork::current(), nullptr);
}
