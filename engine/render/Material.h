#pragma once
// Surface settings of a mesh renderer. Flat-shaded colour; renderers with the same mesh and an
// equal material are drawn together in one instanced batch.
#include <glm/glm.hpp>

namespace engine {

struct Material {
    glm::vec4 color{1.0f};   // multiplied with the mesh's vertex colours

    bool operator==(const Material&) const = default;
};

} // namespace engine
