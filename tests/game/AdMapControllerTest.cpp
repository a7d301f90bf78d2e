// The map's ad pacing: the banner on entering, the 360-second countdown and its interstitial, the
// drop-ad button's three presses and its return, the revive offer, and all of it standing still
// while the game's time does. Minutes of game time go by in frames of a quarter second.
#include "tests/game/AdsGameFixture.h"

#include <vector>

using namespace ads_game;

namespace {

// The map and manager pointers are plain ones into objects the engine owns; the base fixture's
// destructor destroys all of those after the test.
class AdMapControllerTest : public AdsGameFixture {
protected:
    // No frame runs in here, so the first step a test takes is also the first frame of both
    // components.
    AdMapControllerTest() {
        manager = makeAdsManager();
        map = makeMapController();
    }
    bool windowShown() const { return map->adsTimerWindow->activeSelf(); }
    bool buttonShown() const { return map->dropAdButton->activeSelf(); }
    // The digits the window showed, each once in turn, until it hid.
    std::vector<std::string> countdownDigits() {
        // The text is read before each step, so a digit already set when the caller arrives is
        // counted. Only the last entry is compared: "2" held for many frames gives one entry, but
        // a digit that came back later would be listed again. The cap of 600 frames ends the loop
        // if the window never hides.
        std::vector<std::string> seen;
        for (int frame = 0; frame < 10 * 60 && windowShown(); ++frame) {
            if (seen.empty() || seen.back() != map->timerText->text) seen.push_back(map->timerText->text);
            step();
        }
        return seen;
    }
    // Presses the button and closes the video it brought up once another can be shown.
    void pressButtonAndCloseItsVideo() {
        map->ShowRewardForRandomSpawnItemButton();
        step();
        closeVideo();
        // An assertion that fails in a helper returns from the helper only; the calling test goes
        // on with the failure recorded.
        ASSERT_TRUE(e.stepUntil([] { return Ads::canShow(AdType::RewardedVideo); }, 6 * 60));
    }

    AdsManager* manager = nullptr;
    AdMapController* map = nullptr;
};

TEST_F(AdMapControllerTest, TheTopBannerShowsOnEntering) {
    seconds(3.2); // the banner's load
    ASSERT_NE(net->banner(), nullptr);
}

TEST_F(AdMapControllerTest, After359CountedSecondsNoCountdownThe360thStartsOne) {
    // That is 1438 quarter-second frames, or 359.5 s. Stopping half a second past the count keeps
    // both checks away from the moment a second is counted; four more frames reach 360.5 s, where
    // the counter has already gone back to 0.
    quarterSeconds(4 * 359 + 2);
    EXPECT_EQ(map->seconds(), 359);
    EXPECT_FALSE(windowShown());
    quarterSeconds(4);
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(map->seconds(), 0);
}

TEST_F(AdMapControllerTest, TheCountdownShowsTwoOneZeroThenHidesAndAsksForAnInterstitial) {
    seconds(4.2); // a full interstitial is loaded
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first countdown" : "the next one starts from 3 again");
        engine::LogCapture log;
        long long opened = engine::Time::frameCount();
        map->ShowInter();
        EXPECT_TRUE(windowShown());
        // The count starts from 3, but 3 itself is never seen: the text already reads "2" when the
        // window is first looked at.
        EXPECT_EQ(countdownDigits(), (std::vector<std::string>{"2", "1", "0"}));
        EXPECT_FALSE(windowShown());
        // Three digits of one second each make 180 frames; two frames of slack cover where in a
        // frame the routine starts and ends.
        EXPECT_NEAR(static_cast<double>(engine::Time::frameCount() - opened), 3.0 * 60, 2);
        EXPECT_EQ(log.count("Reklama inst"), 1);
        if (round == 0) {
            ASSERT_NE(net->interstitial(), nullptr) << "the loaded interstitial is shown";
            // The close button is tapped only after the network's delay, with 6 frames to spare,
            // so that the second round begins without an ad on screen.
            seconds(platform::HouseAdNetwork::kInterstitialCloseDelay + 0.1);
            tap(net->interstitial()->closeButton());
        }
    }
}

TEST_F(AdMapControllerTest, ThreePressesShowThreeVideosThenTheButtonStaysAwayForThirtySeconds) {
    ASSERT_TRUE(e.stepUntil([&] { return buttonShown(); }, 6 * 60)) << "the button shows once a video can be";
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        map->ShowRewardForRandomSpawnItemButton();
        step();
        EXPECT_NE(net->rewardedVideo(), nullptr) << "no video";
        EXPECT_EQ(manager->rew, AdsManager::kLootDrop);
        // Presses 1 and 2 leave the button up; the third takes it away in the frame just stepped.
        EXPECT_EQ(buttonShown(), press < 3);
        closeVideo();
        if (press < 3) {
            ASSERT_TRUE(e.stepUntil([] { return Ads::canShow(AdType::RewardedVideo); }, 6 * 60));
        }
    }
    double hiddenAt = engine::Time::time();
    ASSERT_TRUE(e.stepUntil([&] { return buttonShown(); }, 40 * 60));
    // The clock was read three frames after the third press: one step, then two for the tap that
    // closed the video. Those 3/60 s are the 0.05 s allowed below thirty.
    EXPECT_GE(engine::Time::time() - hiddenAt, 30.0 - 0.05);
    EXPECT_LE(engine::Time::time() - hiddenAt, 31.1);
}

TEST_F(AdMapControllerTest, TheReviveOfferShowsAVideoForTheReviveWithoutAskingFirst) {
    seconds(3.2);
    map->ShowRewardForRespawnAfterDeath();
    EXPECT_EQ(manager->rew, AdsManager::kReviveAfterDeath);
    EXPECT_TRUE(Ads::isFullScreenAdShowing());
    // The capture starts once the video is up, so the line counted can come only from watching it.
    engine::LogCapture log;
    watchVideoToItsEnd();
    EXPECT_EQ(log.count("Reklama revive"), 1);
}

TEST_F(AdMapControllerTest, EverythingStandsStillAtTimeScaleZero) {
    ASSERT_TRUE(e.stepUntil([&] { return buttonShown(); }, 6 * 60));
    for (int press = 1; press < 3; ++press) pressButtonAndCloseItsVideo();
    map->ShowRewardForRandomSpawnItemButton(); // the third: the button goes
    step();
    closeVideo();
    // Ten seconds into the button's absence, and then one second into the countdown, every count
    // is part of the way through. One that ignored the time scale would visibly move during the
    // 400 s below.
    quarterSeconds(4 * 10);
    map->ShowInter();
    step(60);
    int counted = map->seconds();
    int sinceButton = map->secondsNewAd();
    std::string digit = map->timerText->text;

    engine::Time::setTimeScale(0.0f);
    quarterSeconds(4 * 400); // longer than a countdown period, the button's absence and the countdown
    EXPECT_EQ(map->seconds(), counted);
    EXPECT_EQ(map->secondsNewAd(), sinceButton);
    EXPECT_TRUE(windowShown()) << "the countdown ran on";
    EXPECT_EQ(map->timerText->text, digit);
    EXPECT_FALSE(buttonShown());

    engine::Time::setTimeScale(1.0f);
    // The countdown has to pick up from where it stopped and still finish on 0.
    EXPECT_EQ(countdownDigits().back(), "0");
    EXPECT_FALSE(windowShown());
}

// The network is set up here with its fill option off, so it has no ads to give.
class AdMapWithoutFill : public AdsGameFixture {
protected:
    AdMapWithoutFill() : AdsGameFixture(kKey, false) {
        makeAdsManager();
        map = makeMapController();
    }
    AdMapController* map = nullptr;
};

TEST_F(AdMapWithoutFill, NoRewardedVideoNoButton) {
    quarterSeconds(4 * 120);
    // The count is far beyond the thirty seconds of the button's absence, so the wait is not what
    // keeps the button hidden.
    EXPECT_GT(map->secondsNewAd(), 120);
    EXPECT_FALSE(map->dropAdButton->activeSelf());
}

class AdMapWithoutAdManager : public AdsGameFixture {
protected:
    AdMapWithoutAdManager() { map = makeMapController(); }
    AdMapController* map = nullptr;
};

TEST_F(AdMapWithoutAdManager, TheButtonNeverShowsAndTheOffersDoNotFail) {
    // With no ad manager in the scene nobody else sets the ads up, so the test does it directly.
    platform::Ads::initialize(kKey, AdsManager::kAdTypes, true);
    quarterSeconds(4 * 40);
    // A video could be shown by now, which leaves the absent manager as the reason for the hidden
    // button. The revive offer still brings up an ad.
    ASSERT_TRUE(Ads::canShow(AdType::RewardedVideo));
    EXPECT_FALSE(map->dropAdButton->activeSelf());
    map->ShowRewardForRespawnAfterDeath();
    step();
    EXPECT_TRUE(Ads::isFullScreenAdShowing());
}

} // namespace
