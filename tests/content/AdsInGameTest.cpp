// The ads in the real game, headless, as a new player meets them: from the loading scene through
// the menu's Play into the game scene, with the house network set up by the build's key. The
// banner and the drop-ad button come up; the button's video, watched to its end, drops an item;
// the revive offer's video revives; a timed interstitial follows its countdown and is closed. A
// build whose key is wrong plays on without ads.

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PadNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiWalk.h"
#include "game/ads/AdMapController.h"
#include "game/ads/AdsManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/Notice.h"
#include "game/flow/PauseMenu.h"
#include "game/handling/DraggableRigidbody.h"
#include "game/survival/EatManager.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/HouseBannerAd.h"
#include "platform/ads/HouseInterstitialAd.h"
#include "platform/ads/HouseRewardedVideoAd.h"
#include "platform/analytics/AnalyticsReporter.h"
#include "tests/support/GameRuntimeFixture.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <gtest/gtest.h>
#include <sstream>

namespace {

const std::string kKey = "9a8b7c6d5e4f30211203f4e5d6c7b8a99a8b7c6d5e4f3021";

class AdsInGame : public testing_support::GameRuntimeFixture {
protected:
    void start(const std::string& key) {
        std::ofstream(dir.file("build.toml")) << "analytics_key = \"analytics-test\"\nads_app_key = \"" << key
                                              << "\"\ncommunity_link = \"https://community.example.org/roadside\"\n";
        startGame({2400, 1080}, nullptr, [&](app::RuntimeOptions& o) { o.buildSettingsPath = dir.file("build.toml"); });
        net = dynamic_cast<platform::HouseAdNetwork*>(platform::Ads::network());
        ASSERT_NE(net, nullptr);
        ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == 1; }, 300)) << "no menu";
        e().stepFrames(2);
        click(e().find("PlayButton"));
        ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == 2; }, 10));
        ASSERT_NE(AdMapController::instance, nullptr);
    }
    void TearDown() override {
        GameRuntimeFixture::TearDown();
        engine::Time::setTimeScale(1.0f);
    }
    void seconds(double s) { e().stepFrames(static_cast<int>(s * 60.0 + 0.5)); }

    static engine::UiRect rectOf(const engine::GameObject* o) {
        return o->getComponent<engine::RectTransform>()->screenRect();
    }
    // A press and release of the mouse on the middle of a UI element, one frame each.
    void click(const engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        game->input.mouseMove(rectOf(o).center());
        game->input.mouseDown(0);
        e().step();
        game->input.mouseUp(0);
        e().step();
    }
    void key(engine::KeyCode k) {
        game->input.keyDown(k);
        e().step();
        game->input.keyUp(k);
        e().step();
    }
    // The rewarded video on screen, watched for `s` seconds, then closed.
    void watchAndClose(double s) {
        ASSERT_NE(net->rewardedVideo(), nullptr) << "no rewarded video";
        seconds(s);
        click(&net->rewardedVideo()->closeButton()->gameObject());
        EXPECT_FALSE(platform::Ads::isFullScreenAdShowing());
    }
    int reported(const std::string& name) const {
        int n = 0;
        for (const auto& r : platform::AnalyticsReporter::instance()->pending()) n += r.name == name;
        return n;
    }
    engine::GameObject* dropAdButton() const { return AdMapController::instance->dropAdButton; }

    platform::HouseAdNetwork* net = nullptr;
};

TEST_F(AdsInGame, BannerDropAdVideoReviveVideoAndATimedInterstitial) {
    engine::LogCapture log;
    start(kKey);

    // The banner and the drop-ad button come up once their ads are loaded, apart.
    ASSERT_TRUE(e().stepUntil([&] { return net->banner() && dropAdButton()->activeSelf(); }, 5 * 60));
    AdMapController::instance->adsTimerWindow->setActive(true);
    e().step();
    engine::UiRect banner = rectOf(&net->banner()->frame()->gameObject());
    for (const engine::GameObject* o : {dropAdButton(), AdMapController::instance->adsTimerWindow})
        EXPECT_TRUE(banner.intersect(rectOf(o)).empty()) << o->name() << " under the banner";
    AdMapController::instance->adsTimerWindow->setActive(false);

    // The drop-ad button: a video; Escape while it plays does not pause the game behind it.
    click(dropAdButton());
    ASSERT_TRUE(platform::Ads::isFullScreenAdShowing());
    key(engine::KeyCode::Escape);
    EXPECT_FALSE(PauseMenu::instance->isOpen()) << "a key meant for the ad reached the game";
    // What stands in front of the player before the reward, to find what the reward put there.
    engine::Transform& player = GameModeManager::instance->player->transform();
    const glm::vec3 dropAt = player.position() + player.forward() * 4.0f + glm::vec3(0.0f, 1.4f, 0.0f);
    auto bodiesNearDrop = [&] {
        std::vector<const Grabbex::DraggableRigidbody*> near;
        for (const Grabbex::DraggableRigidbody* b : e().findObjectsOfType<Grabbex::DraggableRigidbody>())
            if (b->gameObject().activeInHierarchy() && glm::distance(b->transform().position(), dropAt) < 1.0f)
                near.push_back(b);
        return near;
    };
    const auto before = bodiesNearDrop();
    watchAndClose(platform::HouseAdNetwork::kRewardedVideoLength + 0.1);
    e().step();
    EXPECT_EQ(log.count("Reklama drop"), 1) << "the item drop was not asked for";
    EXPECT_EQ(bodiesNearDrop().size(), before.size() + 1) << "no item dropped in front of the player";
    EXPECT_EQ(reported("Ad For SpawnItem"), 1);

    // Dying of thirst: the meters run out (quickly here), the game stops, and the game-over
    // panel's revive button plays the revive video; watched to its end, it revives at half meters.
    ASSERT_TRUE(e().stepUntil([] { return platform::Ads::canShow(platform::AdType::RewardedVideo); }, 5 * 60));
    EatManager* eat = EatManager::instance;
    ASSERT_NE(eat, nullptr);
    eat->currentDehydration = 1.0f;
    eat->currentHealth = 1.0f;
    ASSERT_TRUE(e().stepUntil([eat] { return eat->IsGameOver(); }, 30 * 60)) << "never died of thirst";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    click(e().find("ReviveButton"));
    ASSERT_TRUE(platform::Ads::isFullScreenAdShowing()) << "the revive button showed no video";
    watchAndClose(platform::HouseAdNetwork::kRewardedVideoLength + 0.1);
    e().step();
    EXPECT_EQ(log.count("Reklama revive"), 1) << "the revive was not asked for";
    EXPECT_EQ(reported("Ad After Death"), 1);
    EXPECT_EQ(AdsManager::instance->rew, AdsManager::kNoReward);
    EXPECT_FALSE(eat->IsGameOver());
    // Half of each meter, less the frame or two of thirst since.
    EXPECT_NEAR(eat->currentHealth, 0.5f * eat->maxHealth, 0.1f);
    EXPECT_NEAR(eat->currentDehydration, 0.5f * eat->maxDehydration, 0.1f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // The timed interstitial: its countdown after 360 counted seconds, then the ad, closed.
    engine::GameObject* window = AdMapController::instance->adsTimerWindow;
    for (int frame = 0; frame < 4 * 370 && !window->activeSelf(); ++frame) e().frame(0.25);
    ASSERT_TRUE(window->activeSelf()) << "no countdown after 370 s";
    EXPECT_EQ(AdMapController::instance->timerText->text, "2");
    ASSERT_TRUE(e().stepUntil([&] { return !window->activeSelf(); }, 4 * 60));
    ASSERT_TRUE(e().stepUntil([&] { return net->interstitial() != nullptr; }, 300));
    seconds(platform::HouseAdNetwork::kInterstitialCloseDelay + 0.1);
    click(&net->interstitial()->closeButton()->gameObject());
    EXPECT_EQ(net->interstitial(), nullptr);
    EXPECT_FALSE(platform::Ads::isFullScreenAdShowing());
    EXPECT_EQ(log.count("Без рекламы"), 0);

    // The key went nowhere: not the log file, not the analytics outbox.
    for (const auto& r : platform::AnalyticsReporter::instance()->pending())
        EXPECT_EQ((r.name + r.paramsJson).find(kKey), std::string::npos) << r.name;
    game.reset();
    std::stringstream logFile;
    logFile << std::ifstream(dir.file("roadside.log")).rdbuf();
    EXPECT_FALSE(logFile.str().empty());
    EXPECT_EQ(logFile.str().find(kKey), std::string::npos);
}

// The offers with the pad alone: Back takes the loot-drop offer, the video has the pad (Start
// does not pause the game behind it) and B closes it; at game over A on the revive button plays
// the revive video, watched to its end and closed with B.
TEST_F(AdsInGame, TheOffersAndTheirVideosWorkWithThePadAlone) {
    engine::LogCapture log;
    start(kKey);
    engine::Gamepad& pad = game->gamepad;
    auto press = [&](engine::PadButton b) {
        pad.buttonDown(0, b);
        e().step();
        pad.buttonUp(0, b);
        e().step();
    };
    auto focusedCanvas = [&]() -> std::string {
        engine::Selectable* s = game->padNavigation->focused();
        if (!s) return "none";
        const engine::GameObject* o = &s->gameObject();
        while (o->parent()) o = o->parent();
        return o->name();
    };
    ASSERT_TRUE(e().stepUntil([&] { return dropAdButton()->activeSelf(); }, 5 * 60));
    pad.connect(0);
    e().step();
    EXPECT_FALSE(engine::Gamepad::heldByUi()) << "in play the pad is the game's";
    press(engine::PadButton::Back);
    ASSERT_TRUE(platform::Ads::isFullScreenAdShowing()) << "Back took no offer";
    ASSERT_NE(net->rewardedVideo(), nullptr);
    EXPECT_TRUE(engine::Gamepad::heldByUi()) << "the video has the pad";
    const std::string video = focusedCanvas();
    EXPECT_NE(video, "HUD");
    press(engine::PadButton::Start);
    EXPECT_FALSE(PauseMenu::instance->isOpen()) << "Start meant for the video paused the game";
    press(engine::PadButton::B);
    EXPECT_FALSE(platform::Ads::isFullScreenAdShowing()) << "B closed the video";

    ASSERT_TRUE(e().stepUntil([] { return platform::Ads::canShow(platform::AdType::RewardedVideo); }, 5 * 60));
    EatManager* eat = EatManager::instance;
    eat->currentDehydration = 0.0f;
    eat->currentHealth = 0.0f;
    ASSERT_TRUE(e().stepUntil([eat] { return eat->IsGameOver(); }, 60));
    e().step();
    ASSERT_NE(game->padNavigation->focused(), nullptr);
    EXPECT_EQ(game->padNavigation->focused()->gameObject().name(), "ReviveButton");
    press(engine::PadButton::A);
    ASSERT_TRUE(platform::Ads::isFullScreenAdShowing()) << "A on Revive showed no video";
    EXPECT_EQ(focusedCanvas(), video);
    seconds(platform::HouseAdNetwork::kRewardedVideoLength + 0.1);
    press(engine::PadButton::B);
    e().step();
    EXPECT_EQ(log.count("Reklama revive"), 1);
    EXPECT_FALSE(eat->IsGameOver());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::Gamepad::heldByUi()) << "back in play, the pad is the game's again";
}

TEST_F(AdsInGame, TheBannerDrawsOverTheHudAndDimsUnderThePauseAndGameOverPanels) {
    start(kKey);
    ASSERT_TRUE(e().stepUntil([&] { return net->banner() != nullptr; }, 5 * 60));
    const auto& order = engine::canvasesInOrder(e());
    auto at = [&](const std::string& name) {
        auto it = std::find_if(order.begin(), order.end(), [&](engine::Canvas* c) { return c->gameObject().name() == name; });
        EXPECT_NE(it, order.end()) << name;
        return it - order.begin();
    };
    const auto banner = at("HouseBannerAd");
    EXPECT_GT(banner, at("HUD"));
    EXPECT_LT(banner, at("GameOverCanvas"));
    EXPECT_LT(banner, at("PauseCanvas"));

    // Paused, a press on the banner lands on the pause panel's dimming, not on the ad.
    PauseMenu::instance->Open();
    e().step();
    const engine::GameObject* hit = engine::raycastUi(e(), rectOf(&net->banner()->frame()->gameObject()).center());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "Paused");
}

// The free item lands where the player sees it: in front, on the ground, inside the view of the
// walking camera looking straight ahead.
TEST_F(AdsInGame, TheFreeItemLandsInFrontOfThePlayerInView) {
    start(kKey);
    ASSERT_TRUE(e().stepUntil([&] { return dropAdButton()->activeSelf(); }, 5 * 60));
    AdMapController::instance->adsTimerWindow->setActive(false);
    auto active = [&] {
        std::set<const Grabbex::DraggableRigidbody*> on;
        for (const Grabbex::DraggableRigidbody* b : e().findObjectsOfType<Grabbex::DraggableRigidbody>())
            if (b->gameObject().activeInHierarchy()) on.insert(b);
        return on;
    };
    const auto before = active();
    click(dropAdButton());
    watchAndClose(platform::HouseAdNetwork::kRewardedVideoLength + 0.1);
    e().step();
    const Grabbex::DraggableRigidbody* item = nullptr;
    for (const Grabbex::DraggableRigidbody* b : active())
        if (!before.count(b)) item = b;
    ASSERT_NE(item, nullptr) << "nothing dropped";
    engine::Rigidbody* body = item->GetRigidbody();
    ASSERT_TRUE(e().stepUntil([&] { return body->isSleeping() || glm::length(body->velocity()) < 0.02f; }, 10 * 60)) << "never came to rest";
    e().stepFrames(5);

    const engine::Transform& player = GameModeManager::instance->player->transform();
    const glm::vec3 to = item->transform().position() - player.position();
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(to.x, 0, to.z)), player.forward()), 0.9f) << "in front";
    EXPECT_LT(glm::length(glm::vec2(to.x, to.z)), 5.0f) << "near";
    const auto* camera = GameModeManager::instance->player_controller->getComponentInChildren<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 v = camera->worldToViewportPoint(item->transform().position());
    EXPECT_GT(v.z, 0.0f);
    EXPECT_TRUE(v.x > 0.1f && v.x < 0.9f && v.y > 0.1f && v.y < 0.9f) << "in view at " << v.x << ", " << v.y;
}

// The banner's Open leads to the community channel; without a browser it says so, as the menu's
// Community button does.
TEST_F(AdsInGame, TheBannersOpenSaysSoWhenNoBrowserOpens) {
    start(kKey);
    ASSERT_TRUE(e().stepUntil([&] { return net->banner() != nullptr; }, 5 * 60));
    ASSERT_NE(Notice::instance, nullptr);
    struct Case {
        bool browser;
        bool notice;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.browser);
        engine::Application::setUrlOpener(c.browser ? +[](const std::string&) { return true; }
                                                    : +[](const std::string&) { return false; });
        seconds(5.0);
        ASSERT_NE(net->banner(), nullptr);
        click(&net->banner()->button()->gameObject());
        EXPECT_EQ(Notice::instance->showing(), c.notice);
        if (c.notice) {
            EXPECT_EQ(Notice::instance->text->text, "No browser could be opened: https://community.example.org/roadside");
        }
    }
    engine::Application::setUrlOpener(nullptr);
}

TEST_F(AdsInGame, AWrongKeyPlaysOnWithoutAds) {
    engine::LogCapture log;
    start(kKey.substr(2));
    EXPECT_EQ(log.count("Без рекламы"), 1);
    seconds(6);
    EXPECT_EQ(net->banner(), nullptr);
    EXPECT_FALSE(dropAdButton()->activeSelf());
    // The player walks.
    engine::Transform& player = GameModeManager::instance->player->transform();
    glm::vec3 from = player.position();
    game->input.keyDown(engine::KeyCode::W);
    seconds(1);
    game->input.keyUp(engine::KeyCode::W);
    EXPECT_GT(glm::distance(player.position(), from), 1.0f);
}

} // namespace
