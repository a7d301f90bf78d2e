// The house network's set-up, loading, queries and failures, stepped headless at 1/60 s.
#include "platform/ads/AdAppKey.h"
#include "engine/ui/Button.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseInterstitialAd.h"
#include "platform/ads/HouseRewardedVideoAd.h"
#include "tests/platform/ads/AdsFixture.h"

#include <gmock/gmock.h>

using namespace ads_test;
namespace AdType = platform::AdType;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Each entry breaks the length or the alphabet. Several are exactly 48 characters long, such as
// the one of 47 digits and a newline, so a check of length alone would let them through.
const std::vector<std::string> kMalformedKeys = {
    "",
    "0123456789ABCDEF0123456789abcdef0123456789abcdef",  // uppercase
    "0123456789abcdef0123456789abcdef0123456789abcde",   // 47
    "0123456789abcdef0123456789abcdef0123456789abcdef0", // 49
    "0123456789abcdeg0123456789abcdef0123456789abcdef",  // not hexadecimal
    "0123456789abcdef 123456789abcdef0123456789abcdef",
    "0123456789abcdef0123456789abcdef0123456789abcde\n",
    "roadside-desktop-dev-ads",
};

TEST(AdAppKey, IsFortyEightLowercaseHexadecimalCharacters) {
    EXPECT_TRUE(platform::isWellFormedAdAppKey(kKey));
    for (const std::string& key : kMalformedKeys) EXPECT_FALSE(platform::isWellFormedAdAppKey(key)) << key;
}

// Uses no fixture, so no network exists. Only initialize throws; the other calls return false or
// do nothing, which lets game code call them without a check.
TEST(Ads, WithoutANetworkInitialisationFailsAndEverythingElseDoesNothing) {
    // A network left over from another test would make the rest meaningless, so the case stops
    // here.
    ASSERT_EQ(platform::Ads::network(), nullptr);
    EXPECT_THROW(platform::Ads::initialize(kKey, kAll, true), platform::AdNetworkError);
    platform::Ads::cache(kAll);
    EXPECT_FALSE(platform::Ads::canShow(AdType::RewardedVideo));
    EXPECT_FALSE(platform::Ads::show(AdType::BannerTop));
    platform::Ads::hide(AdType::Banner);
}

using HouseAds = AdsFixture;

TEST_F(HouseAds, IsTheNetworkTheGameReachesWhileItLives) {
    EXPECT_EQ(platform::Ads::network(), net.get());
    platform::Ads::initialize(kKey, kAll, true);
    // Three seconds, the time a full ad takes to load.
    step(180);
    EXPECT_TRUE(platform::Ads::canShow(AdType::RewardedVideo));
    EXPECT_TRUE(platform::Ads::show(AdType::RewardedVideo));
    EXPECT_TRUE(platform::Ads::isFullScreenAdShowing());
    // Destroyed while a video is on screen, and the global pointer must still be cleared.
    net.reset();
    EXPECT_EQ(platform::Ads::network(), nullptr);
}

TEST_F(HouseAds, AMalformedKeyFailsInitialisationAndNothingLoadsOrShows) {
    for (const std::string& key : kMalformedKeys) {
        // The new network is built before the assignment destroys the old one, so two exist for a
        // moment. The checks below go through net and not through platform::Ads.
        net = std::make_unique<platform::HouseAdNetwork>(engine, englishAds());
        listen(&journal);
        // Cleared once the old network is gone, so the journal holds only what this round reports.
        journal.clear();
        try {
            net->initialize(key, kAll, true);
            ADD_FAILURE() << "initialised with '" << key << "'";
        } catch (const platform::AdNetworkError& e) {
            // Searching for an empty string matches at position 0, so the empty key has to be
            // skipped.
            if (!key.empty()) {
                EXPECT_EQ(std::string(e.what()).find(key), std::string::npos) << "the message quotes the key";
            }
        }
        net->cache(kAll);
        // Five seconds, well past the three a load would need.
        step(300);
        EXPECT_FALSE(net->isLoaded(AdType::Interstitial));
        EXPECT_FALSE(net->canShow(AdType::RewardedVideo));
        EXPECT_FALSE(net->canShow(AdType::Banner));
        EXPECT_FALSE(net->show(AdType::RewardedVideo));
        EXPECT_FALSE(net->show(AdType::BannerTop));
        // Failure callbacks are delivered while a frame is stepped, so one more frame is needed
        // after show().
        step();
        EXPECT_EQ(net->banner(), nullptr);
        // A refused show is still reported to the listener, in the order of the calls, but no load
        // result ever arrives.
        EXPECT_THAT(journal.names(), ElementsAre("RewardedVideoShowFailed", "BannerShowFailed")) << key;
    }
    // The same network initialised again with a good key works.
    net->initialize(kKey, kAll, true);
    step(180);
    EXPECT_TRUE(net->canShow(AdType::RewardedVideo));
}

TEST_F(HouseAds, TheKeyIsNeverLogged) {
    const std::string badKey = "0123456789ABCDEF0123456789abcdef0123456789abcdef";
    // Capturing starts before the first use of a key, so the failed initialisation is covered as
    // well.
    engine::LogCapture log;
    EXPECT_THROW(platform::Ads::initialize(badKey, kAll, true), platform::AdNetworkError);
    platform::Ads::initialize(kKey, kAll, true);
    // Asked for before anything has loaded, so the banner's loading and showing are logged too.
    platform::Ads::show(AdType::BannerTop);
    step(180);
    ASSERT_TRUE(platform::Ads::show(AdType::RewardedVideo));
    // Lets the 15 s video run to its end. The second one below is closed right away, so both ways
    // of closing pass through the log.
    step(900);
    tap(centre(net->rewardedVideo()->closeButton()));
    step(180);
    ASSERT_TRUE(platform::Ads::show(AdType::RewardedVideo));
    tap(centre(net->rewardedVideo()->closeButton()));
    ASSERT_TRUE(platform::Ads::show(AdType::Interstitial));
    // An interstitial can be closed only after a wait, and five seconds cover it.
    step(300);
    tap(centre(net->interstitial()->closeButton()));
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(badKey), std::string::npos) << line.text;
    }
}

// One kind of ad with and without reporting of its precache stage.
struct LoadCase {
    const char* name;
    int type;
    bool reportPrecache;
    std::vector<std::string> atPrecache; // callbacks at 1 s
    std::vector<std::string> atFull;     // callbacks at 3 s
};

TEST_F(HouseAds, EachKindIsAPrecacheAdAfterOneSecondAndAFullOneAfterThree) {
    const std::vector<LoadCase> cases = {
        {"interstitial", AdType::Interstitial, false, {}, {"InterstitialLoaded(full)"}},
        {"interstitial, precache reported", AdType::Interstitial, true, {"InterstitialLoaded(precache)"},
         {"InterstitialLoaded(full)"}},
        {"banner", AdType::Banner, false, {}, {"BannerLoaded(144,full)"}},
        {"banner, precache reported", AdType::Banner, true, {"BannerLoaded(144,precache)"}, {"BannerLoaded(144,full)"}},
        {"rewarded video", AdType::RewardedVideo, false, {}, {"RewardedVideoLoaded(full)"}},
        {"rewarded video, precache reported", AdType::RewardedVideo, true, {"RewardedVideoLoaded(precache)"},
         {"RewardedVideoLoaded(full)"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        net = std::make_unique<platform::HouseAdNetwork>(engine, englishAds());
        listen(&journal);
        journal.clear();
        // Set before initialize, so it already applies to the first load.
        net->setTriggerOnLoadedOnPrecache(c.type, c.reportPrecache);
        net->initialize(kKey, c.type, true);
        // One frame short of a second: nothing may be loaded yet.
        step(59);
        EXPECT_FALSE(net->isLoaded(c.type));
        EXPECT_FALSE(net->canShow(c.type));
        EXPECT_THAT(journal.names(), IsEmpty());
        step();
        EXPECT_TRUE(net->isLoaded(c.type));
        EXPECT_TRUE(net->isPrecache(c.type));
        EXPECT_TRUE(net->canShow(c.type));
        // The precache ad can be shown either way. The setting decides only whether the listener
        // hears of it.
        EXPECT_EQ(journal.names(), c.atPrecache);
        journal.clear();
        // 60 + 119 = 179 frames, one short of three seconds, so the ad must still be the precache
        // one.
        step(119);
        EXPECT_TRUE(net->isPrecache(c.type));
        EXPECT_THAT(journal.names(), IsEmpty());
        step();
        EXPECT_TRUE(net->isLoaded(c.type));
        EXPECT_FALSE(net->isPrecache(c.type));
        EXPECT_EQ(journal.names(), c.atFull);
        // Kinds left out of the mask never load.
        for (int other : {AdType::Interstitial, AdType::Banner, AdType::RewardedVideo})
            if (other != c.type) {
                EXPECT_FALSE(net->isLoaded(other));
            }
    }
}

TEST_F(HouseAds, LoadingRunsOnRealTimeAtTimeScaleZero) {
    // Stops game time, as a paused game would. The check of timeNs at the end proves it stood
    // still while the ad loaded.
    engine::Time::setTimeScale(0.0f);
    net->initialize(kKey, AdType::RewardedVideo, true);
    step(180);
    EXPECT_TRUE(net->canShow(AdType::RewardedVideo));
    EXPECT_EQ(engine.time().timeNs, 0);
}

TEST_F(HouseAds, WithAutoCachingOffAnInterstitialLoadsOnlyWhenAskedAndOnlyOnce) {
    net->setAutoCache(AdType::Interstitial, false);
    net->initialize(kKey, kAll, true);
    // Ten seconds, long enough for a load that nobody asked for to show itself.
    step(600);
    EXPECT_FALSE(net->isLoaded(AdType::Interstitial));
    EXPECT_TRUE(net->isLoaded(AdType::RewardedVideo));
    EXPECT_TRUE(net->isLoaded(AdType::Banner));

    net->cache(AdType::Interstitial);
    long long asked = frame();
    step(180);
    // The three seconds run from the request and not from initialisation.
    EXPECT_EQ(journal.frameOf("InterstitialLoaded(full)"), asked + 180);
    ASSERT_TRUE(net->show(AdType::Interstitial));
    step(300);
    tap(centre(net->interstitial()->closeButton()));
    // The earlier request was used up by the ad that was shown. Ten more seconds prove that
    // closing it starts no new load.
    step(600);
    EXPECT_FALSE(net->isLoaded(AdType::Interstitial)) << "loaded again without being asked";

    // A rewarded video, still auto-cached, is replaced 3 s after it was closed.
    ASSERT_TRUE(net->show(AdType::RewardedVideo));
    step();
    tap(centre(net->rewardedVideo()->closeButton()));
    // Showing a video uses it up, so none is loaded just after closing.
    EXPECT_FALSE(net->isLoaded(AdType::RewardedVideo));
    step(180);
    EXPECT_TRUE(net->isLoaded(AdType::RewardedVideo));
    EXPECT_FALSE(net->isPrecache(AdType::RewardedVideo));
}

TEST_F(HouseAds, ShowFailsWhenNothingIsLoadedOrAnotherFullScreenAdIsUp) {
    net->initialize(kKey, kAll, true);
    EXPECT_FALSE(net->show(AdType::Interstitial));
    EXPECT_FALSE(net->show(AdType::RewardedVideo));
    // A single frame delivers both failures and is far too short for any load to add entries.
    step();
    EXPECT_THAT(journal.names(), ElementsAre("InterstitialShowFailed", "RewardedVideoShowFailed"));
    step(180);
    journal.clear();
    ASSERT_TRUE(net->show(AdType::Interstitial));
    // Loaded and showable differ here: the video is ready, but the interstitial holds the screen.
    // Banners are not held back by it.
    EXPECT_TRUE(net->isLoaded(AdType::RewardedVideo));
    EXPECT_FALSE(net->canShow(AdType::RewardedVideo)) << "two full-screen ads at once";
    EXPECT_TRUE(net->canShow(AdType::Banner));
    EXPECT_FALSE(net->show(AdType::RewardedVideo));
    // The refused call must leave the ad already on screen untouched.
    EXPECT_NE(net->interstitial(), nullptr);
    EXPECT_EQ(net->rewardedVideo(), nullptr);
    step();
    EXPECT_THAT(journal.names(), ElementsAre("InterstitialShown", "RewardedVideoShowFailed"));
}

TEST_F(HouseAds, AMaskNamingBothFullScreenKindsShowsTheInterstitialFirst) {
    net->initialize(kKey, kAll, true);
    step(180);
    // For a mask, canShow is true and show picks one kind, the interstitial before the video.
    EXPECT_TRUE(net->canShow(AdType::Interstitial | AdType::RewardedVideo));
    ASSERT_TRUE(net->show(AdType::Interstitial | AdType::RewardedVideo));
    EXPECT_NE(net->interstitial(), nullptr);
    EXPECT_EQ(net->rewardedVideo(), nullptr);
    // The video has not been used, yet the combined mask counts as not loaded: one ready kind is
    // not enough.
    EXPECT_FALSE(net->isLoaded(AdType::Interstitial | AdType::RewardedVideo));
}

TEST_F(HouseAds, AnAdLeftUnshownForAnHourExpiresAndIsReplaced) {
    // Turned off for one kind so that the end of the test can tell an automatic reload from none.
    net->setAutoCache(AdType::Interstitial, false);
    net->initialize(kKey, kAll, true);
    net->cache(AdType::Interstitial);
    // The banner goes on screen as soon as it loads, so it is in use and does not age like the two
    // waiting ads.
    net->show(AdType::BannerTop);
    step(180);
    journal.clear();
    // An hour of real time in frames of 1/3 s (the longest frame): 10800 frames come to 3.6 us
    // short of it.
    for (int i = 0; i < 3 * 3600; ++i) engine.frame(1.0 / 3.0);
    // A frame of 333333333 whole nanoseconds loses a third of one, and 10800 frames lose 3600 ns.
    // The hour is therefore not quite over, and the next frame crosses it.
    EXPECT_THAT(journal.names(), IsEmpty());
    engine.frame(1.0 / 3.0);
    EXPECT_THAT(journal.names(), ElementsAre("InterstitialExpired", "RewardedVideoExpired"))
        << "the banner on screen does not go stale";
    EXPECT_FALSE(net->isLoaded(AdType::Interstitial));
    EXPECT_FALSE(net->isLoaded(AdType::RewardedVideo));
    journal.clear();
    step(180);
    EXPECT_THAT(journal.names(), ElementsAre("RewardedVideoLoaded(full)")) << "only the auto-cached kind reloads";
}

class HouseAdsWithoutFill : public AdsFixture {
protected:
    // False turns filling off, so each load ends in failure.
    HouseAdsWithoutFill() : AdsFixture(englishAds(false)) {}
};

TEST_F(HouseAdsWithoutFill, EveryLoadFailsAfterThreeSecondsAndIsTriedAgainTenSecondsLater) {
    net->setAutoCache(AdType::Interstitial, false);
    net->initialize(kKey, kAll, true);
    net->cache(AdType::Interstitial);
    net->show(AdType::BannerTop);
    // One frame short of three seconds, and no failure may be reported early.
    step(179);
    EXPECT_THAT(journal.names(), IsEmpty());
    step();
    // All three fail in the same frame, in a fixed order: interstitial, banner, video.
    EXPECT_THAT(journal.names(), ElementsAre("InterstitialFailedToLoad", "BannerFailedToLoad", "RewardedVideoFailedToLoad"));
    journal.clear();
    // 600 frames of waiting and 180 of loading make 780. The interstitial is missing from the
    // second round because it was requested once and is not cached automatically.
    step(780);
    EXPECT_THAT(journal.names(), ElementsAre("BannerFailedToLoad", "RewardedVideoFailedToLoad"));
    EXPECT_EQ(journal.frameOf("BannerFailedToLoad"), 180 + 780);
    EXPECT_FALSE(net->canShow(AdType::RewardedVideo));
    // The banner requested at the start still waits, and nothing is created for it without an ad.
    EXPECT_EQ(net->banner(), nullptr);
}

} // namespace
