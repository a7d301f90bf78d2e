#pragma once
// The driving gauges beside the fuel gauge: the speed in km/h, the engine's revolutions as a bar
// to the redline, and a light that is lit while the engine runs, so that the engine key shows
// a change even with the sound off. Reads the car being driven every frame.
#include "engine/core/Component.h"

#include <glm/vec4.hpp>

namespace engine {
class Image;
class Slider;
class Text;
} // namespace engine

class Dashboard : public engine::Component {
public:
    static constexpr float kRedlineRpm = 6000.0f;

    engine::Text* speedText = nullptr;
    engine::Slider* revolutions = nullptr; // 0 to the redline
    engine::Image* engineLight = nullptr;
    glm::vec4 lightOn{0.36f, 0.86f, 0.36f, 1.0f};
    glm::vec4 lightOff{0.24f, 0.22f, 0.2f, 1.0f};

protected:
    void update() override;

private:
    int shownSpeed_ = -1; // km/h on the label; it changes only when the number does
};
