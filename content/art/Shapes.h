#pragma once
// Low-poly shapes the stock meshes do not cover: six-sided solids from their corners (wedges,
// tapered cabins, slanted pillars), beams between two points, and lumpy stones.
#include "engine/render/Mesh.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

namespace content {

// A solid from its four bottom and four top corners, each given in order round the face
// (-x-z, +x-z, +x+z, -x+z for a box). Faces are turned to point away from the centre.
std::shared_ptr<engine::Mesh> hexahedron(const std::array<glm::vec3, 4>& bottom, const std::array<glm::vec3, 4>& top,
                                         glm::vec4 color = glm::vec4(1.0f));

// A box standing on y = 0 whose top face is bottom-sized scaled to top (x, z) and shifted along
// z by topShiftZ: hoods, cabins, roofs and sloping walls.
std::shared_ptr<engine::Mesh> taperedBox(glm::vec2 bottom, glm::vec2 top, float height, float topShiftZ = 0.0f,
                                         glm::vec4 color = glm::vec4(1.0f));

// The transform that turns a unit box (1 x 1 x 1 at the origin) into a beam of the given
// thickness from a to b.
glm::mat4 beam(glm::vec3 a, glm::vec3 b, float thickness);
glm::mat4 beam(glm::vec3 a, glm::vec3 b, glm::vec2 thickness);

// A stone: a coarse sphere of radius 0.5 with each vertex pushed in or out by up to amount,
// the same for the same seed.
std::shared_ptr<engine::Mesh> lumpySphere(std::uint32_t seed, float amount, int segments = 7, int rings = 5);

} // namespace content
