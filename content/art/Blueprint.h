#pragma once
// One prop as a list of pieces: the pieces make one mesh, built once and shared by every copy
// (so copies batch into one draw), and the solid ones give each copy its box colliders.
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

class Blueprint {
public:
    // A box piece centred at centre, turned by euler (degrees). Solid boxes also collide.
    Blueprint& box(glm::vec3 centre, glm::vec3 size, glm::vec4 color, bool solid = true, glm::vec3 euler = glm::vec3(0.0f));
    // A decoration that never collides.
    Blueprint& part(const engine::Mesh& mesh, const glm::mat4& transform, glm::vec4 color = glm::vec4(1.0f));
    Blueprint& part(const engine::Mesh& mesh, glm::vec3 position, glm::vec4 color = glm::vec4(1.0f));
    // A collider with no piece of its own (a trunk, a round pipe).
    Blueprint& collider(glm::vec3 centre, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f));

    // Copies cast shadows unless switched off here (small ground clutter).
    void setCastShadows(bool on) { castShadows_ = on; }

    std::shared_ptr<const engine::Mesh> mesh() const;
    bool hasColliders() const { return !solids_.empty(); }

    // A copy at the pose, under parent: its renderer and its static box colliders.
    engine::GameObject* place(engine::GameObject* parent, const char* name, glm::vec3 localPos, float yawDegrees = 0.0f,
                              glm::vec3 scale = glm::vec3(1.0f), glm::vec4 tint = glm::vec4(1.0f)) const;

private:
    struct Solid {
        glm::vec3 centre, size, euler;
    };
    struct Piece {
        std::shared_ptr<const engine::Mesh> mesh;
        glm::mat4 transform;
        glm::vec4 color;
    };
    std::vector<Piece> pieces_;
    std::vector<Solid> solids_;
    bool castShadows_ = true;
    mutable std::shared_ptr<const engine::Mesh> built_;
};

} // namespace content
