#pragma once
// The pause panel of the game scene: Escape (or a phone's back key, or a pad's Start while no
// panel or video has the pad) opens it and closes it again. While it shows the game's time stands still; closing it puts back the time scale it
// found, so a game over (time scale 0) stays frozen. Its buttons resume, open the settings, go
// back to the menu or quit the game (both save the world first).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class GameObject;
}

class PauseMenu : public engine::Component {
public:
    static PauseMenu* instance;

    engine::GameObject* panel = nullptr;         // shown while paused
    engine::GameObject* settingsPanel = nullptr; // the settings, opened from the panel

    bool isOpen() const { return open_; }
    void Open();
    void Resume();
    // Shows the settings in place of the panel, still paused; closing them (Escape, their own
    // button or a tap outside them) brings the panel back.
    void OpenSettings();
    void BackToMenu();
    void Quit();

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void showPanel(bool on);

    bool open_ = false;
    bool inSettings_ = false;
    float foundTimeScale_ = 1.0f;
};
