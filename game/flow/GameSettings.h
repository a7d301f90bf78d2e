#pragma once
// The menu's start and settings screen: play or continue and new game, the stored odometer, and
// the volume, mute, quality, resolution and sensitivity controls and, on a device with an
// accelerometer, tilt steering and its sensitivity, each stored as it changes.
// On its first frame it shows the stored settings and puts them into effect. The pause panel's
// settings use it too, with the controls they show (every field may be left unset).
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Slider;
class Text;
class Toggle;
} // namespace engine
namespace platform {
class Odometer;
}

class GameSettings : public engine::Component {
public:
    engine::Slider* soundSlider = nullptr;
    engine::Toggle* muteToggle = nullptr;
    engine::Slider* sensitivitySlider = nullptr;
    engine::Toggle* lowQualityToggle = nullptr;
    engine::Toggle* mediumQualityToggle = nullptr;
    engine::Toggle* highQualityToggle = nullptr;
    engine::Toggle* resolution100Toggle = nullptr;
    engine::Toggle* resolution75Toggle = nullptr;
    engine::Toggle* resolution50Toggle = nullptr;
    engine::Toggle* tiltToggle = nullptr;
    engine::Slider* tiltSensitivitySlider = nullptr;
    engine::GameObject* ContinueButton = nullptr;
    engine::GameObject* PlayButton = nullptr;
    engine::GameObject* NewGame = nullptr;
    platform::Odometer* odometr = nullptr;
    engine::Text* version = nullptr;

    void StartGame();
    void StartNewGame();
    void OpenTG();
    void LoadSettings();
    void UpdateUI();
    void SaveSettings();
    void SetResolution(int resolutionPercentage);

    void OnSoundSliderChanged(float value);
    void OnMuteToggleChanged(bool value);
    void OnQualityToggleChanged(bool value);
    void OnResolutionValueChanged(bool value);
    void OnSensitivitySliderChanged(float value);

    int screenWidthAtStart() const { return prevScreenWidth; }
    int screenHeightAtStart() const { return prevScreenHeight; }

protected:
    void start() override;

private:
    void showQuality(int level);

    int prevScreenWidth = 0;
    int prevScreenHeight = 0;
};
