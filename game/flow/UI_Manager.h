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

    // At 60 frames per second the window fades in over 34 frames and out over 51; the fades run
    // by game time, so a faster or slower phone shows it as long.
    static constexpr float kFadeInSeconds = 34.0f / 60.0f;
    static constexpr float kFadeOutSeconds = 51.0f / 60.0f;
    static constexpr float kSlide = 103.0f; // units it slides down onto its place while fading in

    // The notification: slides the window in while fading it up, holds it `time` seconds of game
    // time (or as long as its text takes to read, when that is longer), then fades it out. A
    // newer notification takes the window over. Start it on this manager.
    engine::Routine OpenAchivments(std::string text, float time);
    void OpenAchievemntWindow(const std::string& text, float time);

protected:
    void awake() override;
    void onDestroy() override;

private:
    int notices_ = 0;     // notifications started; only the newest moves the window
    float slidUp_ = 0.0f; // how far above its place the window stands now
};
