#pragma once
// Owns the scene objects and runs the frame: scene load, first-frame steps, the physics loop,
// per-frame steps, routines, late steps, deferred destruction, rendering, end-of-frame routines.
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running now (one at a time); game code reaches time and scenes through it.
    static Engine* current();

    // --- objects
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the per-frame phase; the whole tree goes.
    void destroy(GameObject* object);
    void destroy(Component* component);
    // First active object with that name.
    GameObject* find(std::string_view name) const;
    std::vector<GameObject*> rootObjects() const;
    std::size_t objectCount() const { return objects_.size(); }

    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_) {
            if (c->destroyed_) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (c->destroyed_) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }

    // While a build scope is open, new components wait; when the outermost closes, every
    // waiting component on an active object gets its creation step, then its enable step.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    // --- templates
    AssetFolder& assets() { return assets_; }
    GameObject* instantiate(const Template& t);
    GameObject* instantiate(const Template& t, glm::vec3 position, glm::quat rotation);
    // Under parent, keeping the template's own pose as the local pose.
    GameObject* instantiate(const Template& t, Transform* parent);
    GameObject* instantiate(const Template& t, glm::vec3 position, glm::quat rotation, Transform* parent);
    // A fresh copy of an object that was built from a template, under parent with the original's
    // local pose. nullptr (and an error line) for an object that has no template.
    GameObject* clone(const GameObject& original, Transform* parent);

    // --- scenes, time, routines
    SceneManager& scenes() { return scenes_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }

    // --- subsystems (not owned), run at each hook in their SubsystemOrder (Subsystem.h)
    void addSubsystem(Subsystem* s);
    void removeSubsystem(Subsystem* s);

    // --- the frame
    // One frame with a measured real frame time in seconds (capped at 1/3 s).
    void frame(double realSeconds);
    // Deterministic stepping at the fixed frame time (1/60 s unless set).
    void step() { frame(fixedFrameTime_); }
    void stepFrames(int n);
    // Steps until pred is true (checked after each frame); false if maxFrames ran out first.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames);
    void setFixedFrameTime(double seconds) { fixedFrameTime_ = seconds; }

    // Scene change: destroys every object not marked to survive, at once.
    void unloadScene();
    // Shutdown: destroys every object at once, while the subsystems they use still exist.
    void destroyAllObjects();

private:
    friend class GameObject;
    friend class Component;

    GameObject* buildFrom(const Template& t);
    void registerComponent(Component* c);
    void awakeComponent(Component* c);
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void activationChanged(GameObject* root, bool nowActive);
    void parentChanged(GameObject* object, bool wasActive);
    void flushBuildQueue();
    void runStarts();
    void processDestroyQueue();
    void finishComponent(Component* c);
    void tearDown(const std::vector<GameObject*>& roots);
    void compact();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // The components whose class overrides each repeating step, in the order they were added.
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> buildQueue_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> startBatch_; // reused by runStarts
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    std::vector<Subsystem*> subsystems_;
    int buildDepth_ = 0;
    bool needsCompact_ = false;
    double fixedFrameTime_ = 1.0 / 60.0;
    TimeState time_;
    AssetFolder assets_;
    SceneManager scenes_;
    RoutineScheduler routines_;
};

} // namespace engine
