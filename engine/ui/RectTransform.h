#pragma once
// The rectangle of a UI element, next to its object's Transform: anchors in the parent's
// rectangle, pivot, anchored position and size, all in canvas units.
//
// The Transform's local position is the pivot's place in the parent, so game code may move an
// element through the Transform: the anchored position is taken back from the local position
// whenever that has changed. Whenever a rectangle changes (size, anchors, pivot, or the canvas
// after a window resize) its children are laid out again so that each keeps its anchored
// position against the new parent rectangle. An element given a new parent with its local pose
// kept (a template instantiated under a parent) keeps its anchored position, as it does
// against a resized parent; one reparented keeping its world position keeps its place on screen.
// Positions settle at the next access to the RectTransform or the next UI layout.
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class RectTransform : public Component {
public:
    // A new object (child of parent when given) carrying a RectTransform, placed at its anchors.
    static RectTransform* create(Engine& engine, std::string name, GameObject* parent = nullptr);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(glm::vec2 v);
    void setAnchorMax(glm::vec2 v);
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setPivot(glm::vec2 v);
    void setSizeDelta(glm::vec2 v);
    // Sets sizeDelta so that rect() gets this size under the current anchors.
    void setSize(glm::vec2 size);

    // Pivot position relative to the anchor reference point, in the parent's units.
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 p);

    // The rectangle in its own local space, the pivot at the origin.
    UiRect rect() const;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> worldCorners() const;
    // The screen-pixel rectangle around the corners.
    UiRect screenRect() const;

    // The RectTransform of the parent object; nullptr at a root or under a plain object.
    RectTransform* parentRectTransform() const;
    // Settles the positions of this element and of its ancestors after moves and reparenting.
    void syncLayout() const;
    // Counts the changes of any element's anchors, pivot or size, so the UI's layout can tell
    // whether one happened since it last ran.
    static std::uint64_t settingsChanges();

private:
    // The parent's rectangle in the parent's local space (empty at the origin without one).
    UiRect parentRect() const;
    // Local position of the pivot when the anchored position is zero.
    glm::vec2 anchorReference() const;
    // Applies a change of this rectangle while every descendant keeps its anchored position.
    template <class Change>
    void relayout(Change change);
    // Brings anchoredPosition and the local position into agreement (see the top).
    void sync() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    // What the last sync saw: the anchored position, the local position and the parent.
    mutable glm::vec2 anchoredPosition_{0.0f};
    mutable glm::vec3 syncedLocal_{0.0f};
    mutable const Transform* syncedParent_ = nullptr;
    mutable bool synced_ = false;
};

} // namespace engine
