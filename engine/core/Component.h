#pragma once
// Base of every behaviour attached to a scene object. The engine calls the steps below at the
// fixed moments of the frame contract (docs/architecture.md).
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace engine {

namespace detail {
// A small number for each type a component is ever asked to be, in the order first asked.
inline std::atomic<unsigned> g_typeSlots{0};
template <class T>
unsigned typeSlot() {
    static const unsigned slot = g_typeSlots.fetch_add(1);
    return slot;
}
} // namespace detail

class GameObject;
class Transform;
class Engine;
class Collider;
struct ControllerColliderHit;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return live_; }
    bool isDestroyed() const { return destroyed_; }

    // Runs the routine at once up to its first wait. Refused (logged) on an inactive object.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Physics: a collider started to overlap a trigger (see engine/physics).
    virtual void onTriggerEnter(Collider& /*other*/) {}
    // Physics: the character controller on this object touched a collider while moving.
    virtual void onControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
    // This object or an ancestor got a new parent.
    virtual void onTransformParentChanged() {}

    const LifeToken& lifeToken() const { return life_; }

    // This component as a T, or null. A component's type never changes once it is made, so a
    // "not a T" is kept: searching an object's components for a type costs a bit test for each
    // component that is not one, after the first search, instead of a failing dynamic_cast.
    template <class T>
    T* as() {
        const unsigned slot = detail::typeSlot<T>();
        const std::uint64_t bit = slot < 64 ? std::uint64_t{1} << slot : 0;
        if (notA_ & bit) return nullptr;
        T* t = dynamic_cast<T*>(this);
        if (!t) notA_ |= bit;
        return t;
    }

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Engine;
    friend class GameObject;

    // The repeating steps a component class overrides; the engine calls only those.
    enum Step : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
    // A step counts as overridden unless T inherits it from here unchanged. An override that is
    // not public cannot be named here, which also counts as overridden.
    template <class T>
    static constexpr unsigned stepsOf() {
        constexpr bool ownUpdate = !requires { requires std::is_same_v<decltype(&T::update), void (Component::*)()>; };
        constexpr bool ownFixed =
            !requires { requires std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>; };
        constexpr bool ownLate = !requires { requires std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>; };
        return (ownUpdate ? kUpdate : 0u) | (ownFixed ? kFixedUpdate : 0u) | (ownLate ? kLateUpdate : 0u);
    }

    GameObject* owner_ = nullptr;
    unsigned steps_ = 0;
    std::uint64_t notA_ = 0; // the types as() found this is not, by slot
    LifeToken life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool queued_ = false;   // waiting for its build scope to close
    bool live_ = false;     // onEnable ran and onDisable has not since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

} // namespace engine
