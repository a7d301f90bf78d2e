#pragma once
// A device or simulation layer (input, physics, renderer, audio, UI) hooked into the frame.
// Each hook runs at its fixed place in Engine::frame; see docs/architecture.md.
#include <cstdint>

namespace engine {

// The order in which the frame runs the subsystems at each hook, first to last, whatever order
// they were made in; those of one place run in the order they were hooked in.
enum class SubsystemOrder : std::uint8_t {
    Input,           // this frame's keys, mouse, touches and tilt
    Gamepad,         // after the input: this frame's touches end the pad's use
    VirtualInput,    // on-screen button presses, let go at the frame's end
    Physics,
    StoreUpkeep,
    Renderer,
    UiEvents,        // after the input: pointer events from this frame's snapshot
    PadNavigation,   // after the pointer events: the pad's focus acts on what they left
    Audio,
    Ads,
    Last,            // tools and probes that time the others (the frame harness's)
};

class Subsystem {
public:
    explicit Subsystem(SubsystemOrder order = SubsystemOrder::Last) : order_(order) {}
    virtual ~Subsystem() = default;
    SubsystemOrder order() const { return order_; }

    // Start of the frame, before a pending scene load: input snapshots.
    virtual void frameBegin() {}
    // After the per-step callbacks of one physics step: the simulation step and its events.
    virtual void physicsStep(float /*dt*/) {}
    // After the late steps: layout, listener placement.
    virtual void afterLateUpdate() {}
    virtual void render() {}
    // After the end-of-frame routines.
    virtual void frameEnd() {}
    // Just before the objects of the current scene are destroyed for a scene change.
    virtual void sceneUnloading() {}

private:
    SubsystemOrder order_;
};

} // namespace engine
