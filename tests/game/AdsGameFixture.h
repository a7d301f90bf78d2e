#pragma once
// The ad manager and the map's ad pacing over the house ad network, headless: a game engine with
// the UI event system, the network (set up with a key of its form through the build settings),
// analytics writing to an outbox, and the two managers the rewards call. Frames are 1/60 s unless
// a test says otherwise; the house ads run on the same clock.
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdMapController.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AnalyticsManager.h"
#include "game/survival/EatManager.h"
#include "game/world/SpawnItemsManager.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/HouseInterstitialAd.h"
#include "platform/ads/HouseRewardedVideoAd.h"
#include "platform/analytics/AnalyticsReporter.h"
#include "platform/build_settings/BuildSettings.h"
#include "tests/game/GameFixture.h"

#include <memory>
#include <string>

namespace ads_game {

namespace AdType = platform::AdType;
using platform::Ads;

inline const std::string kKey = "5f0c1e2d3b4a69788796a5b4c3d2e1f00f1e2d3c4b5a6978";

class AdsGameFixture : public testing_support::GameFixture {
protected:
    explicit AdsGameFixture(std::string key = kKey, bool fill = true) {
        engine::Application::setScreenSize(2400, 1080);
        platform::BuildSettings s;
        s.adsAppKey = std::move(key);
        platform::BuildSettings::setCurrent(s);
        platform::AnalyticsReporter::activate("analytics-key", dir.file("outbox.db"));
        net = std::make_unique<platform::HouseAdNetwork>(e, platform::HouseAdOptions{"", fill, "en"});
    }
    ~AdsGameFixture() override {
        e.destroyAllObjects();
        net.reset();
        platform::AnalyticsReporter::deactivate();
        platform::BuildSettings::setCurrent({});
        engine::Time::setTimeScale(1.0f);
        engine::Application::setScreenSize(1280, 720);
    }

    // The ad and analytics managers as the loading scene makes them, and the game scene's
    // managers that carry the rewards out.
    AdsManager* makeAdsManager() {
        e.createObject("AnalyticsManager")->addComponent<AnalyticsManager>();
        auto* m = e.createObject("AdsManager")->addComponent<AdsManager>();
        engine::GameObject* managers = e.createObject("GamesManagers");
        // Full meters that never run down, so the game is not over before the pacing's long
        // counts are done (the constructor's empty meters end it on the first frame).
        auto* eat = managers->addComponent<EatManager>();
        eat->currentHealth = eat->maxHealth;
        eat->currentDehydration = eat->maxDehydration;
        eat->dehydrationRate = 0.0f;
        managers->addComponent<SpawnItemsManager>();
        return m;
    }
    // The map's pacing with a countdown window, its digits and a drop-ad button, all hidden.
    AdMapController* makeMapController() {
        auto* c = e.createObject("AdMapController")->addComponent<AdMapController>();
        c->adsTimerWindow = e.createObject("AdsTimerWindow");
        c->timerText = e.createObject("Timer", c->adsTimerWindow)->addComponent<engine::Text>();
        c->dropAdButton = e.createObject("DropAdButton");
        c->adsTimerWindow->setActive(false);
        c->dropAdButton->setActive(false);
        return c;
    }

    void step(int n = 1) { e.stepFrames(n); }
    // Whole seconds of real time at 1/60 s a frame.
    void seconds(double s) { step(static_cast<int>(s * 60.0 + 0.5)); }
    // Frames of a quarter second, so that minutes of game time go by quickly.
    void quarterSeconds(int n) {
        for (int i = 0; i < n; ++i) e.frame(0.25);
    }
    void tap(const engine::Component* c) {
        glm::vec2 p = c->gameObject().getComponent<engine::RectTransform>()->screenRect().center();
        input.touchDown(0, p);
        step();
        input.touchUp(0, p);
        step();
    }
    // The rewarded video on screen, watched to its end (or not) and closed.
    void closeVideo() {
        ASSERT_NE(net->rewardedVideo(), nullptr) << "no rewarded video on screen";
        tap(net->rewardedVideo()->closeButton());
    }
    void watchVideoToItsEnd() {
        ASSERT_NE(net->rewardedVideo(), nullptr) << "no rewarded video on screen";
        seconds(platform::HouseAdNetwork::kRewardedVideoLength + 0.1);
        closeVideo();
    }
    // Analytics events of this name in the outbox.
    int reported(const std::string& name) const {
        int n = 0;
        for (const auto& r : platform::AnalyticsReporter::instance()->pending()) n += r.name == name;
        return n;
    }

    engine::EventSystem events{e};
    engine::UiSystem ui{e};
    std::unique_ptr<platform::HouseAdNetwork> net;
};

} // namespace ads_game
