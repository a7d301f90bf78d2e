/*
 * Keeps drawn pieces and collision boxes in two separate lists and turns them into placed objects.
 * Adding a piece drops the cached mesh, and the next mesh() call merges all pieces afresh and
 * keeps the result. place() hands that one mesh to the copy's renderer and walks the solids to
 * give it colliders, so everything should be added before the first copy is placed.
 */
#include "content/art/Blueprint.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace content {

namespace {
std::shared_ptr<const engine::Mesh> unitBox() {
    static const std::shared_ptr<const engine::Mesh> box = engine::Mesh::box(glm::vec3(1.0f));
    return box;
}
} // namespace

Blueprint& Blueprint::box(glm::vec3 centre, glm::vec3 size, glm::vec4 color, bool solid, glm::vec3 euler) {
    // Scales the unit cube first, then turns it, then moves it, so size runs along the box's own
    // axes. Scaling after the turn would skew a tilted box.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(engine::math::euler(euler)) *
                  glm::scale(glm::mat4(1.0f), size);
    pieces_.push_back({unitBox(), m, color});
    if (solid) solids_.push_back({centre, size, euler});
    built_.reset();
    return *this;
}

Blueprint& Blueprint::part(const engine::Mesh& mesh, const glm::mat4& transform, glm::vec4 color) {
    // Takes a copy of the mesh, so the caller may pass a temporary.
    pieces_.push_back({std::make_shared<engine::Mesh>(mesh.vertices(), mesh.indices()), transform, color});
    built_.reset();
    return *this;
}

Blueprint& Blueprint::part(const engine::Mesh& mesh, glm::vec3 position, glm::vec4 color) {
    return part(mesh, glm::translate(glm::mat4(1.0f), position), color);
}

Blueprint& Blueprint::collider(glm::vec3 centre, glm::vec3 size, glm::vec3 euler) {
    // The cached mesh stays valid here, because solids play no part in it.
    solids_.push_back({centre, size, euler});
    return *this;
}

std::shared_ptr<const engine::Mesh> Blueprint::mesh() const {
    if (!built_) {
        engine::MeshBuilder b;
        for (const Piece& p : pieces_) b.add(*p.mesh, p.transform, p.color);
        built_ = b.build();
    }
    return built_;
}

engine::GameObject* Blueprint::place(engine::GameObject* parent, const char* name, glm::vec3 localPos, float yawDegrees,
                                     glm::vec3 scale, glm::vec4 tint) const {
    engine::Engine& e = parent->engine();
    engine::GameObject* o = e.createObject(name, parent);
    o->transform().setLocalPosition(localPos);
    o->transform().setLocalEulerAngles(glm::vec3(0.0f, yawDegrees, 0.0f));
    o->transform().setLocalScale(scale);
    o->addComponent<engine::MeshRenderer>(mesh(), engine::Material{tint})->castShadows = castShadows_;
    for (const Solid& s : solids_) {
        engine::GameObject* holder = o;
        glm::vec3 centre = s.centre;
        if (s.euler != glm::vec3(0.0f)) {
            // A turned box needs an object of its own turned the same way.
            holder = e.createObject("Collider", o);
            holder->transform().setLocalPosition(s.centre);
            holder->transform().setLocalEulerAngles(s.euler);
            // The child already carries the offset; leaving it in the collider too would count it
            // twice.
            centre = glm::vec3(0.0f);
        }
        auto* box = holder->addComponent<engine::BoxCollider>();
        box->setCenter(centre);
        box->setSize(s.size);
    }
    return o;
}

} // namespace content
