#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
#include "engine/core/MathUtil.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // World space.
    glm::vec3 position() const;
    void setPosition(glm::vec3 p);
    glm::quat rotation() const;
    void setRotation(glm::quat q);
    glm::vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(glm::vec3 e) { setRotation(math::euler(e)); }
    glm::vec3 lossyScale() const;

    // Parent space.
    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 p);
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(glm::quat q);
    glm::vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalEulerAngles(glm::vec3 e) { setLocalRotation(math::euler(e)); }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void translate(glm::vec3 worldOffset) { setPosition(position() + worldOffset); }
    void rotate(glm::vec3 localEulerDegrees) { setLocalRotation(localRotation_ * math::euler(localEulerDegrees)); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 transformPoint(glm::vec3 p) const;
    glm::vec3 inverseTransformPoint(glm::vec3 p) const;
    // Directions ignore scale.
    glm::vec3 transformDirection(glm::vec3 d) const { return rotation() * d; }
    glm::vec3 inverseTransformDirection(glm::vec3 d) const { return glm::inverse(rotation()) * d; }

    // Hierarchy. With worldPositionStays the world pose is kept, else the local pose.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_[static_cast<std::size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* root();
    bool isChildOf(const Transform* other) const;
    // A direct child by name, or a path of names "a/b/c".
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    // Moves this child before its siblings (drawn first, under them, in the UI). A root object
    // keeps its place.
    void setAsFirstSibling();

    // Bumped on every change of this transform or any ancestor's; lets physics spot teleports.
    unsigned changeCount() const;

private:
    friend class GameObject;
    friend class Engine;
    void touched() { ++changes_; }

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned changes_ = 0;
};

} // namespace engine
