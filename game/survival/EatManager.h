#pragma once
// The survival manager of the game scene. The meters, eating, game over and revive arrive with
// the survival code; the two ways back to the menu work already.
#include "engine/core/Component.h"

class EatItem;

class EatManager : public engine::Component {
public:
    static EatManager* instance;

    // Consumes a food or drink item; the meters arrive with the survival code.
    void Eating(EatItem* eat);
    // Revives the player after a game over (the revive ad's reward); arrives with the survival code.
    void RestartGame();
    // Saves the world, leaves the car (saving again when driving) and loads the menu.
    void BackToMenuScene();
    // The new-game reset, time scale back to 1, and the menu.
    void BackToMenuClear();

protected:
    void awake() override;
    void onDestroy() override;
};
