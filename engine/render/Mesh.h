#pragma once
// An indexed triangle mesh built in code: positions and vertex colours. Shading is flat (the
// renderer takes each triangle's plane), so vertices can be shared between faces.
// Triangles wind so that cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
};

class Mesh {
public:
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    // Unique for the life of the process; the GPU side caches by it.
    std::uint64_t id() const { return id_; }
    glm::vec3 boundsMin() const { return min_; }
    glm::vec3 boundsMax() const { return max_; }

    // Centred on the origin; a cylinder and a capsule stand along y.
    static std::shared_ptr<Mesh> box(glm::vec3 size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 12);
    // Flat in the xz plane, facing up.
    static std::shared_ptr<Mesh> plane(glm::vec2 size = glm::vec2(10.0f));

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t id_;
    glm::vec3 min_{0.0f};
    glm::vec3 max_{0.0f};
};

} // namespace engine
