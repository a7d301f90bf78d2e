#pragma once
// Draws a mesh at its object's transform with a flat-shaded material.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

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

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
