/*
 * Gathers transformed copies of parts into one vertex array and one index array. The shorter add()
 * forms end in the matrix one, and build() copies the arrays, so the builder can be extended and
 * built again.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

MeshBuilder& MeshBuilder::add(const Mesh& part, const glm::mat4& transform, glm::vec4 color) {
    // Read before appending, because the part's indices count from 0: with 24 vertices already
    // here, its index 2 becomes 26.
    auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const Vertex& v : part.vertices())
        vertices_.push_back({glm::vec3(transform * glm::vec4(v.position, 1.0f)), v.color * color});
    // A mirroring transform turns the triangles inside out; swap two corners to keep them facing out.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const auto& idx = part.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        indices_.push_back(base + idx[i]);
        indices_.push_back(base + idx[mirrored ? i + 2 : i + 1]);
        indices_.push_back(base + idx[mirrored ? i + 1 : i + 2]);
    }
    return *this;
}

MeshBuilder& MeshBuilder::add(const Mesh& part, glm::vec3 position, glm::quat rotation, glm::vec3 scale,
                              glm::vec4 color) {
    // Applied right to left: scale, then rotate, then move, so position is not affected by the
    // other two.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                  glm::scale(glm::mat4(1.0f), scale);
    return add(part, m, color);
}

MeshBuilder& MeshBuilder::add(const Mesh& part, glm::vec3 position, glm::vec4 color) {
    return add(part, position, glm::quat(1, 0, 0, 0), glm::vec3(1.0f), color);
}

std::shared_ptr<Mesh> MeshBuilder::build() const { return std::make_shared<Mesh>(vertices_, indices_); }

} // namespace engine
