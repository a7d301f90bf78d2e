#pragma once
// The game scene's HUD holder: the control panels, the driving gauges, the grab/interact/eat
// prompts and the notification window other parts use for short messages.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class GameObject;
class Text;
class Slider;
class CanvasGroup;
} // namespace engine

class UI_Manager : public engine::Component {
public:
    static UI_Manager* instance;

    engine::GameObject* getItem = nullptr;
    engine::GameObject* interactWithItem = nullptr;
    engine::GameObject* eatButton = nullptr;
    engine::GameObject* playerControllPanel = nullptr;
    engine::GameObject* carControllPanel = nullptr;
    engine::GameObject* StaertEngin = nullptr;
    engine::Text* fuelText = nullptr;
    engine::Slider* fuel = nullptr;
    engine::CanvasGroup* AchivWindow = nullptr;
    engine::Text* textAchivments = nullptr;

    // The notification: slides the window in while fading it up, holds it `time` seconds of game
    // time, then fades it out. Start it on this manager.
    engine::Routine OpenAchivments(std::string text, float time);
    void OpenAchievemntWindow(const std::string& text, float time);

protected:
    void awake() override;
    void onDestroy() override;
};
