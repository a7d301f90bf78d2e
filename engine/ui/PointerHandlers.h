#pragma once
// Pointer events from the EventSystem and the interfaces components implement to receive them.
// A press goes to the nearest object, from the top-most hit element up through its ancestors,
// with a component implementing the interface; drag and release go to the objects found at the
// press. Pointer ids: -1 the left mouse button, otherwise the finger id.
#include <glm/glm.hpp>

namespace engine {

struct PointerEventData {
    int pointerId = -1;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // movement since the last event of this pointer
    glm::vec2 pressPosition{0.0f};  // where the press began
    glm::vec2 scrollDelta{0.0f};    // wheel notches (scroll events): y > 0 rolled away from the player
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onDrag(const PointerEventData& e) = 0;
};

// The mouse wheel rolled over the object (the top-most one under the mouse with a handler).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void onScroll(const PointerEventData& e) = 0;
};

// A release over the object that got the press.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& e) = 0;
};

} // namespace engine
