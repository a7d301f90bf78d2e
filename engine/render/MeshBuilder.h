#pragma once
// Composes one mesh from transformed parts, each tinted with its own colour, so content can build
// cars, trees, signs and barrels from boxes, cylinders and spheres.
#include "engine/render/Mesh.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

class MeshBuilder {
public:
    // Appends part with its vertices transformed and their colours multiplied by color.
    MeshBuilder& add(const Mesh& part, const glm::mat4& transform, glm::vec4 color = glm::vec4(1.0f));
    MeshBuilder& add(const Mesh& part, glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0),
                     glm::vec3 scale = glm::vec3(1.0f), glm::vec4 color = glm::vec4(1.0f));
    // Shorthand for an unrotated, unscaled part.
    MeshBuilder& add(const Mesh& part, glm::vec3 position, glm::vec4 color);

    std::size_t vertexCount() const { return vertices_.size(); }
    std::shared_ptr<Mesh> build() const;

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

} // namespace engine
