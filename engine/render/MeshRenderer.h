#pragma once
// Draws a mesh at its object's transform with a flat-shaded material.
#include "engine/core/Component.h"
#include "engine/core/ObjectWatcher.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace engine {

class RenderGrid;

class MeshRenderer : public Component, private ObjectWatcher {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> m, Material mat = {}) : material(mat), mesh_(std::move(m)) {}

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> m);

    Material material;
    bool castShadows = true;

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
    friend class RenderGrid;

    void poseChanged(GameObject& object) override;
    void layerChanged(GameObject&) override {}

    std::shared_ptr<const Mesh> mesh_;
    mutable WorldSphere sphere_;
    mutable std::uint64_t sphereVersion_ = 0;
    mutable const Mesh* sphereMesh_ = nullptr;
    // The grid that holds it (the current renderer's while it is enabled, if there was one), its
    // cell there (or one of the grid's states) and its slot in that cell.
    RenderGrid* grid_ = nullptr;
    int gridCell_ = -3;
    int gridSlot_ = -1;
    int gridNudge_ = -1;          // its place in the grid's list of moved renderers, or -1
    glm::quat filedRotation_{1.0f, 0.0f, 0.0f, 0.0f};   // its world rotation when last filed
};

} // namespace engine
