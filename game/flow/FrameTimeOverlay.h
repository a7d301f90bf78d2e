#pragma once
// The frame-time overlay that F3 shows and hides, in every scene: frames per second, the mean
// and the worst frame time, the draw calls of the last frame and the 3D view's render size,
// over the last half second.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class FrameTimeOverlay : public engine::Component {
public:
    engine::GameObject* panel = nullptr;   // active while shown
    engine::Text* text = nullptr;
    float refreshSeconds = 0.5f;

    bool shown() const;
    void Toggle();

protected:
    void update() override;

private:
    double sum_ = 0.0;   // frame times since the last refresh, seconds
    float worst_ = 0.0f;
    int frames_ = 0;
};
