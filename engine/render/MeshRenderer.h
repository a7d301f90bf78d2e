#pragma once
// Draws a mesh at its object's transform with a flat-shaded material.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> m, Material mat = {}) : mesh(std::move(m)), material(mat) {}

    std::shared_ptr<const Mesh> mesh;
    Material material;
    bool castShadows = true;

    static const std::vector<MeshRenderer*>& all();

    // The mesh's bounding sphere in world space, kept until the transform or the mesh changes,
    // so a static prop costs the renderer no matrix work.
    struct WorldSphere {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    const WorldSphere& worldSphere() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    mutable WorldSphere sphere_;
    mutable std::uint64_t sphereVersion_ = 0;
    mutable const Mesh* sphereMesh_ = nullptr;
};

} // namespace engine
