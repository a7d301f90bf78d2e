#pragma once
// A collider from a triangle mesh. Static objects use the triangles as they are; a convex mesh,
// and any mesh on a moving body (Bullet cannot collide moving triangle soups), uses the convex
// hull of its vertices.
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace engine {

struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices; // three per triangle
};

class MeshCollider : public Collider {
public:
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool convex() const { return convex_; }
    void setConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale, bool forDynamicBody) const override;

private:
    std::unique_ptr<btCollisionShape> buildHull(glm::vec3 scale) const;
    std::unique_ptr<btCollisionShape> buildTriangles(glm::vec3 scale) const;
    void degenerate() const;

    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

} // namespace engine
