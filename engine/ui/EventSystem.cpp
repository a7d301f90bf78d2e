/*
 * Turns each frame's mouse and touch input into press, drag, release, click and scroll calls on UI
 * components. frameBegin updates the layout, resets the per-frame marks and feeds each pointer to
 * process, which calls move, release and press in that order as needed. press looks up the
 * handlers once and keeps them as weak references, so later drags and the release reach the same
 * objects even when the pointer has left them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRaycast.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

template <class Handler>
bool handles(const GameObject& o) {
    // Inactive components do not count, so with a disabled handler the search goes on to the
    // ancestors.
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled() && c->template as<Handler>()) return true;
    return false;
}

// The hit object or its nearest ancestor with an active component implementing Handler.
template <class Handler>
GameObject* findHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        if (handles<Handler>(*o)) return o;
    return nullptr;
}

// Calls every active component of the target implementing Handler. The list is copied first:
// a handler may add components or objects.
template <class Handler, class Call>
void execute(GameObject* target, Call call) {
    // The target may have been destroyed or switched off since the press; the event is then
    // dropped.
    if (!target || !target->activeInHierarchy()) return;
    std::vector<Weak<Component>> comps;
    for (const auto& c : target->components()) comps.emplace_back(c.get());
    for (const Weak<Component>& w : comps) {
        Component* c = w.get();
        // An earlier handler in this loop may have destroyed or disabled this component.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = c->template as<Handler>()) call(*h);
    }
}

} // namespace

EventSystem::EventSystem(Engine& engine) : CurrentSubsystem(engine, SubsystemOrder::UiEvents), engine_(engine) {}

EventSystem::Pointer& EventSystem::pointer(int id) {
    // Kept in id order, the order pointers are handled in.
    auto it = std::lower_bound(pointers_.begin(), pointers_.end(), id, [](const auto& e, int k) { return e.first < k; });
    // With ids -1, 0 and 2, asking for 1 inserts before 2. An insert can move the other entries,
    // so a returned reference holds only until the next new id.
    if (it == pointers_.end() || it->first != id) it = pointers_.emplace(it, id, Pointer{});
    return it->second;
}

const EventSystem::Pointer* EventSystem::findPointer(int id) const {
    for (const auto& [pid, p] : pointers_)
        if (pid == id) return &p;
    return nullptr;
}

bool EventSystem::isPointerOverUI(int id) const {
    auto it = std::find_if(over_.begin(), over_.end(), [id](const auto& e) { return e.first == id; });
    return it != over_.end() && it->second;
}

bool EventSystem::isPointerConsumed(int id) const {
    const Pointer* p = findPointer(id);
    // The release frame still counts, so code that runs later in that frame sees the lift as the
    // UI's too.
    return p && p->consumed && (p->down || p->releasedThisFrame);
}

GameObject* EventSystem::pressedObject(int id) const {
    const Pointer* p = findPointer(id);
    return p && p->down ? p->pressed.get() : nullptr;
}

void EventSystem::frameBegin() {
    updateUiLayout(engine_);
    for (auto& [id, p] : pointers_) {
        p.releasedThisFrame = false;
        p.seen = false;
    }
    // Rebuilt by process, so a finger no longer in the input answers false.
    over_.clear();
    Input* input = Input::current();
    if (!input) return;

    process(kMousePointerId, Input::mousePosition(), Input::getMouseButtonDown(0), Input::getMouseButton(0),
            Input::getMouseButtonUp(0));
    if (glm::vec2 wheel = Input::mouseScrollDelta(); wheel != glm::vec2(0.0f)) {
        PointerEventData e{kMousePointerId, Input::mousePosition(), glm::vec2(0.0f), Input::mousePosition(), wheel};
        GameObject* target = findHandler<IScrollHandler>(raycastUi(engine_, e.position));
        execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.onScroll(e); });
    }
    for (const Touch& t : input->touches()) {
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        const Pointer* known = findPointer(t.fingerId);
        bool tracked = known && known->down;
        // A finger put down and lifted within one frame arrives as Ended only.
        bool pressEdge = t.phase == TouchPhase::Began || (ended && !tracked);
        // An untracked Ended touch arrives with pressEdge and ended true and held false, so
        // process presses and releases it in one call and a quick tap still clicks.
        process(t.fingerId, t.position, pressEdge, !ended, ended);
    }
    // Fingers that vanished from the input without a release (focus lost) are released.
    for (auto& [id, p] : pointers_)
        if (id != kMousePointerId && p.down && !p.seen) release(id, p);
    // A pointer released this frame stays until the next frame has cleared its mark, which
    // isPointerConsumed relies on. An idle mouse is dropped here too and made again by process.
    std::erase_if(pointers_, [](const auto& e) { return !e.second.down && !e.second.releasedThisFrame; });
}

void EventSystem::process(int id, glm::vec2 position, bool pressEdge, bool held, bool releaseEdge) {
    Pointer& p = pointer(id);
    p.seen = true;
    bool wasDown = p.down;
    if (wasDown) {
        // Moved first, so the drag gets its last step and the release is tested at the final
        // position.
        move(id, p, position);
        // A release, or a new press of a pointer still down, ends the old press first.
        if (releaseEdge || pressEdge) release(id, p);
    }
    if (pressEdge) {
        press(id, p, position);
        // Down and up within one frame ends here. Up and down again within one frame has held
        // true, so the old press was released above and the new one stays down.
        if (!held) release(id, p);
    }
    // Asked after the handlers ran, since they may have opened or closed what lies under the
    // pointer.
    bool over = raycastUi(engine_, position) != nullptr;
    auto it = std::find_if(over_.begin(), over_.end(), [id](const auto& e) { return e.first == id; });
    if (it != over_.end()) it->second = over;
    else over_.emplace_back(id, over);
}

void EventSystem::press(int id, Pointer& p, glm::vec2 position) {
    GameObject* hit = raycastUi(engine_, position);
    p.down = true;
    // Hitting an element is enough, even when nothing there handles the press, so a plain panel
    // also consumes it.
    p.consumed = hit != nullptr;
    p.dragged = false;
    p.position = p.pressPosition = position;
    p.pressed = hit;
    // Each kind is searched for separately from the hit object up: a press on a row can find the
    // row for the click and the list around it for the drag.
    p.downTarget = findHandler<IPointerDownHandler>(hit);
    p.upTarget = findHandler<IPointerUpHandler>(hit);
    p.dragTarget = findHandler<IDragHandler>(hit);
    p.clickTarget = findHandler<IPointerClickHandler>(hit);
    PointerEventData e{id, position, glm::vec2(0.0f), position};
    execute<IPointerDownHandler>(p.downTarget.get(), [&](IPointerDownHandler& h) { h.onPointerDown(e); });
}

void EventSystem::move(int id, Pointer& p, glm::vec2 position) {
    glm::vec2 delta = position - p.position;
    if (delta == glm::vec2(0.0f)) return;
    p.position = position;
    // Measured straight from the press point, and it stays set: 12 pixels away and back again is
    // still a drag, while exactly 10 is not. onDrag itself goes out from the first movement, below
    // the threshold too.
    if (glm::length(position - p.pressPosition) > kDragThreshold) p.dragged = true;
    PointerEventData e{id, position, delta, p.pressPosition};
    execute<IDragHandler>(p.dragTarget.get(), [&](IDragHandler& h) { h.onDrag(e); });
}

void EventSystem::release(int id, Pointer& p) {
    // Set before the handlers run, so inside them pressedObject already gives nullptr while
    // isPointerConsumed still answers for this press.
    p.down = false;
    p.releasedThisFrame = true;
    PointerEventData e{id, p.position, glm::vec2(0.0f), p.pressPosition};
    execute<IPointerUpHandler>(p.upTarget.get(), [&](IPointerUpHandler& h) { h.onPointerUp(e); });
    // Read after onPointerUp, which may have destroyed the object.
    GameObject* click = p.clickTarget.get();
    // Dragging something else (a scrolling list under a row) cancels the click.
    bool draggedOther = p.dragged && p.dragTarget.get() && p.dragTarget.get() != click;
    // The click needs the pointer to end over the same handler it began on. Sliding from a
    // button's label to its icon still clicks, sliding off the button does not, and an object that
    // handles both drag and click is not cancelled by its own drag.
    if (click && !draggedOther && findHandler<IPointerClickHandler>(raycastUi(engine_, p.position)) == click)
        execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.onPointerClick(e); });
}

} // namespace engine
