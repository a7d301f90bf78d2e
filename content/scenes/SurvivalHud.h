#pragma once
// The survival manager's screen parts: the health and water meters at the top right of the HUD,
// and the game-over panel on a canvas of its own above the HUD and the walking controls (under
// the pause panel): its message, the revive button and the way back to the menu.
namespace engine {
class Button;
class GameObject;
} // namespace engine
class EatManager;

namespace content {

struct SurvivalHud {
    // Starts the revive ad (AdMapController::ShowRewardForRespawnAfterDeath); the ad manager
    // revives the player once it has been watched to the end.
    engine::Button* revive = nullptr;
    engine::GameObject* gameOverCanvas = nullptr;
};

// The meters go under the HUD's safe area `hudRoot`; the manager gets its sliders, panel and text.
SurvivalHud buildSurvivalHud(engine::GameObject* hudRoot, EatManager& manager);

} // namespace content
