/*
 * Keeps an object's layer, activation and place in the hierarchy consistent, and tells its
 * watchers or the engine afterwards. Activation is computed by walking up the parents, so
 * setActive and setParent read it before the change. An object waiting for destruction still
 * changes, but the engine is not told.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
std::uint64_t g_objectsMade = 0;
} // namespace

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), creationOrder_(++g_objectsMade), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("Layer " + std::to_string(layer) + " is out of range 0 to 31");
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    // The loop walks the live vector, so a watcher must not add or remove watchers from
    // layerChanged.
    for (ObjectWatcher* w : watchers_) w->layerChanged(*this);
}

void GameObject::addWatcher(ObjectWatcher* w) {
    // A watcher added twice is told once, and one removal drops it.
    if (std::find(watchers_.begin(), watchers_.end(), w) == watchers_.end()) watchers_.push_back(w);
}

void GameObject::removeWatcher(ObjectWatcher* w) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), w), watchers_.end());
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent both readings are false, so only the flag changes and the engine is
    // not called.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now && !destroyPending_) engine_.activationChanged(this, now);
}

GameObject* GameObject::parent() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

void GameObject::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == transform_.parent_) return;
    if (parent && parent->isChildOf(&transform_)) {
        Log::error("Cannot parent '" + name_ + "' under its own child");
        return;
    }
    if (parent && &parent->gameObject().engine() != &engine_) return;
    // Activation and world pose must be read before relinking, while the old ancestors still
    // count.
    bool was = activeInHierarchy();
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();
    if (Transform* old = transform_.parent_) {
        auto& sib = old->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &transform_), sib.end());
    }
    transform_.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&transform_);
        // Only a root carries the survive mark; detaching later does not bring it back.
        survives_ = false;
    }
    transform_.changed();
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 gives local scale 0.5. An axis where the
        // parent's scale is 0 keeps the world value, which avoids dividing by zero.
        transform_.setLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                           ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    if (!destroyPending_) engine_.parentChanged(this, was);
}

void GameObject::dontDestroyOnLoad() {
    if (transform_.parent()) {
        Log::error("Only root objects survive scene changes: '" + name_ + "'");
        return;
    }
    survives_ = true;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and storage are set before registration, so the engine receives a component that
    // already belongs to its object.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    engine_.registerComponent(raw);
}

} // namespace engine
