#pragma once
// Draws the UI: every visible element of the enabled canvases, in hierarchy order, into the
// renderer's overlay list. Wire draw() into the renderer's overlay pass.
#include "engine/render/DrawList2D.h"

namespace engine {

class Engine;

class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Lays the UI out, then appends its quads for a target of width x height pixels. The UI
    // lives in screen pixels (Application::screenWidth/Height, where pointers are); a target of
    // another size gets the quads scaled to it.
    void draw(DrawList2D& out, int width, int height);

private:
    Engine& engine_;
    // One element's quads and one graphic's, reused from element to element and frame to frame.
    DrawList2D element_, graphic_;
};

} // namespace engine
