#pragma once
// Told about the changes of one object that a subsystem mirrors, so that it never has to look at
// every object to find them: physics keeps Bullet's copy of bodies and colliders in step this way.
// Watchers are added and removed through GameObject; they must not change the hierarchy.

namespace engine {

class GameObject;

class ObjectWatcher {
public:
    // The object's world pose changed: its own transform, an ancestor's, or a new parent. Told at
    // the first change after the pose was last read through Transform::version(), not at every one.
    virtual void poseChanged(GameObject& object) = 0;
    virtual void layerChanged(GameObject& object) = 0;

protected:
    ~ObjectWatcher() = default;
};

} // namespace engine
