#include "engine/render/MeshRenderer.h"

#include "engine/render/LiveList.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {
namespace {
LiveList<MeshRenderer>& live() {
    static LiveList<MeshRenderer> list;
    return list;
}
} // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() { return live().items(); }
void MeshRenderer::onEnable() { live().add(this); }
void MeshRenderer::onDisable() { live().remove(this); }

const MeshRenderer::WorldSphere& MeshRenderer::worldSphere() const {
    const Transform& t = transform();
    const std::uint64_t version = t.version();
    if (sphereMesh_ == mesh.get() && sphereVersion_ == version && sphereMesh_) return sphere_;
    sphereMesh_ = mesh.get();
    sphereVersion_ = version;
    if (!mesh) return sphere_ = WorldSphere{};
    const glm::mat4& m = t.localToWorldMatrix();
    glm::vec3 c = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
    float r = glm::length(mesh->boundsMax() - mesh->boundsMin()) * 0.5f;
    float s = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    sphere_.centre = glm::vec3(m * glm::vec4(c, 1.0f));
    sphere_.radius = r * s;
    return sphere_;
}

} // namespace engine
