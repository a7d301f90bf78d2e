/*
 * Files an enabled mesh renderer in the current renderer's grid, tells that grid of pose and mesh
 * changes, and works out the world bounding sphere on demand.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderGrid.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> m) {
    mesh_ = std::move(m);
    if (grid_) grid_->remeshed(*this);
}

// A renderer made later files every mesh renderer enabled by then (Renderer's constructor).
void MeshRenderer::onEnable() {
    gameObject().addWatcher(this);
    if (Renderer* renderer = Renderer::current()) renderer->grid().add(*this);
}

// Goes by grid_ rather than Renderer::current(), so it leaves the grid that holds it even if
// another renderer is current by now.
void MeshRenderer::onDisable() {
    gameObject().removeWatcher(this);
    if (grid_) grid_->remove(*this);
}

void MeshRenderer::poseChanged(GameObject&) {
    if (grid_) grid_->moved(*this);
}

const MeshRenderer::WorldSphere& MeshRenderer::worldSphere() const {
    const Transform& t = transform();
    const std::uint64_t version = t.version();
    // A null mesh never counts as cached; it gets an empty sphere on each call.
    if (sphereMesh_ == mesh_.get() && sphereVersion_ == version && sphereMesh_) return sphere_;
    sphereMesh_ = mesh_.get();
    sphereVersion_ = version;
    if (!mesh_) return sphere_ = WorldSphere{};
    const glm::mat4& m = t.localToWorldMatrix();
    glm::vec3 c = (mesh_->boundsMin() + mesh_->boundsMax()) * 0.5f;
    float r = glm::length(mesh_->boundsMax() - mesh_->boundsMin()) * 0.5f;
    // The largest axis scale keeps an unevenly stretched mesh inside: scales 1, 2 and 3 triple the
    // radius.
    float s = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    sphere_.centre = glm::vec3(m * glm::vec4(c, 1.0f));
    sphere_.radius = r * s;
    return sphere_;
}

} // namespace engine
