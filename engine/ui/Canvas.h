#pragma once
// The root of a screen-space UI drawn over the 3D view. Its rectangle covers the screen in
// canvas units: the screen size divided by a scale factor that fits the reference resolution,
// blended between matching the width (0) and the height (1) in log space.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in ascending order (later on top); equal orders keep the object order.
    int sortingOrder = 0;

    // A root object with a RectTransform and a Canvas.
    static Canvas* create(Engine& engine, std::string name);

    // Screen pixels per canvas unit at the current screen size.
    float scaleFactor() const;
    // Fits the root rectangle to the current screen size (Application::screenWidth/Height);
    // the UI calls it before every layout, raycast and draw.
    void refresh();

protected:
    void onEnable() override { refresh(); }
};

} // namespace engine
