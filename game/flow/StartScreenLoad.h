#pragma once
// The loading scene: loads the menu behind a progress bar.
#include "engine/core/Component.h"

namespace engine {
class Slider;
}

class StartScreenLoad : public engine::Component {
public:
    engine::Slider* loadingSlider = nullptr;
    int startSceneNum = 1;

    engine::Routine LoadSceneAsync();

protected:
    void start() override;
};
