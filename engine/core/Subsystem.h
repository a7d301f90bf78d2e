#pragma once
// A device or simulation layer (input, physics, renderer, audio, UI) hooked into the frame.
// Each hook runs at its fixed place in Engine::frame; see docs/architecture.md.

namespace engine {

class Subsystem {
public:
    virtual ~Subsystem() = default;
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
};

} // namespace engine
