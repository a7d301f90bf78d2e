#pragma once
// The root of a screen-space UI drawn over the 3D view. Its rectangle covers the screen in
// canvas units: the screen size divided by a scale factor chosen so that the canvas is at least
// the reference resolution both ways. A screen wider than the reference (a 20:9 phone) matches
// its height and gets a wider canvas; a narrower one (a 4:3 tablet) matches its width and gets
// a taller canvas. A layout made for the reference and anchored to the edges fits every shape.
//
// Phones round their corners and cut the camera into the screen, on the left or the right in
// landscape depending on how the phone is held. The canvas keeps margins clear on every side:
// its child "SafeArea" spans the canvas inside them, and menus and HUD anchor to that.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class RectTransform;

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    // Canvas units kept clear on each side: a camera cut-out on either short edge of the phone
    // (left and right in landscape) and the rounded corners.
    RectOffset safeAreaInsets{100.0f, 100.0f, 40.0f, 40.0f};
    // Canvases draw in ascending order (later on top); equal orders keep the object order.
    int sortingOrder = 0;
    // The pad's focus moves over this canvas's controls. False for the HUD, whose controls the
    // pad reaches through their shortcuts (Selectable::padShortcut) while the player plays.
    bool padNavigable = true;

    // A root object with a RectTransform and a Canvas, and its "SafeArea" child.
    static Canvas* create(Engine& engine, std::string name);

    // Screen pixels per canvas unit at the current screen size.
    float scaleFactor() const;
    // The same for a screen of the given size in pixels.
    float scaleFactorFor(glm::vec2 screen) const;
    // The element inside the safe margins; the canvas root itself on a canvas made without one.
    RectTransform* safeArea() const;
    // The enabled canvases, in the order they were enabled (UiWalk puts them in drawing order).
    static const std::vector<Canvas*>& all();
    // Fits the root rectangle to the current screen size (Application::screenWidth/Height) and
    // the safe area to the margins; the UI calls it before every layout, raycast and draw.
    void refresh();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend void updateUiLayout(Engine& engine);

    Weak<RectTransform> safeArea_;
    // What the canvas's tree looked like after its last layout (see UiLayout); 0: never laid out.
    std::uint64_t laidOutAs_ = 0;
};

} // namespace engine
