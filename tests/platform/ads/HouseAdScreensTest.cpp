// The house ads on screen: the interstitial's close delay, the rewarded video watched or closed
// early, the banner, clicks, input taken from the game, and the moment callbacks arrive.
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ads/HouseBannerAd.h"
#include "platform/ads/HouseInterstitialAd.h"
#include "platform/ads/HouseRewardedVideoAd.h"
#include "tests/platform/ads/AdsFixture.h"

#include <gmock/gmock.h>

using namespace ads_test;
namespace AdType = platform::AdType;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using HouseAds = AdsFixture;

// Drives a HouseAdNetwork through whole ad lives, one engine frame at a time: initialize, step
// until the ads have loaded, show, then step and tap. Frames stand for time at 60 a second, so the
// interstitial's 5 s are 300 frames and the video's 15 s are 900; a tap itself uses two frames.
// The journal notes each callback with its frame, and it is usually cleared after loading so that
// the exact lists start at the show call. Callbacks arrive while a frame is stepped and not inside
// show, which is why a step comes before the journal is read.
TEST_F(HouseAds, TheInterstitialsCloseButtonAppearsOnlyAfterFiveSeconds) {
    net->initialize(kKey, kAll, true);
    step(180);
    journal.clear();
    ASSERT_TRUE(net->show(AdType::Interstitial));
    long long shownAt = frame();
    platform::HouseInterstitialAd* ad = net->interstitial();
    ASSERT_NE(ad, nullptr);
    glm::vec2 closeSpot = centre(ad->closeCountdown());

    std::vector<std::string> ring;
    for (int i = 0; i < 296; ++i) {
        step();
        if (ring.empty() || ring.back() != ad->closeCountdown()->text) ring.push_back(ad->closeCountdown()->text);
    }
    EXPECT_THAT(ring, ElementsAre("5", "4", "3", "2", "1"));
    EXPECT_EQ(journal.frameOf("InterstitialShown"), shownAt + 1);

    // A press on its place at 4.97 s closes nothing and is no click on the ad.
    tap(closeSpot);
    EXPECT_FALSE(ad->closeShown());
    EXPECT_EQ(net->interstitial(), ad);
    step();
    EXPECT_FALSE(ad->closeShown()) << "at 299 frames";
    step();
    EXPECT_TRUE(ad->closeShown()) << "at 300 frames";
    EXPECT_EQ(centre(ad->closeButton()), closeSpot);
    tap(closeSpot);
    EXPECT_EQ(net->interstitial(), nullptr);
    EXPECT_FALSE(net->isFullScreenAdShowing());
    EXPECT_THAT(journal.names(), ElementsAre("InterstitialShown", "InterstitialClosed"));
    EXPECT_EQ(journal.frameOf("InterstitialClosed"), shownAt + 302);
    EXPECT_THAT(openedUrls(), IsEmpty());
    step();
    EXPECT_EQ(engine.find("HouseInterstitialAd"), nullptr);
}

// One way of watching the video: how fast game time runs, when the close button is pressed, and
// the exact callbacks that must follow.
struct WatchCase {
    const char* name;
    float timeScale;
    int framesBeforeClose; // the close button is released two frames later
    std::vector<std::string> expected;
};

TEST_F(HouseAds, ARewardedVideoIsFinishedOnlyWhenWatchedToItsEnd) {
    const std::vector<std::string> watched = {"RewardedVideoShown", "RewardedVideoFinished(1,reward)",
                                              "RewardedVideoClosed(finished)"};
    const std::vector<std::string> cut = {"RewardedVideoShown", "RewardedVideoClosed(not finished)"};
    // The video ends at frame 900. Closing after 960 frames is a second past that, while 897 plus
    // the two frames of the tap puts the release at 899, one frame short of the reward.
    const std::vector<WatchCase> cases = {
        {"watched to the end", 1.0f, 960, watched},
        {"watched to the end on the game-over screen", 0.0f, 960, watched},
        {"closed a moment before the end", 1.0f, 897, cut},
        {"closed at once", 1.0f, 1, cut},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The new network is built before the assignment destroys the old one, so each case starts
        // with nothing shown or loaded. The journal has to be attached again because it was
        // listening to the old network.
        net = std::make_unique<platform::HouseAdNetwork>(engine, englishAds());
        listen(&journal);
        net->initialize(kKey, AdType::RewardedVideo, true);
        step(180);
        journal.clear();
        // Set only after loading, so a scale of 0 covers the playing and closing of the video
        // alone. The video must run on real time, as it is also offered while the game stands
        // still.
        engine::Time::setTimeScale(c.timeScale);
        std::int64_t gameTime = engine.time().timeNs;
        ASSERT_TRUE(net->show(AdType::RewardedVideo));
        long long shownAt = frame();
        platform::HouseRewardedVideoAd* ad = net->rewardedVideo();
        EXPECT_EQ(ad->countdown()->text, "Reward in 15");
        step(c.framesBeforeClose);
        // Only the cases that reach the end can be asked about the reward. The ad is still up
        // here, since finishing does not close it, so the pointer is still good.
        if (c.framesBeforeClose >= 900) {
            EXPECT_EQ(journal.frameOf("RewardedVideoFinished(1,reward)"), shownAt + 900);
            EXPECT_EQ(ad->countdown()->text, "Reward earned");
        }
        tap(centre(ad->closeButton()));
        // The wait lets a late callback show itself: in the 897 case it runs to frame 1019, well
        // past 900, where a video that went on counting after its close would report a reward.
        step(120);
        EXPECT_EQ(journal.names(), c.expected);
        EXPECT_EQ(net->rewardedVideo(), nullptr);
        if (c.timeScale == 0.0f) {
            EXPECT_EQ(engine.time().timeNs, gameTime) << "game time moved";
        }
        // The time scale is static state, so the next case would load its ad at this one's scale
        // if it were not put back.
        engine::Time::setTimeScale(1.0f);
        step();
    }
}

TEST_F(HouseAds, TheRewardedVideoCountsTheSecondsToItsRewardDown) {
    net->initialize(kKey, AdType::RewardedVideo, true);
    step(180);
    ASSERT_TRUE(net->show(AdType::RewardedVideo));
    platform::HouseRewardedVideoAd* ad = net->rewardedVideo();
    // Both lists start with what is on screen right after show, before any frame, and then grow
    // only when a text changes.
    std::vector<std::string> shown{ad->countdown()->text};
    std::vector<std::string> captions{ad->caption()->text};
    float progress = 0.0f;
    for (int i = 0; i < 900; ++i) {
        step();
        if (shown.back() != ad->countdown()->text) shown.push_back(ad->countdown()->text);
        if (captions.back() != ad->caption()->text) captions.push_back(ad->caption()->text);
        // The fill's right anchor is the share of the video already played, from 0 to 1, and it
        // must not move back from one frame to the next.
        float p = ad->progressFill()->anchorMax().x;
        EXPECT_GE(p, progress);
        progress = p;
    }
    std::vector<std::string> expected;
    // Fifteen numbers and the closing words make 16 texts, so a second that is skipped or shown
    // twice breaks the comparison.
    for (int s = 15; s >= 1; --s) expected.push_back("Reward in " + std::to_string(s));
    expected.push_back("Reward earned");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(captions.size(), 3u);
    EXPECT_FLOAT_EQ(progress, 1.0f);
    EXPECT_FALSE(ad->hint()->gameObject().activeInHierarchy()) << "the no-reward warning stays after the end";
}

TEST_F(HouseAds, ABannerAskedForBeforeItLoadedGoesUpAtTheTopAndHides) {
    net->initialize(kKey, kAll, true);
    // Showing before the load is accepted and remembered: the call returns true, yet the banner
    // goes up only when loading ends at frame 60, and is reported in that same frame.
    EXPECT_TRUE(net->show(AdType::BannerTop));
    step(59);
    EXPECT_EQ(net->banner(), nullptr);
    EXPECT_THAT(journal.names(), IsEmpty());
    step();
    ASSERT_NE(net->banner(), nullptr);
    EXPECT_THAT(journal.names(), ElementsAre("BannerShown"));
    EXPECT_EQ(journal.frameOf("BannerShown"), 60);

    engine::UiRect r = net->banner()->frame()->screenRect();
    // Screen y grows upward, so the top edge is max.y, and the 40 px inset of the safe area puts
    // it at 1040. The x of 1200 below is the middle of the 2400 px screen.
    EXPECT_NEAR(r.max.y, 1080.0f - 40.0f, 0.5f) << "at the top of the safe area";
    EXPECT_NEAR(r.center().x, 1200.0f, 0.5f);
    EXPECT_GE(r.height(), 143.0f) << "a press target of 9 mm";
    std::string firstTitle = net->banner()->title()->text;

    net->hide(AdType::Banner);
    EXPECT_EQ(net->banner(), nullptr);
    step();
    EXPECT_EQ(engine.find("HouseBannerAd"), nullptr);
    // Hiding must also drop the remembered request; otherwise the next banner to load would put
    // itself up during these 300 frames.
    step(300);
    EXPECT_EQ(net->banner(), nullptr) << "came back after hiding";

    journal.clear();
    EXPECT_TRUE(net->show(AdType::Banner));
    ASSERT_NE(net->banner(), nullptr) << "a loaded banner goes up at once";
    EXPECT_NE(net->banner()->title()->text, firstTitle) << "the next creative";
    step();
    EXPECT_THAT(journal.names(), ElementsAre("BannerShown"));
    // Asking for a banner that is already up still succeeds, but must not produce a second shown
    // callback.
    EXPECT_TRUE(net->show(AdType::BannerTop));
    step();
    EXPECT_THAT(journal.names(), ElementsAre("BannerShown")) << "showing the banner on screen again reports nothing";
}

TEST_F(HouseAds, APressOnAnAdIsAClickThatOpensTheCommunityLink) {
    // With automatic caching off the interstitial is loaded once, by the cache call below, so
    // closing it starts no reload whose callbacks could land in the exact list at the end.
    net->setAutoCache(AdType::Interstitial, false);
    net->initialize(kKey, kAll, true);
    net->cache(AdType::Interstitial);
    step(180);
    journal.clear();
    net->show(AdType::BannerTop);
    step();
    tap(centre(net->banner()->button()));
    ASSERT_TRUE(net->show(AdType::Interstitial));
    step();
    tap(centre(net->interstitial()->card()));
    ASSERT_NE(net->interstitial(), nullptr) << "a click leaves the ad up";
    step(300);
    tap(centre(net->interstitial()->closeButton()));
    ASSERT_TRUE(net->show(AdType::RewardedVideo));
    step();
    tap(centre(net->rewardedVideo()->actionButton()));
    // The click does not interrupt the video: left alone it still reaches its end and earns the
    // reward. It is not closed in this test, so the list ends without a closed callback.
    step(900);
    EXPECT_THAT(journal.names(),
                ElementsAre("BannerShown", "BannerClicked", "InterstitialShown", "InterstitialClicked", "InterstitialClosed",
                            "RewardedVideoShown", "RewardedVideoClicked", "RewardedVideoFinished(1,reward)"));
    EXPECT_THAT(openedUrls(), ElementsAre(kLink, kLink, kLink));
}

// A button over the whole screen on the game's own canvas, at the HUD's order (under the
// banner's), counting its clicks.
struct GameButton {
    // The click handler captures this, so the struct must stay where it was built and outlive the
    // presses; a copy would keep its own count at zero.
    explicit GameButton(engine::Engine& e) {
        engine::Canvas* c = engine::Canvas::create(e, "Hud");
        auto* rt = engine::RectTransform::create(e, "Look", &c->gameObject());
        // Anchors at opposite corners with no size of its own stretch the button over its parent
        // at whatever size the canvas has.
        rt->setAnchors({0, 0}, {1, 1});
        rt->setSizeDelta({0, 0});
        // The image is fully transparent, so nothing is seen of it, yet it still gives the button
        // an area to be pressed on.
        rt->gameObject().addComponent<engine::Image>()->color = {0, 0, 0, 0};
        rt->gameObject().addComponent<engine::Button>()->onClick.addListener([this] { ++clicks; });
    }
    int clicks = 0;
};

TEST_F(HouseAds, AFullScreenAdTakesEveryPressAndTheBannerOnlyItsOwn) {
    GameButton game(engine);
    net->initialize(kKey, kAll, true);
    step(180);
    net->show(AdType::BannerTop);
    step();
    glm::vec2 below{1200, 300};
    tap(centre(net->banner()->button()));
    EXPECT_EQ(game.clicks, 0);
    tap(below);
    EXPECT_EQ(game.clicks, 1);

    // Everywhere but the rewarded video's close button, which is there from the start.
    const std::vector<glm::vec2> spots = {below, {40, 40}, {2360, 700}, {1200, 540}, {40, 1040}};
    for (int type : {AdType::Interstitial, AdType::RewardedVideo}) {
        ASSERT_TRUE(net->show(type));
        step();
        for (glm::vec2 p : spots) {
            int before = game.clicks;
            tap(p);
            EXPECT_EQ(game.clicks, before) << p.x << "," << p.y << " type " << type;
        }
        EXPECT_EQ(game.clicks, 1) << "the game got a press under a full-screen ad";
        // Together with the step and the five taps this makes 311 frames, enough for the
        // interstitial's close button. The video is closed early here, which does not matter, as
        // only the game's clicks are counted.
        step(300);
        if (auto* i = net->interstitial()) tap(centre(i->closeButton()));
        if (auto* r = net->rewardedVideo()) tap(centre(r->closeButton()));
        ASSERT_FALSE(net->isFullScreenAdShowing());
        tap(below);
        EXPECT_EQ(game.clicks, 2) << "the game did not get its press back";
        // Set back so that the second ad type meets the same expected counts as the first.
        game.clicks = 1;
        step(180);
    }
}

TEST_F(HouseAds, AdsOnScreenStayThroughASceneChange) {
    net->initialize(kKey, kAll, true);
    step(180);
    net->show(AdType::BannerTop);
    ASSERT_TRUE(net->show(AdType::RewardedVideo));
    step();
    // Unloading the scene must not take the ads with it, and the video has to keep its playing
    // time as well: the 900 frames that follow bring the reward only if it was not restarted or
    // stopped.
    engine.unloadScene();
    step();
    EXPECT_NE(net->banner(), nullptr);
    ASSERT_NE(net->rewardedVideo(), nullptr);
    journal.clear();
    step(900);
    EXPECT_THAT(journal.names(), ElementsAre("RewardedVideoFinished(1,reward)"));
}

// A listener on a scene object, as the game's ad manager is.
class RewardListener : public engine::Component, public platform::IRewardedVideoAdListener {
public:
    // The log is held by reference, so it must outlive the frames and callbacks that write to it.
    explicit RewardListener(std::vector<std::string>& log) : log_(log) {}
    void onRewardedVideoLoaded(bool) override { log_.push_back("loaded"); }
    void onRewardedVideoFailedToLoad() override { log_.push_back("failed"); }
    void onRewardedVideoShowFailed() override { log_.push_back("show failed"); }
    void onRewardedVideoShown() override { log_.push_back("shown"); }
    void onRewardedVideoFinished(double, const std::string&) override { log_.push_back("finished"); }
    void onRewardedVideoClosed(bool) override { log_.push_back("closed"); }
    void onRewardedVideoExpired() override { log_.push_back("expired"); }
    void onRewardedVideoClicked() override { log_.push_back("clicked"); }

protected:
    void update() override {
        // The frame is compared for equality, so the show call is made once; the default of -1
        // keeps this step quiet until a test picks a frame.
        if (showAtFrame == engine::Time::frameCount()) {
            log_.push_back("update shows");
            net->show(platform::AdType::RewardedVideo);
        }
    }
    void lateUpdate() override {
        if (showAtFrame == engine::Time::frameCount()) log_.push_back("late step");
    }

public:
    // Runs for as long as its object lives, waking at the end of each frame and writing only on
    // the chosen one. It has to be started with startRoutine, or the last entry never appears.
    engine::Routine endOfFrame() {
        for (;;) {
            co_await engine::EndOfFrame{};
            if (showAtFrame == engine::Time::frameCount()) log_.push_back("end of frame");
        }
    }
    platform::HouseAdNetwork* net = nullptr;
    long long showAtFrame = -1;

private:
    std::vector<std::string>& log_;
};

TEST_F(HouseAds, CallbacksComeAfterTheLateStepsOfTheFrameAndBeforeItsEnd) {
    std::vector<std::string> log;
    engine::GameObject* manager = engine.createObject("GamesManagers");
    auto* listener = manager->addComponent<RewardListener>(log);
    listener->net = net.get();
    listener->startRoutine(listener->endOfFrame());
    net->setRewardedVideoCallbacks(listener);
    net->initialize(kKey, AdType::RewardedVideo, true);
    step(180);
    EXPECT_THAT(log, ElementsAre("loaded"));
    log.clear();
    // The next step runs this frame. Showing from inside update lets one frame hold the whole
    // order: the callback waits until the late steps are done, but does not slip into the
    // following frame.
    listener->showAtFrame = frame() + 1;
    step();
    EXPECT_THAT(log, ElementsAre("update shows", "late step", "shown", "end of frame"));
}

TEST_F(HouseAds, AListenerDestroyedWithItsObjectIsNeverCalled) {
    std::vector<std::string> log;
    engine::GameObject* manager = engine.createObject("GamesManagers");
    net->setRewardedVideoCallbacks(manager->addComponent<RewardListener>(log));
    net->initialize(kKey, AdType::RewardedVideo, true);
    step(180);
    ASSERT_TRUE(net->show(AdType::RewardedVideo));
    // Destruction takes effect at the end of the frame, so the shown callback of the next step
    // still reaches the listener. The video then plays to its end with nobody to tell, and the
    // network must not call the dead listener.
    engine.destroy(manager);
    step();
    EXPECT_THAT(log, ElementsAre("loaded", "shown")) << "alive until the end of the frame it was destroyed in";
    step(900);
    EXPECT_THAT(log, ElementsAre("loaded", "shown"));
}

} // namespace

namespace {

TEST_F(HouseAds, ANetworkGoneWhileItsAdIsPressedTakesItsAdsAlong) {
    net->initialize(kKey, kAll, true);
    step(180);
    journal.clear();
    net->show(AdType::BannerTop);
    ASSERT_TRUE(net->show(AdType::RewardedVideo));
    step();
    glm::vec2 close = centre(net->rewardedVideo()->closeButton());
    // The finger stays down over a whole frame, so the close button has a press under way when the
    // network goes.
    input.touchDown(0, close);
    step();
    // The ads go with their network without being closed by the player, so neither a closed nor a
    // finished callback is reported, even though the release comes afterwards.
    net.reset();
    input.touchUp(0, close); // released on the button of a network that is gone
    step();
    EXPECT_EQ(engine.find("HouseRewardedVideoAd"), nullptr);
    EXPECT_EQ(engine.find("HouseBannerAd"), nullptr);
    EXPECT_THAT(journal.names(), ElementsAre("BannerShown", "RewardedVideoShown"));
}

} // namespace
