#pragma once
// Routes the mouse and every finger to the UI at the start of each frame, right after
// engine::Input has taken its snapshot (create it after the Input). A press goes to the top-most
// element under the pointer; drag and release go to the objects found at the press, each event
// carrying its pointer id (-1 the left mouse button, otherwise the finger id); fingers are
// independent of each other. The mouse wheel goes to the top-most element under the mouse that
// handles scrolling. A pointer whose press landed on the UI is consumed: the 3D view should
// leave it alone (isPointerConsumed).
#include "engine/core/CurrentSubsystem.h"
#include "engine/core/Weak.h"

#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class EventSystem : public CurrentSubsystem<EventSystem> {
public:
    static constexpr int kMousePointerId = -1;
    // Pixels a pointer may travel from its press before a drag cancels the click on another object.
    static constexpr float kDragThreshold = 10.0f;

    explicit EventSystem(Engine& engine);

    // Over a UI element at this frame's position (false for an unknown pointer).
    bool isPointerOverUI(int pointerId) const;
    // Its current press (or the one released this frame) began on a UI element.
    bool isPointerConsumed(int pointerId) const;
    // The element that got the pointer's current press, nullptr when none.
    GameObject* pressedObject(int pointerId) const;

    void frameBegin() override;

private:
    struct Pointer {
        bool down = false;
        bool releasedThisFrame = false;
        bool consumed = false;
        bool dragged = false;   // moved past kDragThreshold since the press
        bool seen = false;      // present in this frame's input
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        Weak<GameObject> pressed, downTarget, upTarget, dragTarget, clickTarget;
    };
    // One pointer's input this frame: pressEdge a new press, held still down at the end of the
    // frame, releaseEdge a release.
    void process(int id, glm::vec2 position, bool pressEdge, bool held, bool releaseEdge);
    void press(int id, Pointer& p, glm::vec2 position);
    void move(int id, Pointer& p, glm::vec2 position);
    void release(int id, Pointer& p);

    // The pointer of that id, made when missing.
    Pointer& pointer(int id);
    const Pointer* findPointer(int id) const;

    Engine& engine_;
    // A handful of pointers at most: flat lists in id order, which keep their room from frame
    // to frame.
    std::vector<std::pair<int, Pointer>> pointers_;
    std::vector<std::pair<int, bool>> over_;
};

} // namespace engine
