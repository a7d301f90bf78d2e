/*
 * Turns a shared triangle mesh into a Bullet shape, either a convex hull or a triangle tree.
 * buildShape() picks the route, and both routes bake the scale into the points they copy, so the
 * shape itself needs none. A mesh that fails the checks is logged through degenerate() and yields
 * null. Changing the mesh or the convex flag calls shapeChanged().
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

namespace engine {
namespace {

// Keeps the triangle storage alive exactly as long as the shape that reads it; the holder base
// is built first.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};

// Bases are destroyed in reverse order, so the shape goes before the triangles it points to.
class OwnedTriangleMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> t)
        : TriangleStore{std::move(t)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

} // namespace

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}

void MeshCollider::degenerate() const {
    Log::error("MeshCollider on '" + gameObject().name() + "' has a degenerate mesh; it is left out of physics");
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(glm::vec3 scale, bool forDynamicBody) const {
    if (!mesh_ || !bt::finite(scale)) {
        degenerate();
        return nullptr;
    }
    return convex_ || forDynamicBody ? buildHull(scale) : buildTriangles(scale);
}

std::unique_ptr<btCollisionShape> MeshCollider::buildHull(glm::vec3 scale) const {
    // Starting inverted lets the first vertex set both bounds; with no vertices the extents stay
    // negative and count as flat on all three axes.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (glm::vec3 v : mesh_->vertices) {
        if (!bt::finite(v)) {
            degenerate();
            return nullptr;
        }
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    glm::vec3 ext = hi - lo;
    // A hull needs extent in at least two directions to have any area.
    int flat = (ext.x <= 1e-6f) + (ext.y <= 1e-6f) + (ext.z <= 1e-6f);
    // A 2 x 0 x 2 quad has one flat axis and passes; points spread along x alone have two and are
    // refused.
    if (mesh_->vertices.size() < 3 || flat > 1) {
        degenerate();
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // False puts off the bounds update for each point; recalcLocalAabb() does it once after the
    // last.
    for (glm::vec3 v : mesh_->vertices) hull->addPoint(bt::vec(v * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
}

std::unique_ptr<btCollisionShape> MeshCollider::buildTriangles(glm::vec3 scale) const {
    const auto& v = mesh_->vertices;
    const auto& idx = mesh_->indices;
    // Only whole triples get through, so the loop can read idx[i + 2] without a further size
    // check.
    if (idx.size() < 3 || idx.size() % 3 != 0) {
        degenerate();
        return nullptr;
    }
    auto tris = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        // One bad index rejects the whole mesh rather than leaving a hole in it.
        if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) {
            degenerate();
            return nullptr;
        }
        glm::vec3 a = v[idx[i]] * scale, b = v[idx[i + 1]] * scale, c = v[idx[i + 2]] * scale;
        if (!bt::finite(a) || !bt::finite(b) || !bt::finite(c)) {
            degenerate();
            return nullptr;
        }
        // Zero-area triangles only confuse the contact normals.
        if (glm::length(glm::cross(b - a, c - a)) <= 1e-12f) continue;
        tris->addTriangle(bt::vec(a), bt::vec(b), bt::vec(c), false);
    }
    // Reached when the triples were valid but each had too little area to keep.
    if (tris->getNumTriangles() == 0) {
        degenerate();
        return nullptr;
    }
    return std::make_unique<OwnedTriangleMeshShape>(std::move(tris));
}

} // namespace engine
