// The ad manager over the house network: set-up, the rewards of rewarded videos (granted once, in
// the frame after the network said the video was watched), the interstitial's show-when-ready
// rule, a failed set-up, and the key kept out of the log and the analytics outbox.
#include "tests/game/AdsGameFixture.h"

#include "engine/input/Input.h"

using namespace ads_game;

namespace {

// The helper returns a value, so its checks are EXPECTs; the fatal ASSERT forms compile only in
// functions returning void.
class AdsManagerTest : public AdsGameFixture {
protected:
    // The manager set up, with a rewarded video and a full interstitial loaded (both 3 s after
    // their load began; the interstitial's load is the first-cache routine's, 1 s in).
    AdsManager* ready() {
        AdsManager* m = makeAdsManager();
        // The interstitial's load begins at 1 s and takes 3 s, so it is complete at 4 s; the other
        // 0.2 s is 12 frames of slack.
        seconds(4.2);
        EXPECT_TRUE(Ads::canShow(AdType::RewardedVideo));
        EXPECT_TRUE(Ads::isLoaded(AdType::Interstitial) && !Ads::isPrecache(AdType::Interstitial));
        return m;
    }
};

TEST_F(AdsManagerTest, TheFirstInstanceSurvivesAndALaterCopyNeitherReplacesItNorTakesTheCallbacks) {
    AdsManager* first = makeAdsManager();
    step();
    // The copy sits on an object of its own and is still read after the next frame, so a later
    // instance is expected to stay in the scene and not to destroy itself.
    auto* copy = e.createObject("second")->addComponent<AdsManager>();
    step();
    EXPECT_EQ(AdsManager::instance, first);
    EXPECT_TRUE(first->gameObject().survivesSceneChange());
    EXPECT_FALSE(copy->gameObject().survivesSceneChange());
    seconds(3.2);
    engine::LogCapture log;
    first->ShowReward(AdsManager::kReviveAfterDeath);
    watchVideoToItsEnd();
    EXPECT_EQ(log.count("Reklama revive"), 1) << "the copy took the finished callback";
}

TEST_F(AdsManagerTest, SetUpAsksForOneInterstitialOneSecondIn) {
    makeAdsManager();
    step();
    seconds(0.9);
    EXPECT_FALSE(Ads::isLoaded(AdType::Interstitial));
    seconds(1.2); // the precache ad 1 s after the load began, reported because it was asked for
    EXPECT_TRUE(Ads::isLoaded(AdType::Interstitial));
    EXPECT_TRUE(Ads::isPrecache(AdType::Interstitial));
    seconds(2.0);
    EXPECT_FALSE(Ads::isPrecache(AdType::Interstitial)) << "the full ad 3 s after";
    ASSERT_TRUE(Ads::show(AdType::Interstitial));
    seconds(platform::HouseAdNetwork::kInterstitialCloseDelay + 0.1);
    tap(net->interstitial()->closeButton());
    seconds(10);
    EXPECT_FALSE(Ads::isLoaded(AdType::Interstitial)) << "automatic caching of interstitials is off";
    // So a later timed interstitial finds none in its 300 checks and is dropped.
    AdsManager::instance->ShowInterstitional();
    seconds(6.0);
    EXPECT_EQ(net->interstitial(), nullptr);
    EXPECT_FALSE(Ads::isLoaded(AdType::Interstitial));
}

TEST_F(AdsManagerTest, AWatchedReviveVideoRevivesOnceInTheNextFrameReportsOnceAndClearsTheKind) {
    AdsManager* m = ready();
    engine::LogCapture log;
    m->ShowReward(AdsManager::kReviveAfterDeath);
    engine::Time::setTimeScale(0.0f); // the game-over panel holds the game's time
    ASSERT_TRUE(Ads::isFullScreenAdShowing());
    // The ad runs on real time, so it finishes although the game's time is held. The wait stops in
    // the very frame that raises the flag, before the manager has acted on it; the next step is
    // the one that grants.
    ASSERT_TRUE(e.stepUntil([&] { return m->videoFinished; }, 20 * 60)) << "the video never finished";
    EXPECT_EQ(log.count("Reklama revive"), 0) << "granted in the callback's frame";
    step();
    EXPECT_EQ(log.count("Reklama revive"), 1);
    EXPECT_EQ(reported("Ad After Death"), 1);
    EXPECT_EQ(m->rew, AdsManager::kNoReward);
    EXPECT_FALSE(m->videoFinished);
    // Closing the video and letting two more seconds pass gives a second grant the chance to
    // appear, and the counts must stay at one.
    closeVideo();
    seconds(2);
    EXPECT_EQ(log.count("Reklama revive"), 1);
    EXPECT_EQ(reported("Ad After Death"), 1);
    EXPECT_EQ(reported("Ad For SpawnItem"), 0);
}

TEST_F(AdsManagerTest, AWatchedLootVideoDropsOnceAndReports) {
    AdsManager* m = ready();
    engine::LogCapture log;
    m->ShowReward(AdsManager::kLootDrop);
    // Closing the video takes two frames after its end, so the frame that grants the reward is
    // already over when the log is counted.
    watchVideoToItsEnd();
    EXPECT_EQ(log.count("Reklama drop"), 1);
    EXPECT_EQ(reported("Ad For SpawnItem"), 1);
    EXPECT_EQ(reported("Ad After Death"), 0);
}

TEST_F(AdsManagerTest, NoKindOrAVideoClosedEarlyGrantsNothing) {
    struct Case {
        const char* what;
        bool withKind;
        bool watched;
    };
    for (const Case c : {Case{"a video without a kind", false, true}, Case{"a revive video closed early", true, false}}) {
        SCOPED_TRACE(c.what);
        // The second case goes on with the manager of the first; calling ready() again would add a
        // copy that is not the instance. The video used up by the first case has to be replaced
        // before the next can be offered, hence the wait below.
        AdsManager* m = AdsManager::instance ? AdsManager::instance : ready();
        ASSERT_TRUE(e.stepUntil([] { return Ads::canShow(AdType::RewardedVideo); }, 6 * 60));
        engine::LogCapture log;
        if (c.withKind) m->ShowReward(AdsManager::kReviveAfterDeath);
        else m->ShowReward();
        ASSERT_TRUE(Ads::isFullScreenAdShowing());
        if (c.watched) watchVideoToItsEnd();
        else {
            seconds(5);
            closeVideo();
        }
        seconds(1);
        EXPECT_FALSE(log.contains("Reklama revive"));
        EXPECT_FALSE(log.contains("Reklama drop"));
        // The outbox is shared by both cases, so a report from the first would still be seen in
        // the second.
        EXPECT_EQ(reported("Ad After Death"), 0);
        EXPECT_FALSE(m->videoFinished);
        // Without a finished callback the kind stays set until the next offer overwrites it.
        EXPECT_EQ(m->rew, c.withKind ? AdsManager::kReviveAfterDeath : AdsManager::kNoReward);
        // Clears the kind left by the video closed early, so nothing is carried on from this case.
        m->rew = AdsManager::kNoReward;
    }
}

TEST_F(AdsManagerTest, SeveralFinishedCallbacksBeforeAFrameGrantOneReward) {
    AdsManager* m = makeAdsManager();
    step();
    engine::LogCapture log;
    // The kind and the callbacks are set by hand, so no video has to load. Three calls between two
    // frames only raise the same flag; the first frame grants and clears it, and the two after it
    // show that nothing was queued.
    m->rew = AdsManager::kLootDrop;
    for (int i = 0; i < 3; ++i) m->onRewardedVideoFinished(1.0, "reward");
    step(3);
    EXPECT_EQ(log.count("Reklama drop"), 1);
    EXPECT_EQ(reported("Ad For SpawnItem"), 1);
}

TEST_F(AdsManagerTest, ALoadedInterstitialShowsAtOnceAPrecacheOneAtTheEndOfTheFrame) {
    AdsManager* m = makeAdsManager();
    // The precache ad arrives at 2 s and the full one only at 4 s, so at 2.1 s the precache ad is
    // the one in place.
    seconds(2.1); // the precache interstitial is in
    ASSERT_TRUE(Ads::isPrecache(AdType::Interstitial));
    m->ShowInterstitional();
    EXPECT_FALSE(Ads::isFullScreenAdShowing()) << "a precache ad shown at once";
    step();
    EXPECT_TRUE(Ads::isFullScreenAdShowing()) << "shown by the end of the calling frame";
}

TEST_F(AdsManagerTest, ALoadedFullInterstitialShowsAtOnce) {
    AdsManager* m = ready();
    engine::LogCapture log;
    m->ShowInterstitional();
    EXPECT_TRUE(Ads::isFullScreenAdShowing());
    EXPECT_EQ(log.count("Reklama inst"), 1);
}

TEST_F(AdsManagerTest, WithoutAnInterstitialItIsShownInTheFirstFrameOneCanBeWithin300Frames) {
    AdsManager* m = makeAdsManager();
    step(); // set up; the interstitial load starts one second of game time later
    m->ShowInterstitional();
    // Counts the frames since the request, starting from the one it was made in. The precache ad
    // comes about 120 frames in, well under the limit; the 400 in the loop only stops a run in
    // which nothing ever shows.
    int frames = 1;
    while (!Ads::isFullScreenAdShowing() && frames < 400) {
        // When a frame ends with no ad on screen, none may have been ready either, otherwise the
        // manager missed its first chance.
        ASSERT_FALSE(Ads::canShow(AdType::Interstitial)) << "a frame ended with one ready but not shown";
        step();
        ++frames;
    }
    EXPECT_TRUE(Ads::isFullScreenAdShowing());
    EXPECT_LE(frames, AdsManager::kReadyChecks);
}

TEST_F(AdsManagerTest, AnInterstitialReadyOnlyAfter300FramesIsNeverShown) {
    AdsManager* m = makeAdsManager();
    // The checks for a ready ad are counted in frames and run on while game time stands still, but
    // the load waits for game time. All 300 checks are therefore used up before the load has even
    // begun.
    engine::Time::setTimeScale(0.0f); // game time stands still: the first cache waits
    step();
    m->ShowInterstitional();
    step(AdsManager::kReadyChecks);
    engine::Time::setTimeScale(1.0f);
    ASSERT_TRUE(e.stepUntil([] { return Ads::canShow(AdType::Interstitial); }, 5 * 60));
    // An ad is ready now; one more second would bring up a request that was still waiting.
    seconds(1);
    EXPECT_FALSE(Ads::isFullScreenAdShowing());
}

// The log without the item spawner's start-up lines (its pools and first search).
std::vector<std::string> adLines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    // Whole lines are compared, so a longer line that merely contains one of these texts is kept
    // and would fail the exact comparisons below.
    for (const engine::LogLine& l : log.lines())
        if (l.text != "start0" && l.text != "Saved False" && l.text != "Poisk") out.push_back(l.text);
    return out;
}

class AdsManagerBadKey : public AdsGameFixture {
protected:
    // The usual key without its last character, a form the network refuses.
    AdsManagerBadKey() : AdsGameFixture(std::string(kKey.begin(), kKey.end() - 1)) {}
};

TEST_F(AdsManagerBadKey, AFailedSetUpLogsOnlyItsLineAndEverythingGoesOn) {
    engine::LogCapture log;
    AdsManager* m = makeAdsManager();
    step();
    EXPECT_EQ(adLines(log), std::vector<std::string>{"Без рекламы"});
    // Later requests still reach the network, which turns them down.
    m->ShowBanner();
    m->ShowReward(AdsManager::kLootDrop);
    m->ShowInterstitional();
    // These 360 frames outlast both the 300 checks of the waiting interstitial and the 4 s a
    // working set-up would need to load one.
    seconds(6);
    EXPECT_FALSE(m->CanShowRewarded());
    EXPECT_FALSE(m->CanShowInterstitional());
    EXPECT_FALSE(Ads::isFullScreenAdShowing());
    EXPECT_EQ(net->banner(), nullptr);
    EXPECT_FALSE(log.contains("Reklama drop"));
}

class AdsManagerWithoutANetwork : public AdsGameFixture {
protected:
    // The base fixture has already built the network, so it is taken away before any manager
    // exists. The base destructor resets the pointer again, which does nothing on an empty one.
    AdsManagerWithoutANetwork() { net.reset(); }
};

TEST_F(AdsManagerWithoutANetwork, LogsOnlyItsLine) {
    engine::LogCapture log;
    makeAdsManager();
    step(2);
    EXPECT_EQ(adLines(log), std::vector<std::string>{"Без рекламы"});
}

// Nothing the manager writes, for a good key or a bad one, holds the key.
TEST_F(AdsManagerTest, TheKeyIsNeverInTheLogOrTheAnalyticsOutbox) {
    // The bad key keeps its length and differs in its first character only.
    for (std::string key : {kKey, std::string("X") + kKey.substr(1)}) {
        SCOPED_TRACE(key == kKey ? "good key" : "bad key");
        platform::BuildSettings s;
        s.adsAppKey = key;
        platform::BuildSettings::setCurrent(s);
        engine::LogCapture log;
        // The settings are changed first and the objects destroyed after, so the manager made next
        // reads the key of this round.
        e.destroyAllObjects();
        step();
        AdsManager* m = makeAdsManager();
        seconds(4.2);
        m->ShowReward(AdsManager::kLootDrop);
        // With the bad key no video comes up, and the helper would fail without one.
        if (net->rewardedVideo()) watchVideoToItsEnd();
        m->ShowReward(AdsManager::kReviveAfterDeath);
        if (net->rewardedVideo()) watchVideoToItsEnd();
        m->ShowInterstitional();
        // Long enough for the interstitial's 300 checks to run out, so whatever is written along
        // the way is searched too.
        seconds(6);
        for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
        for (const auto& row : platform::AnalyticsReporter::instance()->pending()) {
            EXPECT_EQ(row.name.find(key), std::string::npos);
            EXPECT_EQ(row.paramsJson.find(key), std::string::npos);
        }
    }
}

TEST_F(AdsManagerTest, WhileAFullScreenAdShowsTheKeyboardReachesNothingBehindIt) {
    AdsManager* m = ready();
    input.keyDown(engine::KeyCode::W); // held from before the video
    step();
    ASSERT_TRUE(engine::Input::getKey(engine::KeyCode::W));
    m->ShowReward(AdsManager::kNoReward);
    step();
    EXPECT_FALSE(engine::Input::getKey(engine::KeyCode::W)) << "a key held when the video came up is let go";
    input.keyDown(engine::KeyCode::Escape);
    step();
    EXPECT_FALSE(engine::Input::getKeyDown(engine::KeyCode::Escape));
    // Escape is let go while the ad is still up, so that the press after closing is a new one:
    // getKeyDown reports only the frame in which a key goes down.
    input.keyUp(engine::KeyCode::Escape);
    closeVideo();
    step();
    input.keyDown(engine::KeyCode::Escape);
    step();
    EXPECT_TRUE(engine::Input::getKeyDown(engine::KeyCode::Escape)) << "the keyboard is back once the ad is closed";
}

} // namespace
