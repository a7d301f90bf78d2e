#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy. The world pose
// and matrix are cached: a change marks the transform and everything under it stale, and the next
// read recomputes only what is stale, with the same arithmetic as an uncached walk up the parents.
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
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
    glm::vec3 position() const { return parent_ ? world().position : localPosition_; }
    void setPosition(glm::vec3 p);
    glm::quat rotation() const { return parent_ ? world().rotation : localRotation_; }
    void setRotation(glm::quat q);
    // Both at once, as setPosition then setRotation would set them; a pose equal to the one held
    // is no change (watchers are not told, the version stays), so a body at rest costs nothing.
    void setPositionAndRotation(glm::vec3 p, glm::quat q);
    glm::vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(glm::vec3 e) { setRotation(math::euler(e)); }
    glm::vec3 lossyScale() const { return parent_ ? world().scale : localScale_; }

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

    const glm::mat4& localToWorldMatrix() const { return world().matrix; }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(world().matrix); }
    glm::vec3 transformPoint(glm::vec3 p) const { return glm::vec3(world().matrix * glm::vec4(p, 1.0f)); }
    glm::vec3 inverseTransformPoint(glm::vec3 p) const { return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f)); }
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

    // Changes whenever the world pose may have changed (this transform, an ancestor, a new
    // parent) and never takes a value twice in a run; physics compares it to spot moves.
    std::uint64_t version() const { return world().version; }
    // Changes whenever this transform's own local pose or its parent changes (not an ancestor's);
    // from the same sequence as version().
    std::uint64_t localVersion() const { return localVersion_; }

private:
    friend class GameObject;
    friend class Engine;

    struct World {
        glm::mat4 matrix{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
        std::uint64_t version = 0;
    };

    const World& world() const {
        if (stale_) refresh();
        return world_;
    }
    void refresh() const;
    // The local pose or the parent changed: this transform and everything under it go stale.
    void changed();
    void markStale();

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t localVersion_ = 0;
    mutable World world_;
    // A stale transform has only stale transforms under it: refreshing one refreshes its parents.
    mutable bool stale_ = true;
};

} // namespace engine
