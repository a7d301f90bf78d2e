#pragma once
// Loose things to pick up and throw: small wooden crates, a jerrycan and a worn tyre. Each is
// centred on its origin (the scene gives it a body and a collider of the size below); the
// pieces carry no colliders of their own.
#include "content/art/Blueprint.h"

#include <glm/vec3.hpp>

namespace content {

constexpr glm::vec3 kJerrycanSize{0.17f, 0.47f, 0.35f};
constexpr float kTyreRadius = 0.33f, kTyreWidth = 0.2f;

// A cube `side` metres across.
Blueprint smallCrate(float side);
Blueprint jerrycan();
// Lying flat: its axle along y.
Blueprint tyre();

} // namespace content
