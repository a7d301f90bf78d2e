#pragma once
// The controller settings panel: look sensitivity and the two turn-smoothing rates, changed at
// run time by its sliders. Nothing of it is stored. Each time it shows, its sliders show the
// player's values again (another panel, such as the pause panel's, may have changed them).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Slider.h"
#include "game/player/Joystick.h"
#include "game/player/StriderCameraRotation.h"
#include "game/player/StriderMovement.h"

#include <vector>

class Settings : public engine::Component {
public:
    engine::Weak<StriderMovement> controller;
    engine::Weak<StriderCameraRotation> cameraRotation;
    std::vector<engine::Weak<Joystick>> joysticks; // not used
    engine::Weak<engine::GameObject> settingsField;
    engine::Weak<engine::Slider> sensivity;
    engine::Weak<engine::Slider> cameraSpeedSmoothX;
    engine::Weak<engine::Slider> cameraSpeedSmoothY;
    bool isActive = false; // not used

    // Shows or hides the panel.
    void EnableSettings();
    void ChangeSensivity();
    void ChangeCameraSpeedSmoothX();
    void ChangeCameraSpeedSmoothY();

protected:
    void start() override;
    void onEnable() override;

private:
    void showValues();
};
