/*
 * Keeps each object's local pose and derives its world pose on demand. Local setters end in
 * changed(), which marks the transform and its descendants stale and tells their watchers;
 * refresh() later rebuilds the cached world values from the parent's. World setters convert to the
 * parent's space and then store local values, so the local pose is the only source.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
// One sequence for every transform of the run, so that no version is ever handed out twice.
std::uint64_t g_versions = 0;
} // namespace

void Transform::refresh() const {
    // Applies scale first, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        const World& p = parent_->world();
        world_.matrix = p.matrix * local;
        // Uses the parent's full matrix, so the parent's scale and rotation move the child's
        // position as well.
        world_.position = glm::vec3(p.matrix * glm::vec4(localPosition_, 1.0f));
        world_.rotation = p.rotation * localRotation_;
        world_.scale = p.scale * localScale_;
    } else {
        world_.matrix = local;
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    world_.version = ++g_versions;
    // Also rearms the watchers: the next change is reported again.
    stale_ = false;
}

void Transform::changed() {
    // Only a change of this transform's own values gets a new local version; a moved ancestor
    // merely makes it stale.
    localVersion_ = ++g_versions;
    markStale();
}

void Transform::markStale() {
    // Under a stale transform everything is stale already, and its watchers have been told.
    if (stale_) return;
    stale_ = true;
    for (ObjectWatcher* w : owner_.watchers_) w->poseChanged(owner_);
    for (Transform* c : children_) c->markStale();
}

void Transform::setPosition(glm::vec3 p) {
    setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

void Transform::setRotation(glm::quat q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to recover
    // the local part.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Sets both parts with a single change, and does nothing when the pose is the same, so repeated
// writes of a resting pose leave versions and watchers alone.
void Transform::setPositionAndRotation(glm::vec3 p, glm::quat q) {
    const glm::vec3 position = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
    // Normalized before the comparison because setLocalRotation() stores normalized values too.
    const glm::quat rotation = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    // Compared bit for bit: a zero changing sign is a change.
    if (std::memcmp(&position, &localPosition_, sizeof position) == 0 &&
        std::memcmp(&rotation, &localRotation_, sizeof rotation) == 0)
        return;
    localPosition_ = position;
    localRotation_ = rotation;
    changed();
}

void Transform::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    changed();
}

void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    changed();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) { owner_.setParent(parent, worldPositionStays); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Counts a transform as a child of itself; null gives false.
bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Walks down one name per step: "a/b" finds child a, then its child b. An empty path returns this
// transform, a missing name gives null, and among children of the same name the first wins.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::siblingIndex() const {
    // A root has no sibling list here and reports 0.
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setAsFirstSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find(sib.begin(), sib.end(), this);
    // Rotating only the part up to this one keeps the others in order: A B C D with C moved gives
    // C A B D. No pose depends on sibling order, so nothing is marked stale.
    std::rotate(sib.begin(), it, it + 1);
}

} // namespace engine
