#pragma once
// The loose car parts' looks: three engines, two kinds of wheel and the jerry cans. Meshes are
// shared: one per kind.
#include "engine/render/Mesh.h"

#include <memory>

namespace content {

// An engine standing on its sump (origin at the bottom centre, crankshaft along z, front +z).
// 0: a small straight four, 1: a V6 with red rocker covers, 2: a big V8 under a chrome air
// cleaner. Other numbers wrap round. size gives its bounding box.
constexpr int kEngineKinds = 3;
std::shared_ptr<const engine::Mesh> engineMesh(int kind);
glm::vec3 engineSize(int kind);

// A wheel centred on the origin, its axle along x: a steel rim on a plain tyre, or (offroad) a
// wider tyre with tread blocks on a white rim.
std::shared_ptr<const engine::Mesh> partWheelMesh(float radius, bool offroad);
float partWheelWidth(bool offroad);

// A jerry can centred on the origin, narrow along x, its spout at the top front (+z); sized for
// the litres it holds.
std::shared_ptr<const engine::Mesh> canisterMesh(float litres);
glm::vec3 canisterSize(float litres);

} // namespace content
