#pragma once
// The survival manager of the game scene: the health and water meters, which run down every
// frame of game time, the main light that dims towards night as the water runs out, game over
// (the game freezes and its panel shows), the revive, and the two ways back to the menu.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class Light;
class Slider;
class Text;
} // namespace engine

class EatItem;

class EatManager : public engine::Component {
public:
    static EatManager* instance;

    engine::Weak<engine::Slider> healthSlider;       // 0..1
    engine::Weak<engine::Slider> dehydrationSlider;  // 0..1
    float maxHealth = 100.0f;
    float maxDehydration = 100.0f;
    // Water lost per second of game time; health lost at the same rate while the water is gone.
    float dehydrationRate = 1.0f;
    engine::Weak<engine::Light> directionalLight;
    glm::vec4 dayColor{1.0f, 1.0f, 1.0f, 1.0f};   // at a full water level
    glm::vec4 nightColor{0.0f, 0.0f, 1.0f, 1.0f}; // at an empty one
    engine::Weak<engine::GameObject> gameOverPanel;
    engine::Weak<engine::Text> gameOverText;
    float currentHealth = 0.0f;
    float currentDehydration = 0.0f; // the water level: higher is better watered

    bool IsGameOver() const { return isGameOver; }

    // Adds the item's amounts to the meters; the next frame clamps them to their maxima.
    void Eating(EatItem* eat);
    // The revive (the revive ad's reward): time runs again, the panel goes, half of each meter.
    void RestartGame();
    // Saves the world, leaves the car (saving again when driving), hides the banner, loads the
    // menu with time running (also when left from a game over).
    void BackToMenuScene();
    // The new-game reset, time scale back to 1, and the menu.
    void BackToMenuClear();

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void showMeters();
    void gameOver();

    bool isGameOver = false;
};
