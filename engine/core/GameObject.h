#pragma once
// A scene object: name, tag, layer, activation, a transform in the hierarchy and its components.
// Objects are made and owned by the Engine; destruction is deferred to the end of the frame.
#include "engine/core/Component.h"
#include "engine/core/ObjectWatcher.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;
struct Template;

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return engine_; }
    // Increases with every object made in the run: the order of creation.
    std::uint64_t creationOrder() const { return creationOrder_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    GameObject* parent() const;
    void setParent(GameObject* parent, bool worldPositionStays = true) {
        setParent(parent ? &parent->transform_ : nullptr, worldPositionStays);
    }
    void setParent(Transform* parent, bool worldPositionStays = true);

    // Survives scene changes with its whole tree. Only a root object can be marked.
    void dontDestroyOnLoad();
    bool survivesSceneChange() const { return survives_; }
    bool isDestroyed() const { return destroyPending_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->steps_ = Component::stepsOf<T>();
        // A component that watches its object (a collider, a body, a renderer) gets its place
        // in the watcher list now, so the object's first activation in play allocates nothing.
        if constexpr (std::is_base_of_v<ObjectWatcher, T>) watchers_.reserve(++watcherRoom_);
        attach(std::move(c));
        return raw;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = c->template as<T>(); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = c->template as<T>(); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects are skipped unless includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    // This object, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The template this tree was built from, when it was instantiated from one.
    const std::shared_ptr<const Template>& sourceTemplate() const { return template_; }
    const LifeToken& lifeToken() const { return life_; }

    // Watchers are told about pose and layer changes of this object (see ObjectWatcher).
    void addWatcher(ObjectWatcher* w);
    void removeWatcher(ObjectWatcher* w);

private:
    friend class Engine;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = c->template as<T>(); t && !c->destroyed_) out.push_back(t);
        for (Transform* ch : transform_.children()) ch->gameObject().collectInChildren(out, includeInactive);
    }

    Engine& engine_;
    std::uint64_t creationOrder_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool survives_ = false;
    bool destroyPending_ = false;
    bool tornDown_ = false; // its destroy steps have run; freed at the next compaction
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const Template> template_;
    std::vector<ObjectWatcher*> watchers_;
    std::size_t watcherRoom_ = 0; // watching components added
    LifeToken life_;
};

} // namespace engine
