/*
 * Each frame takes the water loss, lets any shortfall cut health, clamps both meters and shows
 * them as fractions of their maxima. When health reaches zero the time scale drops to 0 and a flag
 * makes the frame step return at once, so both meters hold still until the revive clears the flag.
 * Both ways back to the menu set the time scale to 1 before they load the scene.
 */
#include "game/survival/EatManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementSystem.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/SaveItemManager.h"
#include "game/survival/EatItem.h"
#include "platform/ads/Ads.h"
#include "platform/localization/Localization.h"

#include <algorithm>
#include <cmath>

EatManager* EatManager::instance = nullptr;

void EatManager::awake() { instance = this; }

void EatManager::onDestroy() {
    // The test keeps a newer manager registered if an older one is destroyed after it.
    if (instance == this) instance = nullptr;
}

void EatManager::update() {
    if (isGameOver) return;
    // Example: with 0.01 water left and a loss of 0.016, the level reaches -0.006, so health drops
    // by 0.006 and water returns to 0.
    currentDehydration -= dehydrationRate * engine::Time::deltaTime();
    if (currentDehydration < 0.0f) {
        // Past empty, thirst takes what is left of this frame's loss from health.
        currentHealth -= std::fabs(currentDehydration);
        currentDehydration = 0.0f;
    }
    // Eating can push a meter over its maximum between frames: 90 health plus 30 becomes 100 here,
    // before the sliders read it.
    currentHealth = std::clamp(currentHealth, 0.0f, maxHealth);
    currentDehydration = std::clamp(currentDehydration, 0.0f, maxDehydration);
    showMeters();
    // Checked after the meters are shown, so the sliders already stand at the final values when
    // the game freezes.
    if (currentHealth <= 0.0f) gameOver();
}

void EatManager::showMeters() {
    if (healthSlider && maxHealth > 0.0f) healthSlider->setValue(currentHealth / maxHealth);
    if (dehydrationSlider && maxDehydration > 0.0f) dehydrationSlider->setValue(currentDehydration / maxDehydration);
    if (directionalLight) {
        // At 25 of 100 the light is a quarter of the way from night to day. A zero maximum counts
        // as empty, which avoids the division.
        float f = maxDehydration > 0.0f ? std::clamp(currentDehydration / maxDehydration, 0.0f, 1.0f) : 0.0f;
        directionalLight->color = nightColor + (dayColor - nightColor) * f;
    }
}

void EatManager::gameOver() {
    isGameOver = true;
    engine::Time::setTimeScale(0.0f);
    if (gameOverText) gameOverText->text = platform::Localization::term("GameOver");
    if (gameOverPanel) gameOverPanel->setActive(true);
}

void EatManager::Eating(EatItem* eat) {
    if (!eat) return;
    currentHealth += eat->Eat;
    currentDehydration += eat->Water;
}

void EatManager::RestartGame() {
    engine::Time::setTimeScale(1.0f);
    if (gameOverPanel) gameOverPanel->setActive(false);
    isGameOver = false;
    // With a maximum of 100 play resumes at 50; zero health here would end the game again on the
    // next frame.
    currentHealth = 0.5f * maxHealth;
    currentDehydration = 0.5f * maxDehydration;
}

void EatManager::BackToMenuScene() {
    if (SaveItemManager::instance) SaveItemManager::instance->SaveItems();
    if (GameModeManager::instance) GameModeManager::instance->ExitCar();
    platform::Ads::hide(platform::AdType::Banner); // the game scene's banner stays behind
    // Left from a game over (the pause panel's Menu), time would stay frozen in the menu and in
    // the next game.
    engine::Time::setTimeScale(1.0f);
    engine().scenes().loadScene("Menu");
}

void EatManager::BackToMenuClear() {
    if (AchievementSystem::instance) AchievementSystem::instance->ClearAllSaves();
    // The game scene's top banner does not follow into the menu.
    platform::Ads::hide(platform::AdType::Banner);
    engine::Time::setTimeScale(1.0f);
    engine().scenes().loadScene("Menu");
}
