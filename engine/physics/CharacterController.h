#pragma once
// An upright capsule moved by code with collide-and-slide, not by forces. Each move lifts by the
// step offset, slides sideways (walls and slopes steeper than the slope limit block), then
// settles down; it keeps the skin width away from what it touches. Grounded is the result of the
// last move. Every collider touched during a move is reported to the object's components with
// onControllerColliderHit after the move. Triggers do not block it; it enters them like a body.
// Loose bodies lighter than kPassThroughMass neither block it nor are pushed by it: it goes over
// them as over grass (stood on, such a thing would be pressed into the ground by a capsule that
// nothing moves, and squeezed out at tens of metres a second).
#include "engine/core/Weak.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PairRules.h"

#include <vector>

namespace engine {

class CharacterController : public Collider {
public:
    enum Flags { None = 0, Sides = 1, Above = 2, Below = 4 };
    static constexpr float kPassThroughMass = engine::kPassThroughMass; // kg

    struct Bounds {
        glm::vec3 center{0.0f};
        glm::vec3 extents{0.0f};
        glm::vec3 min() const { return center - extents; }
        glm::vec3 max() const { return center + extents; }
    };

    float slopeLimit = 45.0f; // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    float height() const { return height_; }
    void setHeight(float h);
    float radius() const { return radius_; }
    void setRadius(float r);
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c);

    // Moves by motion (world units, this frame) and returns the flags of what was touched.
    // A motion shorter than the minimum move distance does nothing.
    int move(glm::vec3 motion);
    bool isGrounded() const { return (flags_ & Below) != 0; }
    int collisionFlags() const { return flags_; }
    // Speed of the last move.
    glm::vec3 velocity() const { return velocity_; }
    // The capsule's world box (without the skin).
    Bounds bounds() const;
    bool isController() const override { return true; }

protected:
    std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale, bool forDynamicBody) const override;
    glm::vec3 shapeCenter() const override { return center_; }

private:
    enum class Pass { Up, Side, Down };
    struct SweepHit {
        Collider* collider = nullptr;
        float distance = 0.0f;
        glm::vec3 point{0.0f}, normal{0.0f};
    };

    bool accepts(const Collider* other) const;
    bool sweep(glm::vec3 from, glm::vec3 dir, float length, SweepHit& hit) const;
    glm::vec3 depenetrate(glm::vec3 centre) const;
    glm::vec3 pass(glm::vec3 centre, glm::vec3 motion, Pass kind, float edgeLimit, int& flags, bool& steep);
    bool onFlatEdge(const SweepHit& hit, glm::vec3 centre, float cosSlope) const;
    glm::vec3 attempt(glm::vec3 centre, glm::vec3 motion, float lift, int& flags, bool& steep);
    void record(const SweepHit& hit, glm::vec3 centre, glm::vec3 dir, float travelled, int& flags);
    void placeObject(glm::vec3 centre) const;

    float height_ = 2.0f;
    float radius_ = 0.5f;
    glm::vec3 center_{0.0f};
    int flags_ = None;
    glm::vec3 velocity_{0.0f};
    // Calls onControllerColliderHit for the move's hits, which it takes out of hits_, through
    // the given lists.
    void report(std::vector<ControllerColliderHit>& hits, std::vector<Weak<Component>>& comps);

    std::vector<ControllerColliderHit> hits_;
    // The lists of the last report, kept for their room.
    std::vector<ControllerColliderHit> reportHits_;
    std::vector<Weak<Component>> reportComponents_;
    bool reporting_ = false;
};

} // namespace engine
